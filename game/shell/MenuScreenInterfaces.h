#pragma once
// What the shell calls on two screens of the menus before their classes
// exist: the cutscene screen takes its script, and the skip-tutorial dialog
// takes the question it asks. The menus' classes implement these.
#include <functional>
#include <memory>
#include <string>

class TTutorial;

class ICutsceneScreen {
public:
    virtual ~ICutsceneScreen() = default;
    // Mode 1 before a stage, 2 after a finished stage.
    virtual void SetScript(const std::string& sceneFile, int mode) = 0;
};

class ISkipTutorialDialog {
public:
    virtual ~ISkipTutorialDialog() = default;
    virtual void SetTutorial(const std::string& tutorialId,
                             const std::shared_ptr<TTutorial>& tutorial) = 0;
    // The question covers every tutorial.
    virtual void SetAllTutorials(const std::shared_ptr<TTutorial>& tutorial) = 0;
    // Runs when the dialog closes, after the answer is stored.
    virtual void SetCallback(std::function<void()> callback) = 0;
};
