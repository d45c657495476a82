/*
 * Builds the options dialog from its scene controls and takes a snapshot of every setting at
 * set-up. Each slider or box change then goes straight to the application, the cursor manager or
 * the current profile. Initialise must run first, because it fills the control fields and the "at
 * open" values that Accept compares against for its reports and Cancel restores from. Slider drags
 * move only the music volume and the percent text; the release applies the effects volume and
 * plays the click sound. Accept and Cancel both end in Close, which asks the menu manager to go
 * back.
 */
#include "game/menus/TMenuSettingsDialog.h"

#include <cmath>

#include "app/ICursorManager.h"
#include "app/IMainLoop.h"
#include "app/InputManager.h"
#include "app/System.h"
#include "foundation/ParameterStrings.h"
#include "foundation/Strings.h"
#include "game/shell/TApplication.h"
#include "game/shell/TGameProfile.h"
#include "game/shell/TMenuControl.h"
#include "game/shell/TMenuManager.h"
#include "game/shell/TProfileManager.h"
#include "game/shell/TextClips.h"
#include "scene/Clip.h"
#include "scene/Scene.h"

namespace {

// Every settings report is sent under this one event name, whether it goes to an injected reporter
// or to the framework hook.
const char kEvent[] = "SETTING_DIALOG";
const char kClickSound[] = "SND_COMMON_MENUCLICK";

// A control the screen file lacks counts as unchecked, so TutorialSkipChosen reads a missing
// tutorial box as "skip".
bool IsState(const TMenuBase::ControlPtr& box) {
    return box && box->mChecked;
}

// A control the screen file lacks is ignored, so Initialise can pass any of its lookups here
// unchecked.
void SetCheck(const TMenuBase::ControlPtr& box, bool checked) {
    if (!box) return;
    if (checked)
        box->Check();
    else
        box->Uncheck();
}

// Like HideControl below, this does nothing for a null control, so optional labels and boxes need
// no checks at the call sites.
void Disable(const TMenuBase::ControlPtr& control) {
    if (control) control->SetEnabled(false);
}

void HideControl(const TMenuBase::ControlPtr& control) {
    if (control) control->SetVisible(false);
}

}  // namespace

// The recreate function captures the screen file, so the registry can build a fresh dialog from
// the same file later. The new object is passed to Init as its own self reference.
std::shared_ptr<TMenuBase> TMenuSettingsDialog::Create(
    const std::shared_ptr<IGameApplication>& application, const std::string& screenFile) {
    auto screen = std::make_shared<TMenuSettingsDialog>();
    screen->Init(screen, application, screenFile,
                 [screenFile](const std::shared_ptr<IGameApplication>& app) {
                     return Create(app, screenFile);
                 });
    return screen;
}

TMenuSettingsDialog::~TMenuSettingsDialog() {
    const std::shared_ptr<TApplication> application = GetGameApplication();
    // A game in progress skips this save. Accept still saves whether or not a game is running.
    if (!application || application->GetGameStarted()) return;
    if (const std::shared_ptr<TProfileManager> profiles = application->GetProfileManager())
        profiles->SaveCurrentProfile();
}

std::shared_ptr<TApplication> TMenuSettingsDialog::GetGameApplication() const {
    return std::dynamic_pointer_cast<TApplication>(GetApplication());
}

// Null at any missing link: no application, no profile manager, no current profile, or a current
// profile that is not a TGameProfile.
std::shared_ptr<TGameProfile> TMenuSettingsDialog::GetGameProfile() const {
    const std::shared_ptr<IGameApplication> application = GetApplication();
    const std::shared_ptr<TProfileManager> profiles =
        application ? application->GetProfileManager() : nullptr;
    return std::dynamic_pointer_cast<TGameProfile>(profiles ? profiles->GetCurrentProfile()
                                                            : nullptr);
}

void TMenuSettingsDialog::Initialise() {
    // The base set-up runs first, and the controls are looked up only after it. A name the screen
    // file lacks leaves its field null, and every later use allows for that.
    TMenuBase::Initialise();
    const std::shared_ptr<TApplication> application = GetGameApplication();
    const std::shared_ptr<TGameProfile> profile = GetGameProfile();

    mMusicSlider = GetControl("MusicVolumeButton");
    mSoundSlider = GetControl("SoundVolumeButton");
    mFullscreenBox = GetControl("FullscreenButton");
    mCursorBox = GetControl("UseGameCursorsButton");
    mDifficultyBox = GetControl("DifficultyButton");
    mTutorialBox = GetControl("TutorialButton");
    mFullscreenLabel = GetControl("FullscreenLabelButton");
    mCursorLabel = GetControl("UseGameCursorsLabelButton");
    mDifficultyLabel = GetControl("DifficultyLabelButton");
    mTutorialLabel = GetControl("TutorialLabelButton");

    const std::shared_ptr<Engine::ICursorManager> cursors = Engine::System::GetCursorManager();
    const std::shared_ptr<Engine::IMainLoop> loop = Engine::System::GetMainLoop();
    // The snapshot falls back to 0 volumes and false flags when the application, cursor manager,
    // main loop or profile is missing. Cancel puts these exact values back, and Accept reports a
    // setting only when it differs from them.
    mMusicVolumeAtOpen = application ? application->MusicVolume() : 0.0f;
    mSoundVolumeAtOpen = application ? application->SfxVolume() : 0.0f;
    mCustomCursorsAtOpen = cursors && cursors->UsesCustomCursors();
    mFullscreenAtOpen = loop && loop->IsFullscreen();
    mExpertAtOpen = application && application->IsExpertMode();
    mTutorialsSkippedAtOpen = profile && profile->GetAllTutorialsSkipped();

    // Each slider starts at the opening volume, and its label shows the same value as a percent: a
    // music volume of 0.5 shows "50%".
    if (mMusicSlider) {
        mMusicSlider->SetSliderValue(mMusicVolumeAtOpen);
        ShowSliderPercent(mMusicSlider, mMusicVolumeAtOpen);
    }
    if (mSoundSlider) {
        mSoundSlider->SetSliderValue(mSoundVolumeAtOpen);
        ShowSliderPercent(mSoundSlider, mSoundVolumeAtOpen);
    }
    SetCheck(mCursorBox, mCustomCursorsAtOpen);
    SetCheck(mFullscreenBox, mFullscreenAtOpen);
    SetCheck(mDifficultyBox, mExpertAtOpen);
    // The box is checked when tutorials are shown, so it holds the inverse of the profile's
    // skipped flag.
    SetCheck(mTutorialBox, !mTutorialsSkippedAtOpen);

    // The difficulty changes only from the menus, never inside a game.
    if (application && application->GetGameStarted()) {
        Disable(mDifficultyBox);
        Disable(mDifficultyLabel);
    }
    // When windowed play is impossible, the screen-mode box and its label are locked. A
    // "Fullscreen.Warning" clip under the scene root is shown if the scene has one.
    if (application && !application->IsWindowedPossible()) {
        Disable(mFullscreenBox);
        Disable(mFullscreenLabel);
        const std::shared_ptr<Engine::Scene> scene = GetScene();
        const std::shared_ptr<Engine::Clip> root = scene ? scene->GetRootClip() : nullptr;
        if (const std::shared_ptr<Engine::Clip> warning =
                root ? root->FindChild("Fullscreen.Warning") : nullptr)
            warning->Show(true);
    }
    const std::shared_ptr<Engine::InputManager> input = Engine::System::GetInputManager();
    // With no mouse the cursor choice is hidden. A missing input manager leaves it visible.
    if (input && !input->HasMouse()) {
        HideControl(mCursorBox);
        HideControl(mCursorLabel);
    }
}

std::string TMenuSettingsDialog::FormatPercent(float value) {
    // The integer part, in float as the slider holds it: 0.754 gives 75,
    // 0.756 gives 76. A value no int holds shows 0.
    const float scaled = value * 100.0f + 0.5f;
    // 2.0e9 stays below the largest int (2147483647), so the cast is defined. For example, 3.0e7
    // scales to 3.0e9 and shows "0%". Negative values truncate toward zero: -0.01 gives -0.5,
    // which casts to 0, while -0.02 gives -1.5 and shows "-1%".
    const bool fits = std::isfinite(scaled) && std::fabs(scaled) < 2.0e9f;
    const int percent = fits ? static_cast<int>(scaled) : 0;
    return std::to_string(percent) + "%";
}

void TMenuSettingsDialog::ShowSliderPercent(const ControlPtr& slider, float value) {
    // The chain stops quietly at any missing link. Both text clips get the same string so the
    // shadow matches, and either one may be absent.
    const std::shared_ptr<Engine::Clip> clip = slider ? slider->GetClip() : nullptr;
    const std::shared_ptr<Engine::Clip> parent = clip ? clip->GetParent() : nullptr;
    const std::shared_ptr<Engine::Clip> holder = parent ? parent->GetParent() : nullptr;
    if (!holder) return;
    const std::string text = FormatPercent(value);
    for (const char* name : {"Text", "TextShadow"})
        if (const std::shared_ptr<Engine::Clip> child = holder->FindChild(name))
            SetTextClipNarrow(child, text);
}

void TMenuSettingsDialog::OnSliderChanged(const ControlPtr& control) {
    if (!control) return;
    const float value = control->GetSliderValue();
    // Music is applied on every drag step so the player hears the new level at once. Sliders other
    // than these two are ignored here.
    if (control == mMusicSlider) {
        if (const std::shared_ptr<TApplication> application = GetGameApplication())
            application->ApplyMusicVolume(value);
    }
    // The effects volume waits for the release, where the click sound
    // plays at the new level.
    if (control == mMusicSlider || control == mSoundSlider) ShowSliderPercent(control, value);
}

// Runs when a slider is released. The music volume is applied once more with the final value. The
// effects volume is applied, and then the click plays so the player hears the new level. Nothing
// happens without a TApplication.
void TMenuSettingsDialog::OnControlChanged(const ControlPtr& control) {
    const std::shared_ptr<TApplication> application = GetGameApplication();
    if (!control || !application) return;
    if (control == mMusicSlider) {
        application->ApplyMusicVolume(control->GetSliderValue());
    } else if (control == mSoundSlider) {
        application->ApplySfxVolume(control->GetSliderValue());
        application->PlaySoundNamedSimple(kClickSound);
    }
}

void TMenuSettingsDialog::OnCheckChanged(const ControlPtr& control) {
    if (!control) return;
    // mChecked already holds the new state when this runs. The matching setting takes it at once;
    // Cancel undoes it later if the player backs out.
    const bool state = control->mChecked;
    const std::shared_ptr<TApplication> application = GetGameApplication();
    if (control == mCursorBox) {
        if (const auto cursors = Engine::System::GetCursorManager())
            cursors->SetUseCustomCursors(state);
    } else if (control == mFullscreenBox) {
        if (application) application->SetFullscreenChosen(state);
    } else if (control == mDifficultyBox) {
        if (application) application->SetExpertMode(state);
    } else if (control == mTutorialBox) {
        // The asked flag stays as it is until Yes.
        if (const std::shared_ptr<TGameProfile> profile = GetGameProfile())
            profile->SetAllTutorialsFlags(!state, profile->GetAllTutorialsAsked());
    }
}

void TMenuSettingsDialog::OnControlClick(const ControlPtr& control) {
    if (!control) return;
    // Names not listed here do nothing in this handler.
    const std::string& name = control->mName;
    if (name == "YesButton") {
        Accept();
    } else if (name == "NoButton" || name == "CreditsButton") {
        // Credits: the unconfirmed changes are undone; the button's own
        // scene target then opens what it names.
        Cancel();
    } else if (name == "FeedbackButton") {
        // The feedback page opens through the main loop while the dialog stays open, with its
        // pending changes kept.
        if (const std::shared_ptr<Engine::IMainLoop> loop = Engine::System::GetMainLoop())
            loop->OpenFeedback();
    }
}

void TMenuSettingsDialog::OnKeyDown(int key) {
    const std::shared_ptr<IGameApplication> application = GetApplication();
    const std::shared_ptr<TMenuManager> menus =
        application ? application->GetMenuManager() : nullptr;
    if (!menus || !menus->IsEscapeEnabled()) return;
    // 13 and 27 are the carriage-return and escape key codes, so Enter accepts and Escape cancels.
    // While the menu manager disables escape, both keys are ignored.
    if (key == 13)
        Accept();
    else if (key == 27)
        Cancel();
}

bool TMenuSettingsDialog::TutorialSkipChosen() const {
    // Inverted because a checked box means tutorials are shown: checked gives false, unchecked
    // gives true.
    return !IsState(mTutorialBox);
}

void TMenuSettingsDialog::Accept() {
    // The dialog may be released by its own close; it lives to the end.
    const std::shared_ptr<TMenuBase> keep = GetSelf();
    const std::shared_ptr<TApplication> application = GetGameApplication();
    const std::shared_ptr<TGameProfile> profile = GetGameProfile();
    // The change is measured against the snapshot. Only a real change sets the asked flag, which
    // is set to true only here.
    const bool tutorialChanged =
        profile && mTutorialBox && TutorialSkipChosen() != mTutorialsSkippedAtOpen;
    if (tutorialChanged) profile->SetAllTutorialsFlags(TutorialSkipChosen(), true);
    // The save comes before the reports and before Close, so what is stored does not depend on the
    // reporter.
    if (application)
        if (const std::shared_ptr<TProfileManager> profiles = application->GetProfileManager())
            profiles->SaveCurrentProfile();

    // Floats are compared exactly, so a slider dragged away and back to the same value is not
    // reported. A change from 0.8 to 0.65 sends "name=Music Volume;value=0.65".
    if (application && application->MusicVolume() != mMusicVolumeAtOpen)
        Report(Engine::FormatShortString("name=Music Volume;value=%.2f",
                                         static_cast<double>(application->MusicVolume())));
    if (application && application->SfxVolume() != mSoundVolumeAtOpen)
        Report(Engine::FormatShortString("name=Sound Volume;value=%.2f",
                                         static_cast<double>(application->SfxVolume())));
    // The check boxes are reported only when the box exists, and the value is sent as 1 or 0.
    if (mCursorBox && IsState(mCursorBox) != mCustomCursorsAtOpen)
        Report(Engine::FormatShortString("name=Show Custom Cursor;value=%d",
                                         IsState(mCursorBox) ? 1 : 0));
    if (mFullscreenBox && IsState(mFullscreenBox) != mFullscreenAtOpen)
        Report(Engine::FormatShortString("name=Fullscreen Mode;value=%d",
                                         IsState(mFullscreenBox) ? 1 : 0));
    if (mDifficultyBox && IsState(mDifficultyBox) != mExpertAtOpen)
        Report(Engine::FormatShortString("name=Expert Mode;value=%d",
                                         IsState(mDifficultyBox) ? 1 : 0));
    if (tutorialChanged)
        Report(
            Engine::FormatShortString("name=Skip Tutorial;value=%d", TutorialSkipChosen() ? 1 : 0));
    Close();
}

void TMenuSettingsDialog::Cancel() {
    const std::shared_ptr<TMenuBase> keep = GetSelf();
    const std::shared_ptr<TApplication> application = GetGameApplication();
    // Both volumes are restored without a comparison. The other settings change back only when
    // their box state differs from the snapshot, since OnCheckChanged applied each new state the
    // moment it was clicked.
    if (application) {
        application->ApplyMusicVolume(mMusicVolumeAtOpen);
        application->ApplySfxVolume(mSoundVolumeAtOpen);
    }
    if (mCursorBox && IsState(mCursorBox) != mCustomCursorsAtOpen)
        if (const auto cursors = Engine::System::GetCursorManager())
            cursors->SetUseCustomCursors(mCustomCursorsAtOpen);
    if (mFullscreenBox && IsState(mFullscreenBox) != mFullscreenAtOpen && application)
        application->SetFullscreenChosen(mFullscreenAtOpen);
    if (mDifficultyBox && IsState(mDifficultyBox) != mExpertAtOpen && application)
        application->SetExpertMode(mExpertAtOpen);
    const std::shared_ptr<TGameProfile> profile = GetGameProfile();
    // The skipped flag goes back to its opening value. The asked flag stays as the profile holds
    // it. Nothing is saved here.
    if (profile && mTutorialBox && TutorialSkipChosen() != mTutorialsSkippedAtOpen)
        profile->SetAllTutorialsFlags(mTutorialsSkippedAtOpen, profile->GetAllTutorialsAsked());
    Close();
}

void TMenuSettingsDialog::Close() {
    const std::shared_ptr<IGameApplication> application = GetApplication();
    // Close shows ID_BACK through the menu manager. Without a manager, the dialog stays where it
    // is.
    if (const std::shared_ptr<TMenuManager> menus =
            application ? application->GetMenuManager() : nullptr)
        menus->ShowDialog(EMenuId::ID_BACK);
}

void TMenuSettingsDialog::Report(const std::string& parameters) const {
    // An injected reporter takes priority; otherwise the framework's ReportEvent gets the same
    // event name and parameters.
    if (mReportEvent)
        mReportEvent(kEvent, parameters);
    else
        Engine::ReportEvent(kEvent, parameters);
}
