/*
 * Builds a step-by-step tutorial from the children of a tutorial clip and shows the steps one at a
 * time over a game screen. Create makes the object and passes it to Load as its own weak self, so
 * that button presses, auto-next timers and the skip dialog can reach it only while it lives. Load
 * hides both tutorial buttons, chooses the clip and keeps the children that match the scene's
 * groups and read as valid steps. NextStep first starts the tutorial through StartOrAsk and then
 * advances it. HideAll ends the current step and runs its stored callback once.
 */
#include "game/shell/TTutorial.h"

#include <boost/lexical_cast.hpp>
#include <iostream>

#include "app/WidgetContainer.h"
#include "game/shell/GameplayLog.h"
#include "game/shell/IGame.h"
#include "game/shell/IGameApplication.h"
#include "game/shell/MenuScreenInterfaces.h"
#include "game/shell/StringToFloat.h"
#include "game/shell/TButtonEx.h"
#include "game/shell/TGameProfile.h"
#include "game/shell/TMenuBase.h"
#include "game/shell/TMenuControl.h"
#include "game/shell/TMenuManager.h"
#include "game/shell/TProfileManager.h"
#include "scene/Clip.h"
#include "scene/Scene.h"
#include "scene/TCommandManager.h"

namespace {

// The name of the first child of the clip's child of that name; false when
// either is missing.
bool ReadSetting(const Engine::Clip& step, const char* name, std::string& value) {
    // Example: the step has a child "AutoNext", and that child's first child is named "2.5", so
    // value becomes "2.5".
    const std::shared_ptr<Engine::Clip> setting = step.FindChild(name);
    if (!setting || setting->GetChildCount() <= 0) return false;
    const std::shared_ptr<Engine::Clip> first = setting->GetChildAt(0);
    if (!first) return false;
    value = first->GetName();
    return true;
}

// Puts the control's widget on top of its siblings.
void RaiseWidget(const std::shared_ptr<TMenuControl>& control) {
    if (!control || !control->mWidget) return;
    if (Engine::WidgetContainer* parent = control->mWidget->GetParent())
        parent->RaiseChild(control->mWidget.get());
}

void SetControlVisible(const std::shared_ptr<TMenuControl>& control, bool visible) {
    if (control) control->SetVisible(visible);
}

}  // namespace

std::shared_ptr<TTutorial> TTutorial::Create(const std::shared_ptr<IGame>& game,
                                             const std::string& id,
                                             const std::shared_ptr<TMenuBase>& screen,
                                             const std::shared_ptr<Engine::Clip>& tutorialClip) {
    // The new pointer is also passed as Load's self, so the weak captures in the callbacks point
    // at this same owner; on a failed load it is dropped and Create returns empty.
    std::shared_ptr<TTutorial> tutorial(new TTutorial());
    if (!tutorial->Load(tutorial, game, id, screen, tutorialClip)) return nullptr;
    return tutorial;
}

TTutorial::~TTutorial() = default;

bool TTutorial::Load(const std::weak_ptr<TTutorial>& self, const std::shared_ptr<IGame>& game,
                     const std::string& id, const std::shared_ptr<TMenuBase>& screen,
                     const std::shared_ptr<Engine::Clip>& tutorialClip) {
    mSelf = self;
    mGame = game;
    // An explicit screen wins over the game's current screen; with neither, the scene is empty and
    // the load fails.
    const std::shared_ptr<TMenuBase> host = screen ? screen : game ? game->GetScreen() : nullptr;
    mScreen = host;
    mId = id;
    const std::shared_ptr<Engine::Scene> scene = host ? host->GetScene() : nullptr;
    if (!scene) return false;
    // The screen builds both buttons shown; they show only with a step, so
    // they are hidden also when this screen has no tutorial to run (no
    // clip, or none for this stage or for endless play).
    mNextButton = host->GetControl("TutorialNextButton");
    mSkipButton = host->GetControl("TutorialSkipButton");
    SetControlVisible(mNextButton, false);
    SetControlVisible(mSkipButton, false);

    mTutorialClip = tutorialClip;
    // The scene root's "Tutorial" child is searched only when the caller gave no clip.
    if (!mTutorialClip && scene->GetRootClip())
        mTutorialClip = scene->GetRootClip()->FindChild("Tutorial");
    if (!mTutorialClip) return false;
    const uint32_t groups = scene->GetGroupMask();
    // A bitwise test: with a scene mask of 0b01 and a clip mask of 0b10 the result is 0, so the
    // load fails.
    if ((groups & mTutorialClip->GetGroupMask()) == 0) return false;

    // The buttons' presses reach the tutorial only while it lives.
    const std::weak_ptr<TTutorial> weak = self;
    // Both buttons are required, and they are already hidden by the time this fails; a button
    // without a widget is accepted but gets no press callback.
    if (!mNextButton) return false;
    if (mNextButton->mWidget)
        mNextButton->mWidget->SetPressCallback([weak] {
            if (const std::shared_ptr<TTutorial> tutorial = weak.lock()) tutorial->OnNextPressed();
        });
    if (!mSkipButton) return false;
    if (mSkipButton->mWidget)
        mSkipButton->mWidget->SetPressCallback([weak] {
            if (const std::shared_ptr<TTutorial> tutorial = weak.lock()) tutorial->DoSkip();
        });

    mSteps.clear();
    for (const std::shared_ptr<Engine::Clip>& child : mTutorialClip->GetChildren()) {
        // Each step passes the same group test as the tutorial clip, so one clip can hold steps
        // for several groups.
        if (!child || (child->GetGroupMask() & groups) == 0) continue;
        std::shared_ptr<TStep> step = ReadStep(child);
        if (!step) continue;
        // Only accepted steps are hidden until their turn; rejected children keep their
        // visibility.
        child->Show(false);
        mSteps.push_back(std::move(step));
    }
    if (mSteps.empty()) return false;
    // Starting at -1 makes the first NextStep go through StartOrAsk.
    mCurrentIndex = -1;
    return true;
}

std::shared_ptr<TTutorial::TStep> TTutorial::ReadStep(
    const std::shared_ptr<Engine::Clip>& clip) const {
    auto step = std::make_shared<TStep>();
    step->mName = clip->GetName();
    step->mClip = clip;
    // The step keeps the "Next" clip itself, not its first child's name, because PlaceNextButton
    // reads its world position.
    step->mNext = clip->FindChild("Next");
    std::string delay;
    if (ReadSetting(*clip, "AutoNext", delay)) {
        try {
            // Example: a first child named "2.5" gives a timer of 2.5 seconds.
            step->mAutoNext = StringToFloat(delay);
        } catch (const boost::bad_lexical_cast&) {
            // One bad value costs only this step's timer.
            std::cerr << "Tutorial step \"" << step->mName << "\": AutoNext \"" << delay
                      << "\" is not a number; the step has no timer\n";
            step->mAutoNext = -1.0f;
        }
    }
    ReadSetting(*clip, "Action", step->mAction);
    // The negated test also rejects NaN. A step is kept when it has an action, a non-negative
    // timer or a "Next" clip; a timer of 0 keeps the step, but StartAutoNext arms no timer for it.
    if (step->mAction.empty() && !(step->mAutoNext >= 0.0f) && !step->mNext) return nullptr;
    return step;
}

bool TTutorial::HasCurrentStep() const {
    return mCurrentIndex >= 0 && mCurrentIndex < static_cast<int32_t>(mSteps.size());
}

bool TTutorial::IsCurrentStepHidden() const {
    if (!HasCurrentStep()) return false;
    const std::shared_ptr<Engine::Clip>& clip = mSteps[mCurrentIndex]->mClip;
    // A missing or invisible clip counts as hidden, so after HideAll the index still names a step
    // while presses and actions are ignored.
    return !clip || !clip->IsVisible();
}

std::string TTutorial::GetActiveStepAction() const {
    if (!HasCurrentStep() || IsCurrentStepHidden()) return std::string();
    return mSteps[mCurrentIndex]->mAction;
}

void TTutorial::NextStep(Callback stepFinished) {
    if (mCurrentIndex >= 0) {
        // Past the end it stays at the step count.
        if (mCurrentIndex < static_cast<int32_t>(mSteps.size())) ++mCurrentIndex;
    } else {
        // When StartOrAsk returns false, either the dialog is open and the index stays -1, or the
        // tutorial was skipped and the index is the step count.
        if (!StartOrAsk(stepFinished)) return;
        mCurrentIndex = 0;
    }
    // A callback from the previous step that HideAll has not run is dropped here, not run.
    mStepFinished = nullptr;

    // Past the end there is no step: the next button and the skip button are hidden and no timer
    // is armed.
    const std::shared_ptr<TStep> step = HasCurrentStep() ? mSteps[mCurrentIndex] : nullptr;
    if (step && step->mClip) step->mClip->Show(true);
    PlaceNextButton(step);
    StartAutoNext(step);
    RaiseWidget(mSkipButton);
    SetControlVisible(mSkipButton, step != nullptr);
    mStepFinished = std::move(stepFinished);
}

bool TTutorial::StartOrAsk(const Callback& stepFinished) {
    const std::shared_ptr<TMenuBase> screen = mScreen.lock();
    const std::shared_ptr<IGameApplication> application =
        screen ? screen->GetApplication() : nullptr;
    const std::shared_ptr<TProfileManager> profiles =
        application ? application->GetProfileManager() : nullptr;
    const std::shared_ptr<TGameProfile> profile =
        profiles ? std::dynamic_pointer_cast<TGameProfile>(profiles->GetCurrentProfile()) : nullptr;
    // Without a profile, the tutorial starts without asking the player.
    if (!profile) return true;

    // An empty id stands for all tutorials: only the global skipped and asked flags are checked.
    const bool all = mId.empty();
    const bool skipped =
        profile->GetAllTutorialsSkipped() || (!all && profile->GetTutorialSkipped(mId));
    const bool asked = all ? profile->GetAllTutorialsAsked() : profile->GetTutorialAsked(mId);
    const std::shared_ptr<TMenuManager> menus = application->GetMenuManager();
    // Without a menu manager no dialog can be shown, so an unasked tutorial falls through to the
    // skipped test.
    if (!asked && !skipped && menus) {
        // The dialog stores the answer, then calls back on "Yes" only; after
        // "No" the next start finds the tutorials skipped.
        const std::weak_ptr<TTutorial> weak = mSelf;
        const std::string id = mId;
        menus->ShowDialog(EMenuId::ID_SKIP_TUTORIAL_DIALOG,
                          [weak, id, stepFinished](const std::shared_ptr<TMenuBase>& created) {
                              auto* dialog = dynamic_cast<ISkipTutorialDialog*>(created.get());
                              const std::shared_ptr<TTutorial> self = weak.lock();
                              if (dialog == nullptr || !self) return;
                              if (id.empty())
                                  dialog->SetAllTutorials(self);
                              else
                                  dialog->SetTutorial(id, self);
                              // With the index still -1, the "Yes" callback runs NextStep again,
                              // which goes through StartOrAsk once more.
                              dialog->SetCallback([weak, stepFinished] {
                                  if (const std::shared_ptr<TTutorial> tutorial = weak.lock())
                                      tutorial->NextStep(stepFinished);
                              });
                          });
        // NextStep stops here, so the index stays -1 while the dialog is open.
        return false;
    }
    if (skipped) {
        // Skip sets the index to the step count, so later NextStep calls take the advance branch
        // and show nothing.
        Skip();
        return false;
    }
    return true;
}

void TTutorial::PlaceNextButton(const std::shared_ptr<TStep>& step) {
    if (!mNextButton) return;
    const std::shared_ptr<Engine::Clip> buttonClip = mNextButton->GetClip();
    if (!step || !step->mNext || !buttonClip) {
        mNextButton->SetVisible(false);
        return;
    }
    mNextButton->SetVisible(true);
    // The button is moved to the world position of the step's "Next" clip and then raised above
    // its siblings.
    buttonClip->SetWorldPositionV(step->mNext->GetWorldPositionV());
    RaiseWidget(mNextButton);
}

void TTutorial::StartAutoNext(const std::shared_ptr<TStep>& step) {
    // Rejects no timer (-1), zero, negative values and NaN.
    if (!step || !(step->mAutoNext > 0.0f)) return;
    const std::shared_ptr<IGame> game = mGame.lock();
    const std::shared_ptr<Engine::TCommandManager> commands =
        game ? game->GetCommandManager() : nullptr;
    if (!commands) return;
    // A timer outlived by its step, or by the tutorial, does nothing.
    const std::weak_ptr<TTutorial> weak = mSelf;
    // The captured index goes stale once the player advances or skips, so an old timer finds a
    // different current index and does nothing.
    const int32_t index = mCurrentIndex;
    commands->AddCommand(
        [weak, index] {
            const std::shared_ptr<TTutorial> tutorial = weak.lock();
            if (tutorial && tutorial->mCurrentIndex == index) tutorial->HideAndAdvance(nullptr);
        },
        0.0f, step->mAutoNext);
}

void TTutorial::HideAll() {
    for (const std::shared_ptr<TStep>& step : mSteps)
        if (step->mClip) step->mClip->Show(false);
    SetControlVisible(mNextButton, false);
    SetControlVisible(mSkipButton, false);
    // The callback is moved out and cleared before it runs, so a callback that calls HideAll or
    // NextStep cannot run it a second time. A moved-from std::function is left in an unspecified
    // state, which is why it is also set to null explicitly.
    Callback finished = std::move(mStepFinished);
    mStepFinished = nullptr;
    if (finished) finished();
}

void TTutorial::HideAndAdvance(Callback stepFinished) {
    // The order matters: HideAll runs the old step's callback before NextStep stores the new one.
    HideAll();
    NextStep(std::move(stepFinished));
}

void TTutorial::OnNextPressed() {
    // Presses with no current step, or while the step is hidden, are ignored.
    if (HasCurrentStep() && !IsCurrentStepHidden()) HideAndAdvance(nullptr);
}

void TTutorial::Skip() {
    // The callback runs only when a step is showing. The index is then set to the step count from
    // any state, including -1.
    if (HasCurrentStep() && !IsCurrentStepHidden()) HideAll();
    mCurrentIndex = static_cast<int32_t>(mSteps.size());
    WriteGameplayLog("\tTUTORIAL SKIPPED!");
}

void TTutorial::DoSkip() {
    Skip();
}
