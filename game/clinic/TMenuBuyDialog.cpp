/*
 * Builds the Clinic's buy dialog for the selected item and sends its clicks and Escape back to the
 * running TClinicGame. Initialise reads the owned variant and selected clip from the clinic, shows
 * the item's clip in the dialog scene, writes the player's heart count and sets up the three
 * choices. It then hides the choices that the item clip's child count rules out. Clicks and Escape
 * both go through Choose, which turns a button name into a cancel or a BuyUpgrade call. The
 * destructor reports the close to the clinic.
 */
#include "game/clinic/TMenuBuyDialog.h"

#include "game/clinic/ClinicVariants.h"
#include "game/clinic/TClinicGame.h"
#include "game/shell/IGameApplication.h"
#include "game/shell/TGameProfile.h"
#include "game/shell/TMenuControl.h"
#include "game/shell/TMenuManager.h"
#include "game/shell/TProfileManager.h"
#include "game/shell/TextClips.h"
#include "scene/Clip.h"
#include "scene/Scene.h"

namespace {

// OnKeyDown ignores every other key code; 27 is the ASCII escape.
const int kEscapeKey = 27;
// The choice number is appended to this prefix, for example "Panel.UpgradeButtons.Cost2".
const char* const kCostPrefix = "Panel.UpgradeButtons.Cost";

void ShowClip(const std::shared_ptr<Engine::Clip>& clip, bool shown) {
    if (clip) clip->Show(shown);
}

void SetChoice(const std::shared_ptr<TMenuControl>& control, bool enabled, bool visible) {
    if (!control) return;
    control->SetEnabled(enabled);
    control->SetVisible(visible);
}

}  // namespace

std::shared_ptr<TMenuBase> TMenuBuyDialog::Create(
    const std::shared_ptr<IGameApplication>& application, const std::string& screenFile) {
    auto dialog = std::make_shared<TMenuBuyDialog>();
    // The recreate function captures screenFile, so the base can rebuild the same dialog for
    // another application.
    dialog->Init(dialog, application, screenFile,
                 [screenFile](const std::shared_ptr<IGameApplication>& app) {
                     return Create(app, screenFile);
                 });
    return dialog;
}

TMenuBuyDialog::~TMenuBuyDialog() {
    // This runs on every destruction, after a choice as well as after a cancel, but only when the
    // running game is a TClinicGame.
    if (const std::shared_ptr<TClinicGame> clinic = GetClinic()) clinic->OnBuyDialogClosed();
}

void TMenuBuyDialog::Init(const std::weak_ptr<TMenuBase>& self,
                          const std::shared_ptr<IGameApplication>& application,
                          const std::string& sceneFile, RecreateFunction recreate) {
    TMenuBase::Init(self, application, sceneFile, std::move(recreate));
}

void TMenuBuyDialog::Initialise() {
    TMenuBase::Initialise();
    const std::shared_ptr<TClinicGame> clinic = GetClinic();
    if (!clinic) return;
    const int owned = clinic->GetSelectedVariant();
    mItemClip = clinic->GetSelectedClip();
    // Without a selected clip, the heart count and the choices keep what the scene loaded with.
    if (mItemClip.empty()) return;

    // An item the dialog's scene lacks is offered with all three choices.
    int count = -1;
    if (const std::shared_ptr<Engine::Clip> item = FindClip(mItemClip)) {
        item->Show(true);
        // The child count decides below how many choices stay on offer.
        count = item->GetChildCount();
    }
    int hearts = 0;
    const std::shared_ptr<IGameApplication> application = GetApplication();
    const std::shared_ptr<TProfileManager> profiles =
        application ? application->GetProfileManager() : nullptr;
    // Hearts stay 0 when there is no application, profile manager or profile, or when the profile
    // is no TGameProfile; then only choices priced 0 are affordable.
    if (const auto profile = std::dynamic_pointer_cast<TGameProfile>(
            profiles ? profiles->GetCurrentProfile() : nullptr))
        hearts = profile->GetSpecialPointCount();
    SetTextClipNarrow(FindClip("HeartCount"), std::to_string(hearts));
    // The choices are set up before the count check, so the hiding below overrides the visibility
    // that SetUpChoice gave.
    for (int number = 1; number <= 3; ++number) SetUpChoice(*clinic, number, owned, hearts);

    // A count of 2 leaves only choice 1, and a count of 4 leaves choices 1 and 2. Any other count,
    // including -1, keeps all three.
    if (count == 2) {
        SetChoice(GetControl("Upgrade2Button"), false, false);
        SetChoice(GetControl("Upgrade3Button"), false, false);
        ShowClip(FindClip(kCostPrefix + std::string("2")), false);
        ShowClip(FindClip(kCostPrefix + std::string("3")), false);
        ShowClip(FindClip("Sold2"), false);
    } else if (count == 4) {
        SetChoice(GetControl("Upgrade3Button"), false, false);
        ShowClip(FindClip(kCostPrefix + std::string("3")), false);
    }
}

// The third look is never shown as sold: it stays on offer even when owned.
void TMenuBuyDialog::SetUpChoice(TClinicGame& clinic, int number, int owned, int hearts) {
    const std::string digit = std::to_string(number);
    // The price is asked for as "<item clip>_<number>"; item "Bed" and number 2 give "Bed_2".
    const int price = clinic.GetUpgradePrice(mItemClip + "_" + digit);
    SetTextClipNarrow(FindClip(kCostPrefix + digit), std::to_string(price));
    // A price below 0 names no upgrade the Clinic sells.
    const bool affordable = price >= 0 && hearts >= price;
    const std::shared_ptr<TMenuControl> control = GetControl("Upgrade" + digit + "Button");
    if (number == 3) {
        // Only the enabled state changes here, so the third button's visibility stays as the scene
        // or Initialise left it.
        if (control) control->SetEnabled(affordable);
        return;
    }
    // With owned 2, choices 1 and 2 are sold: hidden, disabled and marked by their "Sold" clip.
    const bool sold = owned >= number;
    SetChoice(control, affordable && !sold, !sold);
    ShowClip(FindClip("Sold" + digit), sold);
}

void TMenuBuyDialog::OnControlClick(const ControlPtr& control) {
    if (control) Choose(control->mName);
}

void TMenuBuyDialog::OnKeyDown(int key) {
    const std::shared_ptr<IGameApplication> application = GetApplication();
    const std::shared_ptr<TMenuManager> menus =
        application ? application->GetMenuManager() : nullptr;
    // Escape does nothing unless the menu manager exists and allows escape.
    if (key != kEscapeKey || !menus || !menus->IsEscapeEnabled()) return;
    // The cancel reaches the clinic before the back dialog is shown.
    Choose("CancelButton");
    menus->ShowDialog(EMenuId::ID_BACK);
}

std::shared_ptr<IGame> TMenuBuyDialog::GetGame() {
    const std::shared_ptr<IGameApplication> application = GetApplication();
    return application ? application->GetGame() : nullptr;
}

std::shared_ptr<TClinicGame> TMenuBuyDialog::GetClinic() {
    return std::dynamic_pointer_cast<TClinicGame>(GetGame());
}

void TMenuBuyDialog::Choose(const std::string& name) {
    const std::shared_ptr<TClinicGame> clinic = GetClinic();
    if (!clinic) return;
    const std::string selected = clinic->GetSelectedClip();
    if (name == "CancelButton") {
        clinic->OnBuyCancelled(selected);
        return;
    }
    // The purchase sound plays before the name is matched against the upgrade buttons.
    if (const auto screen = std::dynamic_pointer_cast<TGameBase>(clinic->GetScreen()))
        screen->PlaySound("SOUND_H_BUY_UPGRADE");
    // An item path without a "." forms no look to buy.
    const std::string stem = ClinicVariants::VariantStem(selected);
    if (stem.empty()) return;
    // A stem "Bed" gives "Bed_1", "Bed_2" and "Bed_3".
    const std::string ids[3] = {stem + "_1", stem + "_2", stem + "_3"};
    for (int chosen = 0; chosen < 3; ++chosen) {
        // For "Upgrade2Button", the clinic buys "Bed_2" and gets "Bed_1" and "Bed_3" as the
        // others.
        if (name != "Upgrade" + std::to_string(chosen + 1) + "Button") continue;
        std::vector<std::string> others;
        for (int other = 0; other < 3; ++other)
            if (other != chosen) others.push_back(ids[other]);
        clinic->BuyUpgrade(ids[chosen], others);
    }
}

std::shared_ptr<Engine::Clip> TMenuBuyDialog::FindClip(const std::string& path) const {
    const std::shared_ptr<Engine::Scene> scene = GetScene();
    const std::shared_ptr<Engine::Clip> root = scene ? scene->GetRootClip() : nullptr;
    // An empty path returns empty without a search.
    return root && !path.empty() ? root->FindChild(path) : nullptr;
}
