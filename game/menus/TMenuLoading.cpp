/*
 * Shows loading progress on two displays. Each timed tick reads the engine's loading fraction, or
 * 0 when no AppBase instance exists, and passes it to ShowProgress. ShowProgress scales the bar
 * clip that Initialise cached, and scrubs a timeline that it looks up again on every call. The
 * cached clip is only found once Initialise has run, so earlier calls leave it unscaled.
 */
#include "game/menus/TMenuLoading.h"

#include "app/AppBase.h"
#include "foundation/SaturatingCast.h"
#include "game/shell/ClipHelpers.h"
#include "scene/Clip.h"
#include "scene/Scene.h"
#include "scene/TTimeAnimation.h"

std::shared_ptr<TMenuBase> TMenuLoading::Create(
    const std::shared_ptr<IGameApplication>& application, const std::string& screenFile) {
    auto screen = std::make_shared<TMenuLoading>();
    // The recreate function keeps its own copy of the file name, so the rebuilt screen loads the
    // same file.
    screen->Init(screen, application, screenFile,
                 [screenFile](const std::shared_ptr<IGameApplication>& app) {
                     return Create(app, screenFile);
                 });
    return screen;
}

void TMenuLoading::Initialise() {
    TMenuBase::Initialise();
    const std::shared_ptr<Engine::Scene> scene = GetScene();
    const std::shared_ptr<Engine::Clip> root = scene ? scene->GetRootClip() : nullptr;
    mProgressBarClip = root ? root->FindChild("ProgressBar") : nullptr;
}

void TMenuLoading::TickTimed(float seconds) {
    TMenuBase::TickTimed(seconds);
    const Engine::AppBase* application = Engine::AppBase::GetInstance();
    ShowProgress(application ? application->GetLoadingFraction() : 0.0f);
}

void TMenuLoading::ShowProgress(float fraction) {
    if (mProgressBarClip) mProgressBarClip->SetScaleXY(fraction, 1.0f);

    const std::shared_ptr<Engine::Scene> scene = GetScene();
    const std::shared_ptr<Engine::Clip> root = scene ? scene->GetRootClip() : nullptr;
    const std::shared_ptr<Engine::Clip> bar = root ? root->FindChild("Bar.PIVOT_Bar.Bar") : nullptr;
    const std::shared_ptr<Engine::TTimeAnimation> animation = GetPivotParentAnimation(bar);
    if (!animation) return;
    const int32_t begin = animation->GetNamedFrameNumberAt("Begin", 0);
    const int32_t end = animation->GetNamedFrameNumberAt("End", 0);
    // A negative number is taken as a missing named frame, and the timeline then stays where it
    // is.
    if (begin < 0 || end < 0) return;
    // Scrubbed, never played: the sum is truncated towards zero.
    const float frame = static_cast<float>(begin) + fraction * static_cast<float>(end - begin);
    // With Begin 10, End 50 and a fraction of 0.33, the frame is 10 + 0.33 × 40 = 23.2, shown as
    // frame 23.
    animation->GotoFrame(Engine::SaturatingCast<int32_t>(frame));
}
