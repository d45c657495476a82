/*
 * Lets a player type a new profile name into an EditWidget laid over the scene's "EditButton"
 * control, then creates the profile. The widget reports back to this dialog: AcceptsChar filters
 * each character, AcceptsText re-checks the whole name on each change and enables Create, and both
 * OnTextSubmitted and the Create button lead to CreateNamed. The field is attached to and detached
 * from the widget manager together with the dialog. Init clears mandatory mode; SetMandatory,
 * called later, disables Cancel and opens the difficulty dialog after creation.
 */
#include "game/menus/TMenuCreateProfileDialog.h"

#include <stdexcept>

#include "app/EditWidget.h"
#include "app/OSServices.h"
#include "app/System.h"
#include "app/WidgetManager.h"
#include "foundation/NoCaseCompare.h"
#include "foundation/Strings.h"
#include "game/menus/MenuContext.h"
#include "game/shell/IGameApplication.h"
#include "game/shell/TApplication.h"
#include "game/shell/TButtonEx.h"
#include "game/shell/TMenuControl.h"
#include "game/shell/TMenuManager.h"
#include "game/shell/TProfileInfo.h"
#include "game/shell/TProfileManager.h"
#include "graphics/Font.h"
#include "scene/Clip.h"
#include "scene/Scene.h"

namespace {

const std::wstring kNameBlanks = L" \t\r\n";

// The user's locale as an object; "C" when it cannot be made.
std::locale SystemLocale() {
    const std::shared_ptr<Engine::OSServices> os = Engine::System::GetOSServices();
    const std::string name = os ? os->GetSystemLocaleName() : std::string("C");
    try {
        // std::locale throws runtime_error for a name the C++ library does not know, and the
        // classic locale is used instead.
        return std::locale(name.c_str());
    } catch (const std::runtime_error&) {
        return std::locale::classic();
    }
}

}  // namespace

TMenuCreateProfileDialog::~TMenuCreateProfileDialog() {
    // The field calls this dialog as its listener: it must not outlive it.
    if (mEdit && mEdit->GetParent() != nullptr) mEdit->GetParent()->DetachChild(mEdit.get());
}

void TMenuCreateProfileDialog::Init(const std::weak_ptr<TMenuBase>& self,
                                    const std::shared_ptr<IGameApplication>& application,
                                    const std::string& sceneFile, RecreateFunction recreate) {
    TMenuBase::Init(self, application, sceneFile, std::move(recreate));
    mMandatory = false;
}

void TMenuCreateProfileDialog::Initialise() {
    TMenuBase::Initialise();
    mLocale = SystemLocale();
    mCreateButton = GetControl("CreateButton");
    // Create stays disabled until AcceptsText sees a non-empty name that is not taken.
    if (mCreateButton) mCreateButton->SetEnabled(false);
    mCancelButton = GetControl("CancelButton");
    if (mCancelButton && mMandatory) mCancelButton->SetEnabled(false);

    const ControlPtr editControl = GetControl("EditButton");
    if (!editControl || !editControl->mWidget) return;
    const std::shared_ptr<TButtonEx>& host = editControl->mWidget;
    // The field copies the host control's font and rectangle; its length is limited to the
    // application's maximum name length only when the application is the game's own.
    mEdit = std::make_shared<Engine::EditWidget>(0, this);
    mEdit->SetSelf(mEdit);
    mEdit->ChooseFont(host->GetFont(), nullptr);
    const std::shared_ptr<TApplication> application = GameApplicationOf(*this);
    if (application) mEdit->LimitLength(application->GetMaxProfileNameLength());
    mEdit->PlaceAndScroll(host->GetX(), host->GetY(), host->GetWidth(), host->GetHeight());
    // The scene's art shows behind the text.
    mEdit->SetDrawBackground(false);
    mEdit->SetDrawBorder(false);
}

void TMenuCreateProfileDialog::OnAttachedToManager(Engine::WidgetManager* manager) {
    TMenuBase::OnAttachedToManager(manager);
    // Attaching only when the field has no parent keeps a repeated attach from adding it twice.
    if (manager && mEdit && mEdit->GetParent() == nullptr) manager->AttachChild(mEdit.get());
}

void TMenuCreateProfileDialog::OnDetachedFromManager(Engine::WidgetManager* manager) {
    if (manager && mEdit && mEdit->GetParent() != nullptr)
        mEdit->GetParent()->DetachChild(mEdit.get());
    TMenuBase::OnDetachedFromManager(manager);
}

void TMenuCreateProfileDialog::OnFocusGained() {
    TMenuBase::OnFocusGained();
    // Focus moves to the field so that typing goes straight into the name.
    if (mEdit && GetWidgetManager() != nullptr) GetWidgetManager()->SetFocusTo(mEdit.get());
}

void TMenuCreateProfileDialog::SetMandatory() {
    mMandatory = true;
    if (mCancelButton) mCancelButton->SetEnabled(false);
}

void TMenuCreateProfileDialog::ShowWarning(bool warning) {
    const std::shared_ptr<Engine::Scene> scene = GetScene();
    const std::shared_ptr<Engine::Clip> root = scene ? scene->GetRootClip() : nullptr;
    if (!root) return;
    // Warning and info are shown as opposites, and any save-failure message from an earlier try is
    // hidden.
    if (const auto clip = root->FindChild("Dialog.Warning")) clip->Show(warning);
    if (const auto clip = root->FindChild("Dialog.Info")) clip->Show(!warning);
    if (const auto clip = root->FindChild("Dialog.SaveFailed")) clip->Show(false);
}

void TMenuCreateProfileDialog::ShowSaveFailed() {
    const std::shared_ptr<Engine::Scene> scene = GetScene();
    const std::shared_ptr<Engine::Clip> root = scene ? scene->GetRootClip() : nullptr;
    if (!root) return;
    const auto failed = root->FindChild("Dialog.SaveFailed");
    if (failed) failed->Show(true);
    // Never the warning: the name is not taken.
    if (const auto clip = root->FindChild("Dialog.Warning")) clip->Show(false);
    // The info text is hidden only when a save-failed clip exists to take its place.
    if (const auto clip = root->FindChild("Dialog.Info")) clip->Show(!failed);
}

bool TMenuCreateProfileDialog::IsNameTaken(const std::wstring& name) const {
    const std::shared_ptr<IGameApplication> application = GetApplication();
    const std::shared_ptr<TProfileManager> profiles =
        application ? application->GetProfileManager() : nullptr;
    if (!profiles) return false;
    // Besides the manager's own lookup, names are compared case-insensitively in the user's
    // locale, so "Anna" counts as taken when "ANNA" exists.
    if (profiles->FindProfile(name)) return true;
    for (int i = 0; i < profiles->GetProfileCount(); ++i) {
        const std::shared_ptr<TProfileInfo> entry = profiles->GetProfile(i);
        if (entry && Engine::CompareNoCaseWide(entry->GetName(), name, mLocale) == 0) return true;
    }
    return false;
}

bool TMenuCreateProfileDialog::CreateNamed(const std::wstring& name) {
    const std::shared_ptr<IGameApplication> application = GetApplication();
    const std::shared_ptr<TProfileManager> profiles =
        application ? application->GetProfileManager() : nullptr;
    if (!profiles || name.empty()) return false;
    // Ten profile files, a refused name or a file that cannot be written:
    // nothing was made, so nothing is selected and the dialog stays open.
    // The first profile's dialog has no cancel; the window's close still
    // ends the program.
    if (!profiles->CreateProfile(name)) {
        // A failure that leaves the new profile unsaved shows the save-failed message. Any other
        // refusal is remembered in mRefusedName, so AcceptsText keeps the warning up while that
        // name stays typed.
        if (profiles->IsNewProfileUnsaved()) {
            ShowSaveFailed();
            return false;
        }
        mRefusedName = name;
        ShowWarning(true);
        return false;
    }
    profiles->SelectProfile(name);
    // SwitchTo may remove this dialog from the stack, so keep holds it alive for the rest of the
    // method.
    const std::shared_ptr<TMenuBase> keep = GetSelf();
    const std::shared_ptr<TMenuManager> menus = MenuManagerOf(*this);
    // Returns true without a menu manager, because the profile was made and selected even though
    // nothing switches.
    if (!menus) return true;
    menus->SwitchTo(EMenuId::ID_BACK);
    if (mMandatory) menus->ShowDialog(EMenuId::ID_CHOOSE_DIFFICULTY_DIALOG);
    return true;
}

void TMenuCreateProfileDialog::OnControlClick(const ControlPtr& control) {
    if (!control || control != mCreateButton) return;
    const std::wstring name =
        Engine::TrimString(mEdit ? mEdit->CurrentText() : std::wstring(), kNameBlanks);
    if (!CreateNamed(name)) return;
    // mOnCreated runs only after a successful creation from the button.
    if (mOnCreated) mOnCreated();
}

void TMenuCreateProfileDialog::OnTextSubmitted(int /*id*/, const std::wstring& text) {
    // While Create is disabled, Enter does nothing, so an empty or taken name cannot be submitted
    // from the keyboard.
    if (mCreateButton && !mCreateButton->IsEnabled()) return;
    const std::wstring name = Engine::TrimString(text, kNameBlanks);
    const std::shared_ptr<IGameApplication> application = GetApplication();
    const std::shared_ptr<TProfileManager> profiles =
        application ? application->GetProfileManager() : nullptr;
    // Only the manager's exact lookup is checked here.
    if (profiles && profiles->FindProfile(name))
        ShowWarning(true);
    else if (!name.empty())
        CreateNamed(name);
}

bool TMenuCreateProfileDialog::AcceptsChar(int /*id*/, wchar_t ch) {
    // A blank is refused while the field holds only blanks, so a name cannot start with one. After
    // that, blanks depend on GetProfileNameFlag and are refused when the application is not the
    // game's own.
    const bool blank = std::isspace(ch, mLocale);
    if (blank) {
        const std::wstring current = mEdit ? mEdit->GetText() : std::wstring();
        if (Engine::TrimString(current, kNameBlanks).empty()) return false;
        const std::shared_ptr<TApplication> application = GameApplicationOf(*this);
        return application && application->GetProfileNameFlag();
    }
    // Any other character must be an underscore or a letter or digit in the user's locale: "a",
    // "7" and "_" pass, "-" does not.
    return ch == L'_' || std::isalnum(ch, mLocale);
}

bool TMenuCreateProfileDialog::AcceptsText(int /*id*/, const std::wstring& text, bool& flag) {
    // Runs on each change of the text; " Bob " is checked as "Bob". The text is always accepted,
    // and flag reports whether the name is free.
    const std::wstring name = Engine::TrimString(text, kNameBlanks);
    const bool taken = IsNameTaken(name);
    if (mCreateButton) mCreateButton->SetEnabled(!name.empty() && !taken);
    ShowWarning(taken || (!name.empty() && name == mRefusedName));
    flag = !taken;
    return true;
}
