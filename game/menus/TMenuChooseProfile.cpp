/*
 * Builds the profile list once from the scene's slot pairs, then refills the rows from the profile
 * manager whenever the screen is set up, attached, activated, made inactive or has a check change.
 * mSelected names the chosen row, and the buttons act on that row. Actions that open another
 * dialog give it a callback through a weak pointer, so a closed screen is neither kept alive nor
 * called. Deferred steps run through the application's command manager.
 */
#include "game/menus/TMenuChooseProfile.h"

#include <cstdio>
#include <ctime>

#include "foundation/ParameterStrings.h"
#include "game/menus/MenuContext.h"
#include "game/menus/TMenuConfirmDialog.h"
#include "game/menus/TMenuCreateProfileDialog.h"
#include "game/shell/IGameApplication.h"
#include "game/shell/TApplication.h"
#include "game/shell/TMenuControl.h"
#include "game/shell/TMenuManager.h"
#include "game/shell/TProfile.h"
#include "game/shell/TProfileInfo.h"
#include "game/shell/TProfileManager.h"
#include "game/shell/TextClips.h"
#include "scene/Clip.h"
#include "scene/Scene.h"
#include "scene/TCommandManager.h"

namespace {

// At most this many profiles are made from the list (the store takes ten).
constexpr int kMaxListedProfiles = 8;

// Writes one int into a 32-byte buffer; snprintf cuts off any longer output.
std::string Format(const char* format, int value) {
    char text[32];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

// Day/month/year of the creation time in local time.
std::string DateText(int64_t seconds) {
    const std::time_t time = static_cast<std::time_t>(seconds);
    std::tm local{};
    if (localtime_r(&time, &local) == nullptr) return std::string();
    char text[32];
    // tm_mon counts from 0 and tm_year from 1900, so both are shifted before printing; a time that
    // localtime_r cannot convert gives an empty string.
    std::snprintf(text, sizeof text, "%02d/%02d/%04d", local.tm_mday, local.tm_mon + 1,
                  local.tm_year + 1900);
    return text;
}

void SetChildText(const std::shared_ptr<Engine::Clip>& row, const char* child,
                  const std::string& text) {
    // A row that lacks the named child keeps its old text.
    if (const auto clip = row->FindChild(child)) SetTextClipNarrow(clip, text);
}

std::shared_ptr<TProfileManager> ProfilesOf(const TMenuBase& screen) {
    const std::shared_ptr<IGameApplication> application = screen.GetApplication();
    return application ? application->GetProfileManager() : nullptr;
}

}  // namespace

// mNameAtOpen keeps the current player's name so that Back can restore it. mOpenedEmpty records
// that there was nothing to list; OnScreenActivated acts on it once. The rows are built before
// they are filled.
void TMenuChooseProfile::Initialise() {
    TMenuBase::Initialise();
    mCreateButton = GetControl("CreateButton");
    mDeleteButton = GetControl("DeleteButton");
    mSelectButton = GetControl("SelectButton");
    mBackButton = GetControl("BackButton");
    mCreated = false;
    const std::shared_ptr<TProfileManager> profiles = ProfilesOf(*this);
    mOpenedEmpty = !profiles || profiles->GetProfileCount() == 0;
    if (profiles && profiles->GetCurrentProfile())
        mNameAtOpen = profiles->GetCurrentProfile()->GetName();
    BuildRows();
    FillRows();
}

void TMenuChooseProfile::BuildRows() {
    mRows.clear();
    const std::shared_ptr<Engine::Scene> scene = GetScene();
    const std::shared_ptr<Engine::Clip> root = scene ? scene->GetRootClip() : nullptr;
    if (!root) return;
    // Probes slot numbers upward and stops at the first number whose button or clip is missing.
    // With Slot0 to Slot7 present and Slot8 absent, there are eight rows, and a gap ends the list.
    for (int i = 0;; ++i) {
        const std::string number = std::to_string(i);
        const ControlPtr button = GetControl("SelectSlot" + number + "Button");
        const std::shared_ptr<Engine::Clip> clip = root->FindChild("List.Slot" + number);
        if (!button || !clip) break;
        auto row = std::make_shared<TProfileSlot>();
        row->mButton = button;
        row->mClip = clip;
        mRows.push_back(std::move(row));
    }
}

void TMenuChooseProfile::FillRows() {
    const std::shared_ptr<TProfileManager> profiles = ProfilesOf(*this);
    int filled = 0;
    for (const std::shared_ptr<TProfileSlot>& row : mRows) {
        // Rows show profiles by index from 0. An empty row is hidden and unchecked, and since
        // filled does not advance for it, each later row asks for the same index.
        row->mEntry = profiles ? profiles->GetProfile(filled) : nullptr;
        if (!row->mEntry) {
            row->mClip->Show(false);
            row->mButton->Uncheck();
            continue;
        }
        TProfileInfo& entry = *row->mEntry;
        row->mClip->Show(true);
        if (const auto clip = row->mClip->FindChild("ProfileName"))
            SetTextClip(clip, entry.GetName());
        SetChildText(row->mClip, "TimeStamp", DateText(entry.ReadCreationTime()));
        const int level = entry.ReadCurrentLevel();
        SetChildText(row->mClip, "Level",
                     level < 0 ? std::string() : Format("Level: %d", level + 1));
        const int stage = entry.ReadCurrentStage();
        SetChildText(row->mClip, "Stage",
                     stage < 0 ? std::string() : Format("Stage: %d", stage + 1));
        SetChildText(row->mClip, "Points", Format("Points: %d", entry.ReadPointCount()));
        // The check mark follows mSelected, so every refill redraws the selection.
        if (row == mSelected)
            row->mButton->Check();
        else
            row->mButton->Uncheck();
        ++filled;
    }
    // At 8 listed profiles Create is disabled; Delete, Select and Back are enabled only while a
    // row is selected.
    if (mCreateButton) mCreateButton->SetEnabled(filled < kMaxListedProfiles);
    const bool selected = mSelected != nullptr;
    for (const ControlPtr& button : {mDeleteButton, mSelectButton, mBackButton})
        if (button) button->SetEnabled(selected);
}

void TMenuChooseProfile::Queue(std::function<void()> step) {
    const std::shared_ptr<TApplication> application = GameApplicationOf(*this);
    const std::shared_ptr<Engine::TCommandManager> commands =
        application ? application->GetCommandManager() : nullptr;
    // Without a command manager the step runs at once, inside the caller.
    if (commands)
        commands->AddCommand(std::move(step), 0.0f, 0.0f);
    else
        step();
}

void TMenuChooseProfile::OnScreenActivated() {
    TMenuBase::OnScreenActivated();
    const std::shared_ptr<TProfileManager> profiles = ProfilesOf(*this);
    const std::shared_ptr<TProfile> current = profiles ? profiles->GetCurrentProfile() : nullptr;
    if (current) {
        // Selects the row whose profile name matches the current player's; with no match the
        // previous selection stays.
        for (const std::shared_ptr<TProfileSlot>& row : mRows) {
            if (!row->mEntry || row->mEntry->GetName() != current->GetName()) continue;
            mSelected = row;
            break;
        }
    }
    FillRows();

    const std::weak_ptr<TMenuChooseProfile> weak = GetSelf<TMenuChooseProfile>();
    const std::weak_ptr<TMenuManager> menus = MenuManagerOf(*this);
    // On the first activation after opening with no profiles, the create dialog opens on a later
    // update, and its callback sets mCreated through a weak pointer.
    if (mOpenedEmpty) {
        mOpenedEmpty = false;
        Queue([weak, menus] {
            const std::shared_ptr<TMenuManager> manager = menus.lock();
            if (!manager) return;
            manager->ShowDialog(EMenuId::ID_CREATE_PROFILE,
                                [weak](const std::shared_ptr<TMenuBase>&) {
                                    if (const auto self = weak.lock()) self->OnProfileCreated();
                                });
        });
    } else if (mCreated) {
        // Once that create dialog has reported a new profile, the screen goes back on a later
        // update.
        Queue([menus] {
            if (const std::shared_ptr<TMenuManager> manager = menus.lock())
                manager->SwitchTo(EMenuId::ID_BACK);
        });
    } else {
        mCreated = false;
    }
}

void TMenuChooseProfile::OnAttachedToManager(Engine::WidgetManager* manager) {
    TMenuBase::OnAttachedToManager(manager);
    FillRows();
}

void TMenuChooseProfile::SetInactive(bool inactive) {
    TMenuBase::SetInactive(inactive);
    // Refills only after initialisation, because the rows are built there.
    if (IsInitialised()) FillRows();
}

void TMenuChooseProfile::GetResourceGroups(Engine::ResourceNameList& groups,
                                           Engine::ResourceNameList& atlases) {
    TMenuBase::GetResourceGroups(groups, atlases);
    // Both lists get the same two groups, after whatever the base class added.
    for (Engine::ResourceNameList* list : {&groups, &atlases}) {
        list->push_back("Menu");
        list->push_back("MainMenuBackground");
    }
}

void TMenuChooseProfile::OnCheckChanged(const ControlPtr& control) {
    // Clearing first means that a check change from a control that is no row's button leaves
    // nothing selected.
    mSelected.reset();
    for (const std::shared_ptr<TProfileSlot>& row : mRows)
        if (row->mButton == control) mSelected = row;
    FillRows();
}

void TMenuChooseProfile::SelectRowProfile() {
    const std::shared_ptr<TProfileManager> profiles = ProfilesOf(*this);
    if (profiles && mSelected && mSelected->mEntry)
        profiles->SelectProfile(mSelected->mEntry->GetName());
}

void TMenuChooseProfile::OnControlClick(const ControlPtr& control) {
    if (!control) return;
    const std::shared_ptr<TMenuManager> menus = MenuManagerOf(*this);
    const std::weak_ptr<TMenuChooseProfile> weak = GetSelf<TMenuChooseProfile>();
    if (control == mCreateButton) {
        if (menus) {
            menus->ShowDialog(EMenuId::ID_CREATE_PROFILE);
            // The new dialog is read back as the top screen to attach the callback; if the top
            // screen is of another class, no callback is set.
            if (auto dialog =
                    std::dynamic_pointer_cast<TMenuCreateProfileDialog>(menus->GetTopScreen()))
                dialog->SetOnCreated([weak] {
                    if (const auto self = weak.lock()) self->OnProfileCreated();
                });
        }
        Engine::ReportEvent("PROFILE", "action=create");
    } else if (control == mDeleteButton) {
        if (menus) {
            menus->ShowDialog(EMenuId::ID_CONFIRM_DIALOG);
            if (auto dialog = std::dynamic_pointer_cast<TMenuConfirmDialog>(menus->GetTopScreen()))
                dialog->SetCallback([weak] {
                    if (const auto self = weak.lock()) self->DeleteSelected();
                });
        }
        Engine::ReportEvent("PROFILE", "action=delete");
    } else if (control == mSelectButton) {
        SelectRowProfile();
        if (menus) menus->SwitchTo(EMenuId::ID_BACK);
        Engine::ReportEvent("PROFILE", "action=select");
    } else if (control == mBackButton) {
        const std::shared_ptr<TProfileManager> profiles = ProfilesOf(*this);
        // Back restores the profile that was current at opening; if there was none, or it was
        // deleted here, the selected row's profile becomes current instead.
        if (!mNameAtOpen.empty() && profiles)
            profiles->SelectProfile(mNameAtOpen);
        else
            SelectRowProfile();
    }
}

void TMenuChooseProfile::DeleteSelected() {
    const std::shared_ptr<TProfileManager> profiles = ProfilesOf(*this);
    if (!profiles || !mSelected || !mSelected->mEntry) return;
    const std::wstring name = mSelected->mEntry->GetName();
    // DeleteCurrentProfile removes the current profile, so the selected one is made current first.
    // Clearing mNameAtOpen stops Back from reselecting a deleted name.
    profiles->SelectProfile(name);
    if (name == mNameAtOpen) mNameAtOpen.clear();
    profiles->DeleteCurrentProfile();
    FillRows();
    mSelected.reset();
    // After the refill, the first row with a profile becomes selected and current; with no
    // profiles left, nothing is selected.
    for (const std::shared_ptr<TProfileSlot>& row : mRows) {
        if (!row->mEntry) continue;
        mSelected = row;
        profiles->SelectProfile(row->mEntry->GetName());
        break;
    }
}
