#pragma once
// A sequence of instruction panels over a game screen. The "Tutorial" clip
// under the scene root holds one child per step; a step's optional children
// "Next", "AutoNext" and "Action" carry, through their first child's name,
// where the next button goes, after how many seconds the step moves on by
// itself, and the action the player has to perform. The first start asks
// the player, through the skip-tutorial dialog, whether to play it.
//
// Current index: -1 not started (also while the dialog is open), 0 .. count-1
// showing that step, count or more finished (after the last step or a skip).
// Button presses and auto-next timers hold the tutorial weakly: a timer does
// nothing once the tutorial has gone or another step is current.
// Main thread only.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Engine {
class Clip;
}

class IGame;
class TMenuBase;
class TMenuControl;

class TTutorial {
public:
    using Callback = std::function<void()>;

    struct TStep {
        std::string mName;
        // Empty when none.
        std::string mAction;
        std::shared_ptr<Engine::Clip> mClip;
        // Where the next button goes; empty when the step shows none.
        std::shared_ptr<Engine::Clip> mNext;
        // Seconds; -1 when the step has none.
        float mAutoNext = -1.0f;
    };

    // Empty when loading fails. Without a screen the game's screen is used,
    // without a clip the scene root's "Tutorial" child.
    static std::shared_ptr<TTutorial> Create(const std::shared_ptr<IGame>& game,
                                             const std::string& id,
                                             const std::shared_ptr<TMenuBase>& screen,
                                             const std::shared_ptr<Engine::Clip>& tutorialClip);

    virtual ~TTutorial();
    virtual bool Load(const std::weak_ptr<TTutorial>& self, const std::shared_ptr<IGame>& game,
                      const std::string& id, const std::shared_ptr<TMenuBase>& screen,
                      const std::shared_ptr<Engine::Clip>& tutorialClip);

    bool HasCurrentStep() const;
    bool IsCurrentStepHidden() const;
    // The current step's action text; empty when it is hidden or there is
    // no current step.
    std::string GetActiveStepAction() const;
    // Starts the tutorial or moves to the next step; the callback runs once
    // when that step is hidden.
    void NextStep(Callback stepFinished);
    // Hides every step and both buttons, then runs the step-finished
    // callback, if any, once.
    void HideAll();
    void HideAndAdvance(Callback stepFinished);
    void OnNextPressed();
    // Finishes the tutorial from any state and notes it in the gameplay log.
    void Skip();
    void DoSkip();

    int32_t GetCurrentIndex() const { return mCurrentIndex; }
    const std::vector<std::shared_ptr<TStep>>& GetSteps() const { return mSteps; }
    const std::string& GetId() const { return mId; }

private:
    // Asks or skips on the first start; false when NextStep must stop here.
    bool StartOrAsk(const Callback& stepFinished);
    void PlaceNextButton(const std::shared_ptr<TStep>& step);
    void StartAutoNext(const std::shared_ptr<TStep>& step);
    std::shared_ptr<TStep> ReadStep(const std::shared_ptr<Engine::Clip>& clip) const;

    std::weak_ptr<TTutorial> mSelf;
    std::weak_ptr<IGame> mGame;
    std::weak_ptr<TMenuBase> mScreen;
    std::shared_ptr<Engine::Clip> mTutorialClip;
    std::string mId;
    std::vector<std::shared_ptr<TStep>> mSteps;
    int32_t mCurrentIndex = -1;
    std::shared_ptr<TMenuControl> mSkipButton;
    std::shared_ptr<TMenuControl> mNextButton;
    Callback mStepFinished;
};
