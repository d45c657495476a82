/*
 * Wraps a progress clip: the fill is the "Progress.Bar" child scaled on x, and the "Icon" child is
 * an animation to restart or pause. Create returns an empty pointer when either child is missing,
 * so the other methods use both without checks.
 */
#include "game/world/TCuravelProgressBar.h"

#include "foundation/Conversions.h"
#include "game/shell/ClipHelpers.h"
#include "scene/Clip.h"

std::shared_ptr<TCuravelProgressBar> TCuravelProgressBar::Create(
    const std::shared_ptr<IGame>& owner, const ClipPtr& clip) {
    auto bar = std::make_shared<TCuravelProgressBar>();
    if (!bar->Init(bar, owner, clip)) return nullptr;
    return bar;
}

TCuravelProgressBar::~TCuravelProgressBar() = default;

void TCuravelProgressBar::SetVisible(bool visible) {
    mClip->Show(visible);
}

bool TCuravelProgressBar::IsVisible() const {
    return mClip->IsVisible();
}

void TCuravelProgressBar::SetProgress(float progress) {
    // Clamped before scaling: 1.4 fills to 1.0 and -0.2 to 0.
    mBar->SetScaleXY(Engine::ClampFloat(progress, 0.0f, 1.0f), 1.0f);
}

float TCuravelProgressBar::GetProgress() const {
    // Reads the scale back, so it returns the clamped value.
    return mBar->GetScale().x;
}

void TCuravelProgressBar::RestartIcon() {
    RestartClipAnimation(mIcon);
}

void TCuravelProgressBar::PauseIcon() {
    PauseClipAnimation(mIcon);
}

bool TCuravelProgressBar::Init(const std::shared_ptr<TCuravelProgressBar>& self,
                               const std::shared_ptr<IGame>& owner, const ClipPtr& clip) {
    mSelf = self;
    mOwner = owner;
    mClip = clip;
    if (!clip) return false;
    mBar = clip->FindChild("Progress.Bar");
    if (!mBar) return false;
    mIcon = clip->FindChild("Icon");
    if (!mIcon) return false;
    // A fresh bar starts empty with its icon animation restarted.
    RestartIcon();
    SetProgress(0.0f);
    return true;
}
