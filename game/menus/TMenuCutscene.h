#pragma once
// A comic-style cutscene: the children of the script's "Slides" clip are
// its slides, each with its own time animation. The player steps through
// them with buttons and keys; a slide reaching its "finish" frame moves on
// by itself; at the end the screen hands over to the game screen (ID_NEXT).
// Mode 1 plays before a stage, 2 after a finished stage. Main thread only.
#include <cstdint>
#include <memory>
#include <string>

#include "game/shell/MenuScreenInterfaces.h"
#include "game/shell/TMenuBase.h"

namespace Engine {
class Clip;
class TTimeAnimation;
}  // namespace Engine

class TMenuCutscene : public TMenuBase, public ICutsceneScreen {
public:
    // Frames one wind may step at most: a frame number from the file may be
    // any int.
    static constexpr int32_t kMaxStepFrames = 36000;

    // Called after the screen was made and before it is first shown.
    void SetScript(const std::string& sceneFile, int mode) override;

    void GetResourceGroups(Engine::ResourceNameList& groups,
                           Engine::ResourceNameList& atlases) override;
    void Init(const std::weak_ptr<TMenuBase>& self,
              const std::shared_ptr<IGameApplication>& application, const std::string& sceneFile,
              RecreateFunction recreate) override;
    // Loads the script, builds its controls and shows the first slide.
    void Initialise() override;
    void OnControlClick(const ControlPtr& control) override;
    // Space steps on (past the last slide it ends); Escape always ends.
    void OnKeyDown(int key) override;

    // -1 shows no slide.
    void ShowSlide(int index);
    // Back to the game screen; after the last post-stage cutscene with a
    // player, the credits over it.
    void Finish();
    void OnSlideFinished();
    // The clip's own time animation, else the first of its subtree.
    static std::shared_ptr<Engine::TTimeAnimation> FindFirstAnimation(
        const std::shared_ptr<Engine::Clip>& clip);
    // Steps every animation of the tree and stops the sounds under them.
    static void StepClipTree(const std::shared_ptr<Engine::Clip>& clip, int32_t frames);

    int GetCurrentSlide() const { return mCurrentSlide; }
    int GetSlideCount() const { return mSlideCount; }
    int GetMode() const { return mMode; }
    const std::string& GetScriptPath() const { return mScriptPath; }

private:
    std::shared_ptr<Engine::Clip> GetSlides() const;
    std::shared_ptr<Engine::Clip> GetSlide(int index) const;
    void ShowControl(const char* name, bool shown);
    // Winds the current slide's animation to the next frame of the name;
    // false when it is already there or past it.
    bool WindTo(const std::string& frameName, bool stepOwner);

    int mCurrentSlide = -1;
    int mSlideCount = 0;
    std::string mScriptPath;
    int mMode = 0;
};
