#pragma once
// Asks whether to play a tutorial (or every tutorial, with an empty id).
// "YesButton" stores the answer and runs the opener's action, which starts
// the tutorial; "NoButton" stores the answer and skips a tutorial that
// already shows a step (one not yet started stays unstarted and finds the
// skip flag at its next start). The action runs on "YesButton" only.
#include <functional>
#include <memory>
#include <string>

#include "game/shell/MenuScreenInterfaces.h"
#include "game/shell/TMenuBase.h"

class TTutorial;

class TMenuSkipTutorialDialog : public TMenuBase, public ISkipTutorialDialog {
public:
    void SetTutorial(const std::string& tutorialId,
                     const std::shared_ptr<TTutorial>& tutorial) override;
    void SetAllTutorials(const std::shared_ptr<TTutorial>& tutorial) override;
    void SetCallback(std::function<void()> callback) override { mYesAction = std::move(callback); }

    void OnControlClick(const ControlPtr& control) override;
    void OnKeyDown(int key) override;

private:
    std::function<void()> mYesAction;
    // Empty: the question covers every tutorial.
    std::string mTutorialId;
    std::shared_ptr<TTutorial> mTutorial;
};
