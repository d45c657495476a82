/*
 * Runs the title menu's start-up sequence and its button handling. Initialise hands a particle
 * manager to the scene and fills the welcome text and the profile-name button. It then either
 * opens the damaged-profile report or runs OnFirstShow at once; with the report open, OnFirstShow
 * waits for a later SetInactive(false). mFirstShowDone makes OnFirstShow a no-op after its first
 * full run. mStartPending carries a New Game click across the profile chooser until SetInactive
 * consumes it. TickTimed advances the particles and RenderOverlay draws them.
 */
#include "game/menus/TMenuMain.h"

#include "app/IMainLoop.h"
#include "app/InputManager.h"
#include "app/OSFreeFunctions.h"
#include "app/System.h"
#include "foundation/ParameterStrings.h"
#include "foundation/Strings.h"
#include "game/menus/MenuContext.h"
#include "game/menus/TMenuConfirmDialog.h"
#include "game/menus/TMenuCreateProfileDialog.h"
#include "game/shell/TApplication.h"
#include "game/shell/TGameProfile.h"
#include "game/shell/TMenuControl.h"
#include "game/shell/TMenuManager.h"
#include "game/shell/TProfileManager.h"
#include "game/shell/TextClips.h"
#include "music/MusicInterface.h"
#include "resources/particles/ParticleManager.h"
#include "scene/Clip.h"
#include "scene/Scene.h"

namespace {

// Null when the screen has no application, so every caller checks the result.
std::shared_ptr<TProfileManager> ProfilesOf(const TMenuBase& screen) {
    const std::shared_ptr<IGameApplication> application = screen.GetApplication();
    return application ? application->GetProfileManager() : nullptr;
}

// A name with no control behind it is ignored.
void SetControlVisible(const TMenuBase& screen, const char* name, bool visible) {
    if (const TMenuBase::ControlPtr control = screen.GetControl(name)) control->SetVisible(visible);
}

}  // namespace

// Both flags are cleared after the base Init, so each Init starts with no pending start and a
// first show still to run.
void TMenuMain::Init(const std::weak_ptr<TMenuBase>& self,
                     const std::shared_ptr<IGameApplication>& application,
                     const std::string& sceneFile, RecreateFunction recreate) {
    TMenuBase::Init(self, application, sceneFile, std::move(recreate));
    mStartPending = false;
    mFirstShowDone = false;
}

void TMenuMain::Initialise() {
    // Created and given to the scene before the base Initialise runs, so the scene already holds
    // it during that step.
    mParticles = std::make_shared<Particles::ParticleManager>();
    if (const std::shared_ptr<Engine::Scene> scene = GetScene())
        scene->SetParticleManager(mParticles);
    TMenuBase::Initialise();
    UpdateProfileNameButton();
    UpdateWelcomeText();
    const std::shared_ptr<TProfileManager> profiles = ProfilesOf(*this);
    const std::shared_ptr<TMenuManager> menus = MenuManagerOf(*this);
    // The first show waits until the report has been closed.
    if (profiles && menus && !profiles->GetCorruptProfiles().empty())
        menus->ShowDialog(EMenuId::ID_REPORT_PROFILE_CORRUPTION_DIALOG);
    else
        OnFirstShow();
}

void TMenuMain::OnFirstShow() {
    if (mFirstShowDone) return;
    ApplyTouchLayout();
    const std::shared_ptr<TProfileManager> profiles = ProfilesOf(*this);
    const std::shared_ptr<TMenuManager> menus = MenuManagerOf(*this);
    // On touch devices ApplyTouchLayout has just created "Player", so the count is no longer zero
    // and this dialog is skipped. The cast only succeeds when the create-profile dialog is on top;
    // otherwise the dialog stays optional.
    if (profiles && menus && profiles->GetProfileCount() == 0) {
        menus->ShowDialog(EMenuId::ID_CREATE_PROFILE);
        if (auto dialog =
                std::dynamic_pointer_cast<TMenuCreateProfileDialog>(menus->GetTopScreen()))
            dialog->SetMandatory();
    }
    // With no profile yet there is no current game profile, so this asks nothing until one exists.
    AskDifficultyIfNeeded();
    SelectMenuMusic();
    SetControlVisible(*this, "NewsletterButton", true);
    // Set only at the end, so an early return above would leave the first show to be retried.
    mFirstShowDone = true;
}

void TMenuMain::AskDifficultyIfNeeded() {
    const std::shared_ptr<TGameProfile> profile = CurrentGameProfileOf(*this);
    const std::shared_ptr<TMenuManager> menus = MenuManagerOf(*this);
    if (profile && menus && !profile->GetDifficultySelected())
        menus->ShowDialog(EMenuId::ID_CHOOSE_DIFFICULTY_DIALOG);
}

void TMenuMain::SelectMenuMusic() {
    if (const auto music =
            std::dynamic_pointer_cast<Engine::MusicInterface>(Engine::System::GetMusicInterface()))
        music->SelectGroup("Menu");
}

// Each attach clears endless and game-started and refreshes the name texts, since the current
// profile may have changed while another screen was shown.
void TMenuMain::OnAttachedToManager(Engine::WidgetManager* manager) {
    TMenuBase::OnAttachedToManager(manager);
    const std::shared_ptr<TApplication> application = GameApplicationOf(*this);
    if (application) application->SetEndlessMode(false);
    UpdateProfileNameButton();
    UpdateWelcomeText();
    SelectMenuMusic();
    if (application) application->SetGameStarted(false);
}

void TMenuMain::SetInactive(bool inactive) {
    // Calls Engine::Widget's version directly rather than TMenuBase's; nothing past the guard
    // below runs before Initialise.
    Engine::Widget::SetInactive(inactive);
    if (!IsInitialised()) return;
    UpdateProfileNameButton();
    UpdateWelcomeText();
    ApplyTouchLayout();
    if (inactive) return;

    // Here the first show runs after the damaged-profile report closes; on later visits it returns
    // at once.
    OnFirstShow();
    const std::shared_ptr<TMenuManager> menus = MenuManagerOf(*this);
    // For example, the player clicked New Game with no profile, so the chooser opened and the flag
    // was set. If the chooser closes with a profile chosen, play goes on to level select. If it is
    // cancelled, the request is dropped and the menu music resumes.
    const bool start = mStartPending && CurrentGameProfileOf(*this) && menus;
    // Cleared when used: this object stays in the history and is shown
    // again when the player comes back.
    mStartPending = false;
    if (start) {
        menus->SwitchTo(EMenuId::ID_SELECT_LEVEL);
    } else {
        if (const std::shared_ptr<TApplication> application = GameApplicationOf(*this)) {
            application->SetGameStarted(false);
            application->SetEndlessMode(false);
        }
        SelectMenuMusic();
    }
    AskDifficultyIfNeeded();
}

void TMenuMain::OnControlClick(const ControlPtr& control) {
    if (!control) return;
    const std::string& name = control->mName;
    const std::shared_ptr<TApplication> application = GameApplicationOf(*this);
    const std::shared_ptr<TMenuManager> menus = MenuManagerOf(*this);
    if (name == "ResetNewGameButton") {
        if (!menus) return;
        menus->ShowDialog(EMenuId::ID_CONFIRM_RESET_PROFILE_DIALOG);
        // The dialog callback holds only a weak pointer, so a confirmation that arrives after this
        // menu is gone does nothing.
        const std::weak_ptr<TMenuMain> weak = GetSelf<TMenuMain>();
        if (auto dialog = std::dynamic_pointer_cast<TMenuConfirmDialog>(menus->GetTopScreen()))
            dialog->SetCallback([weak] {
                if (const auto self = weak.lock()) self->OnResetConfirmed();
            });
    } else if (name == "NewGameButton" || name == "NewEndlessButton") {
        // Set before the profile check, so the mode is already known when the start is deferred to
        // the chooser.
        if (application) application->SetEndlessMode(name == "NewEndlessButton");
        if (menus) {
            if (!CurrentGameProfileOf(*this)) {
                menus->ShowDialog(EMenuId::ID_CHOOSE_PROFILE);
                mStartPending = true;
            } else {
                menus->SwitchTo(EMenuId::ID_SELECT_LEVEL);
            }
        }
        // Set even when the start is deferred; SetInactive and OnAttachedToManager clear it again
        // when no game follows.
        if (application) application->SetGameStarted(true);
    } else if (name == "MoreGamesButton") {
        // Only http, https and mailto links open, without a shell.
        if (application) Engine::OpenUrl(application->GetUrlMoreGames());
        Engine::ReportEvent("MORE_GAMES", "");
    } else if (name == "NewsletterButton") {
        if (const std::shared_ptr<Engine::IMainLoop> loop = Engine::System::GetMainLoop())
            loop->OpenNewsletter();
        Engine::ReportEvent("NEWSLETTER", "");
    } else if (name == "ExtrasButton") {
        // The extras question has no native dialog on this desktop: the
        // request is dropped and its link is never opened.
    } else if (name == "TellAFriendButton") {
        std::wstring subject;
        std::wstring body;
        // A missing text is empty (the table would answer its id).
        if (const std::shared_ptr<IGameApplication> game = GetApplication()) {
            if (!game->TryGetText("TELLAFRIEND_SUBJECT", subject)) subject.clear();
            if (!game->TryGetText("TELLAFRIEND_TEXT", body)) body.clear();
        }
        Engine::ReportEvent("TELL_A_FRIEND", "");
        // Both texts are converted from wide strings to UTF-8 for the mail draft; either may be
        // empty.
        Engine::OpenMailDraft(Engine::WideToUtf8(subject), Engine::WideToUtf8(body));
    }
}

void TMenuMain::OnResetConfirmed() {
    // The event is reported before the delete; without a profile manager only the event is sent.
    Engine::ReportEvent("PROFILE", "action=delete");
    if (const std::shared_ptr<TProfileManager> profiles = ProfilesOf(*this))
        profiles->DeleteCurrentProfile();
}

std::wstring TMenuMain::PlayerName() const {
    const std::shared_ptr<TProfileManager> profiles = ProfilesOf(*this);
    const std::shared_ptr<TProfile> profile = profiles ? profiles->GetCurrentProfile() : nullptr;
    const std::wstring name = profile ? profile->GetName() : std::wstring();
    // An empty name also comes back as the single blank, so callers never receive an empty string.
    return name.empty() ? L" " : name;
}

void TMenuMain::UpdateWelcomeText() {
    const std::shared_ptr<Engine::Scene> scene = GetScene();
    const std::shared_ptr<Engine::Clip> root = scene ? scene->GetRootClip() : nullptr;
    const std::shared_ptr<Engine::Clip> clip = root ? root->FindChild("WelcomeText") : nullptr;
    if (!clip) return;
    std::wstring text;
    if (const std::shared_ptr<IGameApplication> application = GetApplication())
        if (!application->TryGetText("COMMON_WELCOME", text)) text.clear();
    // Only the first "%1" is replaced: "Welcome, %1!" with the player "Ann" gives "Welcome, Ann!".
    // A missing text is empty and passes through unchanged.
    const size_t marker = text.find(L"%1");
    if (marker != std::wstring::npos) text.replace(marker, 2, PlayerName());
    SetTextClip(clip, text);
}

void TMenuMain::UpdateProfileNameButton() {
    if (const ControlPtr button = GetControl("ProfileNameButton")) button->SetText(PlayerName());
}

// Touch only. If the reset control is missing, the function returns before the profile buttons are
// hidden, so they keep their state. The reset button is enabled once the current player has passed
// stage 0 of level 0.
void TMenuMain::ApplyTouchLayout() {
    const std::shared_ptr<Engine::InputManager> input = Engine::System::GetInputManager();
    if (!input || !input->IsTouchActive()) return;
    // Touch play keeps a single player.
    const std::shared_ptr<TProfileManager> profiles = ProfilesOf(*this);
    if (profiles && profiles->GetProfileCount() == 0) {
        profiles->CreateProfile(L"Player");
        profiles->SelectProfile(L"Player");
    }
    const ControlPtr reset = GetControl("ResetNewGameButton");
    if (!reset) return;
    reset->SetVisible(true);
    SetControlVisible(*this, "ProfileButton", false);
    SetControlVisible(*this, "ProfileNameButton", false);
    if (const std::shared_ptr<TGameProfile> profile = CurrentGameProfileOf(*this))
        reset->SetEnabled(profile->GetLevelStage(0) > 0);
}

// Raises the hovered button's group within its parent. For a parent path
// "Root.Buttons.Play.Inner", the segment after ".Buttons." ends at the next dot, giving
// "Root.Buttons.Play". That clip is removed and re-added to its own parent; with no dot after the
// segment, the whole path is used.
void TMenuMain::OnControlEnter(const ControlPtr& control) {
    const std::shared_ptr<Engine::Clip> clip = control ? control->GetClip() : nullptr;
    const std::shared_ptr<Engine::Clip> parent = clip ? clip->GetParent() : nullptr;
    if (!parent) return;
    const std::string path = parent->GetPath();
    const std::string marker = ".Buttons.";
    const size_t at = path.find(marker);
    if (at == std::string::npos) return;
    const size_t end = path.find('.', at + marker.size());
    const std::shared_ptr<Engine::Scene> scene = parent->GetScene();
    const std::shared_ptr<Engine::Clip> raised =
        scene ? scene->FindClip(end == std::string::npos ? path : path.substr(0, end)) : nullptr;
    const std::shared_ptr<Engine::Clip> holder = raised ? raised->GetParent() : nullptr;
    if (!holder) return;
    // Drawn last, so above its neighbours.
    holder->RemoveChild(raised);
    holder->AddChild(raised);
}

void TMenuMain::OnKeyDown(int key) {
    const std::shared_ptr<TMenuManager> menus = MenuManagerOf(*this);
    // 27 is the Escape key code; it closes the application only while the menu manager allows
    // Escape.
    if (key == 27 && menus && menus->IsEscapeEnabled()) menus->SwitchTo(EMenuId::ID_CLOSE);
}

void TMenuMain::Tick() {
    // Replaces the base step: the main menu shows and hides its buttons
    // itself.
    Engine::Widget::Tick();
    const std::shared_ptr<Engine::IMainLoop> loop = Engine::System::GetMainLoop();
    if (loop && loop->SuppressNewsletter()) SetControlVisible(*this, "NewsletterButton", false);
}

void TMenuMain::TickTimed(float seconds) {
    TMenuBase::TickTimed(seconds);
    if (mParticles) mParticles->Update(seconds);
    // Redraw is requested on every timed tick so the moving particles keep being drawn.
    RequestRedraw();
}

void TMenuMain::Render(Engine::Graphics& g) {
    TMenuBase::Render(g);
    // The particles are drawn only in RenderOverlay, not in this pass.
    QueueOverlay(0);
}

void TMenuMain::RenderOverlay(Engine::Graphics& g) {
    if (mParticles) mParticles->Render(g);
}

void TMenuMain::GetResourceGroups(Engine::ResourceNameList& groups,
                                  Engine::ResourceNameList& atlases) {
    TMenuBase::GetResourceGroups(groups, atlases);
    // The menu's shared groups are added after the base's own.
    AddMenuResourceGroups(groups, atlases);
}
