#pragma once
// The start-up slide show before the main menu. Each slide of the screen
// file's "SlideNN" variables fades in from black, holds and fades out; Space
// or "SkipButton" ends a skippable slide early. After the last slide the
// screen asks for the main menu on every update until it is switched away.
// Main thread only.
#include <memory>
#include <string>
#include <vector>

#include "foundation/Color.h"
#include "game/shell/TMenuBase.h"

namespace Engine {
class Clip;
class Image;
}  // namespace Engine

class TMenuIntro : public TMenuBase {
public:
    struct TSlide {
        float in = 0.0f;
        float out = 0.0f;
        float hold = 1.0f;
        std::shared_ptr<Engine::Clip> clip;
        bool skippable = true;
        // Empty for a silent slide without image.
        std::shared_ptr<Engine::Image> image;
        Engine::Color background{0, 0, 0, 255};
    };
    using SlidePtr = std::shared_ptr<TSlide>;

    // The registry's factory.
    static std::shared_ptr<TMenuBase> Create(const std::shared_ptr<IGameApplication>& application,
                                             const std::string& screenFile);

    void TickTimed(float seconds) override;
    void Render(Engine::Graphics& g) override;
    // The intro asks for no resource group.
    void GetResourceGroups(Engine::ResourceNameList& /*groups*/,
                           Engine::ResourceNameList& /*atlases*/) override {}
    void Initialise() override;
    void OnControlClick(const ControlPtr& control) override;
    void OnKeyDown(int key) override;

    // Empty once the show is over.
    SlidePtr GetCurrentSlide() const;
    // Ends the current slide unless it may not be skipped yet.
    void NextSlide();
    // 1 shows the slide, 0 covers it in black.
    void SetFade(float x);
    void SetBackgroundColor(const Engine::Color& color);
    void GoToMainMenu();

    const std::vector<SlidePtr>& GetSlides() const { return mSlides; }
    float GetSlideTime() const { return mSlideTime; }

private:
    // The slide of a "SlideNN" variable; empty when it is dropped.
    SlidePtr MakeSlide(const Engine::sVar& variable);

    ControlPtr mSkipControl;
    std::vector<SlidePtr> mSlides;
    std::shared_ptr<Engine::Clip> mBackgroundClip;
    std::shared_ptr<Engine::Clip> mFaderClip;
    int mCurrentSlide = 0;
    float mSlideTime = 0.0f;
};
