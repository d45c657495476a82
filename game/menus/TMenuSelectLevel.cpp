/*
 * Runs the level and stage picker. Level buttons form a radio group enabled up to the profile's
 * reached level. Stage buttons show the stages of the checked level, and arrows and path
 * animations show progress between levels. Refresh rebuilds all of this on Initialise and on each
 * reactivation, while OnCheckChanged handles clicks and keeps the application's current level and
 * stage in step. Play starts from the play button, any stage click, or a second click on the same
 * level, and mLastClickedLevel is cleared on reactivation so the first level click after returning
 * never starts play.
 */
#include "game/menus/TMenuSelectLevel.h"

#include "app/System.h"
#include "foundation/Strings.h"
#include "game/menus/MenuContext.h"
#include "game/shell/TApplication.h"
#include "game/shell/TGameProfile.h"
#include "game/shell/TMenuControl.h"
#include "game/shell/TMenuManager.h"
#include "game/shell/TProfileManager.h"
#include "music/MusicInterface.h"
#include "scene/Clip.h"
#include "scene/Scene.h"
#include "scene/TTimeAnimation.h"

namespace {

bool StartsWith(const std::string& text, const char* prefix) {
    // A text shorter than the prefix compares unequal and gives false.
    return text.compare(0, std::char_traits<char>::length(prefix), prefix) == 0;
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

void ShowControl(const TMenuBase::ControlPtr& control, bool shown) {
    if (control) control->SetVisible(shown);
}

void Enable(const TMenuBase::ControlPtr& control, bool enabled) {
    if (control) control->SetEnabled(enabled);
}

void ShowClip(const std::shared_ptr<Engine::Clip>& clip, bool shown) {
    if (clip) clip->Show(shown);
}

std::shared_ptr<Engine::Clip> Child(const std::shared_ptr<Engine::Clip>& clip,
                                    const std::string& path) {
    return clip ? clip->FindChild(path) : nullptr;
}

// The arrow's variant below the "Arrows" clip.
std::string ArrowPath(int arrow, bool enabled) {
    // Arrow 2 enabled gives "Enabled.arrow_2_enabled"; disabled gives "Disabled.arrow_2_disabled".
    return enabled ? Engine::FormatShortString("Enabled.arrow_%d_enabled", arrow)
                   : Engine::FormatShortString("Disabled.arrow_%d_disabled", arrow);
}

}  // namespace

std::shared_ptr<TMenuBase> TMenuSelectLevel::Create(
    const std::shared_ptr<IGameApplication>& application, const std::string& screenFile) {
    auto screen = std::make_shared<TMenuSelectLevel>();
    screen->Init(screen, application, screenFile,
                 [screenFile](const std::shared_ptr<IGameApplication>& app) {
                     return Create(app, screenFile);
                 });
    return screen;
}

int TMenuSelectLevel::ButtonNumber(const std::string& name) {
    // "Level" and "Stage" are both five letters long.
    if (name.size() < 7 || !(StartsWith(name, "Level") || StartsWith(name, "Stage"))) return -1;
    if (!IsDigit(name[5]) || !IsDigit(name[6])) return -1;
    return (name[5] - '0') * 10 + (name[6] - '0');
}

std::shared_ptr<TApplication> TMenuSelectLevel::GetGameApplication() const {
    // Null when the application is not a TApplication; callers then skip their changes.
    return std::dynamic_pointer_cast<TApplication>(GetApplication());
}

std::shared_ptr<TGameProfile> TMenuSelectLevel::GetGameProfile() const {
    const std::shared_ptr<IGameApplication> application = GetApplication();
    const std::shared_ptr<TProfileManager> profiles =
        application ? application->GetProfileManager() : nullptr;
    return std::dynamic_pointer_cast<TGameProfile>(profiles ? profiles->GetCurrentProfile()
                                                            : nullptr);
}

std::shared_ptr<Engine::Clip> TMenuSelectLevel::FindRootChild(const std::string& path) const {
    const std::shared_ptr<Engine::Scene> scene = GetScene();
    return Child(scene ? scene->GetRootClip() : nullptr, path);
}

TMenuBase::ControlPtr TMenuSelectLevel::LevelButton(int level) const {
    // Level 4 looks up "Level04Button".
    return GetControl(Engine::FormatShortString("Level%02dButton", level));
}

TMenuBase::ControlPtr TMenuSelectLevel::StageButton(int stage) const {
    return GetControl(Engine::FormatShortString("Stage%02dButton", stage));
}

TMenuBase::ControlPtr TMenuSelectLevel::ExpertStageButton(int stage) const {
    return GetControl(Engine::FormatShortString("Stage%02dExpertButton", stage));
}

int TMenuSelectLevel::LevelReached() const {
    const std::shared_ptr<TGameProfile> profile = GetGameProfile();
    // Without a profile this answers 0, so only level 0 is unlocked.
    return profile ? profile->GetLevel() : 0;
}

int TMenuSelectLevel::StageReached(int level) const {
    const std::shared_ptr<TGameProfile> profile = GetGameProfile();
    return profile ? profile->GetLevelStage(level) : 0;
}

bool TMenuSelectLevel::IsStageExpert(int level, int stage) const {
    const std::shared_ptr<TGameProfile> profile = GetGameProfile();
    return profile && profile->GetStageExpert(level, stage);
}

bool TMenuSelectLevel::IsEndless() const {
    const std::shared_ptr<IGameApplication> application = GetApplication();
    return application && application->GetEndlessMode();
}

void TMenuSelectLevel::SelectMenuMusic() const {
    if (const auto music =
            std::dynamic_pointer_cast<Engine::MusicInterface>(Engine::System::GetMusicInterface()))
        music->SelectGroup("Menu");
}

void TMenuSelectLevel::UseFirstGameScreen() const {
    // Reset both on attach and in Initialise, so play always begins on the first game screen.
    if (const std::shared_ptr<TApplication> application = GetGameApplication())
        application->SetGameScreenId(application->GetFirstGameScreenId());
}

void TMenuSelectLevel::OnAttachedToManager(Engine::WidgetManager* manager) {
    TMenuBase::OnAttachedToManager(manager);
    UseFirstGameScreen();
}

void TMenuSelectLevel::SetInactive(bool inactive) {
    TMenuBase::SetInactive(inactive);
    if (!IsInitialised() || inactive) return;
    SelectMenuMusic();
    // A fresh visit forgets the last clicked level, so a level click only selects and a second
    // click starts play.
    mLastClickedLevel = -1;
    Refresh();
}

void TMenuSelectLevel::GetResourceGroups(Engine::ResourceNameList& groups,
                                         Engine::ResourceNameList& atlases) {
    TMenuBase::GetResourceGroups(groups, atlases);
    AddMenuResourceGroups(groups, atlases);
}

void TMenuSelectLevel::Initialise() {
    TMenuBase::Initialise();
    SelectMenuMusic();
    UseFirstGameScreen();
    Refresh();
}

void TMenuSelectLevel::OnKeyDown(int key) {
    const std::shared_ptr<IGameApplication> application = GetApplication();
    const std::shared_ptr<TMenuManager> menus =
        application ? application->GetMenuManager() : nullptr;
    if (menus && menus->IsEscapeEnabled() && key == 27) SwitchToMain();
}

void TMenuSelectLevel::SwitchToMain() {
    const std::shared_ptr<IGameApplication> application = GetApplication();
    if (const std::shared_ptr<TMenuManager> menus =
            application ? application->GetMenuManager() : nullptr)
        menus->SwitchTo(EMenuId::ID_MAIN);
}

void TMenuSelectLevel::Refresh() {
    const std::shared_ptr<TApplication> application = GetGameApplication();
    const bool endless = IsEndless();
    // All stage buttons are disabled and the expert ones hidden; in endless mode the normal ones
    // are hidden too.
    for (int s = 0; s < kStageCount; ++s) {
        ShowControl(ExpertStageButton(s), false);
        const ControlPtr stage = StageButton(s);
        if (endless) ShowControl(stage, false);
        Enable(stage, false);
    }

    const std::shared_ptr<Engine::Clip> arrows = FindRootChild("Arrows");
    if (arrows) {
        // The loop reaches kLevelCount - 1 arrows, one per gap between neighbouring levels; all
        // are hidden first.
        for (int j = 0; j + 1 < kLevelCount; ++j) {
            ShowClip(Child(arrows, ArrowPath(j, false)), false);
            ShowClip(Child(arrows, ArrowPath(j, true)), false);
        }
    }

    const int reached = LevelReached();
    const std::shared_ptr<Engine::Clip> expertSigns = FindRootChild("ExpertLevel");
    // Say kLevelCount is 5 and the profile reached level 2. Levels 0 to 2 are enabled and highest
    // ends at 2. Arrows 0 and 1 show their enabled variant, and arrows 2 and 3 their disabled one.
    int highest = 0;
    for (int k = 0; k < kLevelCount; ++k) {
        const ControlPtr level = LevelButton(k);
        // A level with no button is skipped entirely, including its expert sign and incoming
        // arrow.
        if (!level) continue;
        ShowClip(Child(expertSigns, Engine::FormatShortString("%02d", k)),
                 !endless && IsLevelExpert(k));
        const bool unlocked = k <= reached;
        level->SetEnabled(unlocked);
        if (unlocked && k > highest) highest = k;
        level->Uncheck();
        // Arrow k - 1 leads from level k - 1 to level k.
        if (k >= 1 && arrows) ShowClip(Child(arrows, ArrowPath(k - 1, k - 1 < reached)), true);
    }

    // The highest unlocked level is checked and becomes the current level before the stages are
    // drawn.
    if (const ControlPtr selected = LevelButton(highest)) selected->Check();
    if (application) application->SetCurrentLevel(highest);
    ShowLevelStages();
    SelectStage();
    // Passing 0 plays the paths from level 1 up to the current level; at level 0 nothing moves.
    AnimatePaths(0);
}

bool TMenuSelectLevel::IsLevelExpert(int level) {
    for (int s = 0; s < kStageCount; ++s)
        if (!IsStageExpert(level, s)) return false;
    return true;
}

void TMenuSelectLevel::ResetStageButtons() {
    const bool endless = IsEndless();
    for (int s = 0; s < kStageCount; ++s) {
        ShowControl(ExpertStageButton(s), false);
        if (const ControlPtr stage = StageButton(s)) {
            // Unlike Refresh's first loop, this shows the normal stage buttons again outside
            // endless mode.
            stage->SetVisible(!endless);
            stage->SetEnabled(false);
        }
    }
}

void TMenuSelectLevel::ShowLevelStages() {
    const std::shared_ptr<IGameApplication> application = GetApplication();
    int level = -1;
    for (int k = 0; k < kLevelCount; ++k) {
        const ControlPtr button = LevelButton(k);
        // The last checked button wins; with none checked, the application's current level is
        // used.
        if (button && button->mChecked) level = k;
    }
    if (level < 0) level = application ? application->GetCurrentLevel() : 0;

    const bool endless = IsEndless();
    const int reached = StageReached(level);
    for (int s = 0; s < kStageCount; ++s) {
        ControlPtr button = StageButton(s);
        if (button && !endless) button->SetVisible(true);
        // An expert stage replaces its normal button with the expert one, and the rest of the loop
        // labels and enables that one.
        if (!endless && IsStageExpert(level, s)) {
            ShowControl(button, false);
            button = ExpertStageButton(s);
            ShowControl(button, true);
        }
        if (!button) continue;
        // The label counts stages across levels: level 2, stage 1 with four stages per level reads
        // 2 × 4 + 1 + 1 = 10.
        button->SetText(std::to_wstring(level * kStageCount + s + 1));
        const bool enabled = s <= reached;
        button->SetEnabled(enabled);
        // Disabled buttons keep their check state; enabled ones are cleared before SelectStage
        // checks one.
        if (enabled) button->Uncheck();
    }
}

void TMenuSelectLevel::SelectStage() {
    const std::shared_ptr<TApplication> application = GetGameApplication();
    const int level = application ? application->GetCurrentLevel() : 0;
    const int reached = StageReached(level);
    int selected = 0;
    // The highest enabled stage is selected: with 4 stages and 2 reached, stages 0 to 2 are
    // enabled and stage 2 is chosen. Reaching 4 or more enables all stages and picks the last.
    for (int s = 0; s < kStageCount; ++s) {
        const bool enabled = s <= reached;
        Enable(StageButton(s), enabled);
        if (enabled) selected = s;
    }
    const ControlPtr button =
        IsStageExpert(level, selected) ? ExpertStageButton(selected) : StageButton(selected);
    if (button) button->Check();
    if (application) application->SetCurrentStage(selected);
}

// Moving forward plays the paths from previousLevel + 1 to the current level. Moving back stops
// each path above the current level and rewinds it to frame 0. The same level does nothing.
void TMenuSelectLevel::AnimatePaths(int previousLevel) {
    const std::shared_ptr<Engine::Clip> animation = FindRootChild("PIVOT_Animation.Animation");
    const std::shared_ptr<IGameApplication> application = GetApplication();
    if (!animation || !application) return;
    const int current = application->GetCurrentLevel();
    if (previousLevel == current) return;

    auto pathAnimation = [&animation](int i) -> std::shared_ptr<Engine::TTimeAnimation> {
        const std::string index = std::to_string(i);
        // Path 2 is found at "PIVOT_path_2.path_2"; a path that cannot be found is skipped by both
        // loops.
        return Engine::GetClipContentAs<Engine::TTimeAnimation>(
            Child(animation, "PIVOT_path_" + index + ".path_" + index));
    };

    if (current > previousLevel) {
        int frame = 0;
        bool continuing = false;
        for (int i = 0; i < kLevelCount; ++i) {
            const std::shared_ptr<Engine::TTimeAnimation> path = pathAnimation(i);
            if (!path) continue;
            // A path still drawing hands its frame on, so the later paths
            // continue from where the drawing is.
            if (path->IsPlaying() && path->GetCurrentFrame() != 0) {
                continuing = true;
                // From level 0 the hand-over frame is 1 rather than the drawing path's frame.
                frame = previousLevel == 0 ? 1 : path->GetCurrentFrame();
            }
            if (i == previousLevel + 1) {
                if (continuing) {
                    path->GotoFrame(frame);
                    path->Play();
                } else {
                    path->GotoNextNamedFrame("play");
                    // A path without a "play" frame starts the others at 0.
                    frame = path->GetNamedFrameNumberAt("play", 0);
                    if (frame < 0) frame = 0;
                }
            } else if (i > previousLevel && i <= current) {
                path->GotoFrame(frame);
                path->Play();
            }
        }
        return;
    }
    for (int i = 0; i < kLevelCount; ++i) {
        const std::shared_ptr<Engine::TTimeAnimation> path = pathAnimation(i);
        if (!path || i <= current) continue;
        path->GotoFrame(0);
        path->Stop();
    }
}

void TMenuSelectLevel::OnCheckChanged(const ControlPtr& control) {
    if (!control) return;
    const std::string& name = control->mName;
    const int number = ButtonNumber(name);
    // "Level02Button" is level 2 and "Stage03ExpertButton" is stage 3; numbers outside each count
    // are ignored.
    const bool isLevel = StartsWith(name, "Level") && number >= 0 && number < kLevelCount;
    const bool isStage = StartsWith(name, "Stage") && number >= 0 && number < kStageCount;
    if (!isLevel && !isStage) return;
    const std::shared_ptr<TApplication> application = GetGameApplication();
    if (!application) return;

    // Stage buttons are reset before either branch, so each click redraws them from a known state.
    ResetStageButtons();
    if (isLevel) {
        const int previous = application->GetCurrentLevel();
        application->SetCurrentLevel(number);
        for (int k = 0; k < kLevelCount; ++k) {
            const ControlPtr other = LevelButton(k);
            // Only enabled level buttons are unchecked; disabled ones keep whatever state they
            // had.
            if (k != number && other && other->IsEnabled()) other->Uncheck();
        }
        // Level buttons act as radio buttons: a click never unchecks one.
        if (!control->mChecked) control->Check();
        // In endless mode the stages stay hidden and are not selected.
        if (!IsEndless()) {
            ShowLevelStages();
            SelectStage();
        }
        AnimatePaths(previous);
        // A second click on the same level starts play; Refresh's own checking never sets
        // mLastClickedLevel, so it cannot count as the first click.
        if (mLastClickedLevel == number)
            StartPlay();
        else
            mLastClickedLevel = number;
        return;
    }
    // A stage click sets the stage, redraws the stages, checks the clicked button and starts play
    // at once.
    application->SetCurrentStage(number);
    ShowLevelStages();
    control->Check();
    StartPlay();
}

void TMenuSelectLevel::OnControlClick(const ControlPtr& control) {
    if (!control) return;
    if (control->mName == "PlayButton")
        StartPlay();
    else if (control->mName == "BackButton")
        SwitchToMain();
}

void TMenuSelectLevel::StartPlay() {
    const std::shared_ptr<TApplication> application = GetGameApplication();
    if (!application) return;
    // Stage buttons are hidden in endless play, so only the play button and
    // a second level click get here then.
    if (application->GetEndlessMode()) application->SetCurrentStage(kEndlessStage);
    application->SetGameScreenId(application->GetFirstGameScreenId());
    // The cutscene flag is cleared and the game screen reset to the first before switching to the
    // next screen.
    application->SetCutsceneShown(false);
    if (const std::shared_ptr<TMenuManager> menus = application->GetMenuManager())
        menus->SwitchTo(EMenuId::ID_NEXT);
}
