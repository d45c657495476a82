/*
 * Drives the wheelchair's look. Init requires the clip's "Left" and "Right" children, SetDirection
 * chooses which side shows and whether its wheel strip animates, and GetPatientPosition reads
 * where a carried patient sits from whichever side is visible.
 */
#include "game/world/TCuravelWheelchair.h"

#include "scene/Clip.h"
#include "scene/TImageExRenderable.h"

std::shared_ptr<TCuravelWheelchair> TCuravelWheelchair::Create(const std::weak_ptr<IGame>& owner,
                                                               const ClipPtr& clip) {
    auto wheelchair = std::make_shared<TCuravelWheelchair>();
    if (!wheelchair->Init(wheelchair, owner, clip)) return nullptr;
    return wheelchair;
}

TCuravelWheelchair::~TCuravelWheelchair() = default;

bool TCuravelWheelchair::Init(const std::weak_ptr<TCuravelWheelchair>& self,
                              const std::weak_ptr<IGame>& owner, const ClipPtr& clip) {
    mSelf = self;
    mOwner = owner;
    mClip = clip;
    mDirection = 0;
    // mDirection is set before the clip test, so even a failed Init leaves it at 0.
    if (!clip) return false;
    mLeft = clip->FindChild("Left");
    mRight = clip->FindChild("Right");
    return mLeft && mRight;
}

void TCuravelWheelchair::SetDirection(int32_t direction) {
    mDirection = direction;
    // Without both sides the direction is only recorded.
    if (!mLeft || !mRight) return;
    switch (direction) {
        case 0:
            mLeft->Show(false);
            mRight->Show(false);
            break;
        case 1:
        case 2:
        case 3:
        case 4: {
            // Directions 1 and 3 show the left side and 2 and 4 the right; 3 and 4 also run the
            // wheels, while 1 and 2 pause them.
            const bool left = direction == 1 || direction == 3;
            mLeft->Show(left);
            mRight->Show(!left);
            SetWheelsRunning(direction >= 3);
            break;
        }
        default:
            break;
    }
}

void TCuravelWheelchair::SetWheelsRunning(bool running) const {
    for (const ClipPtr& side : {mLeft, mRight}) {
        // Only the first child of each side is treated as the wheel strip. A side without
        // children, or whose first child is not an image strip, is skipped.
        if (side->GetChildCount() == 0) continue;
        const auto strip =
            Engine::GetClipContentAs<Engine::TImageExRenderable>(side->GetChildAt(0));
        if (!strip) continue;
        if (running)
            strip->Resume();
        else
            strip->Pause();
    }
}

Engine::Vector2 TCuravelWheelchair::GetPatientPosition() const {
    ClipPtr side = mClip;
    if (mLeft && mLeft->IsVisible())
        side = mLeft;
    else if (mRight && mRight->IsVisible())
        side = mRight;
    if (!side) return Engine::Vector2();
    const ClipPtr patient = side->FindChild("Patient");
    // Falls back to the side's own position when it has no "Patient" child.
    return (patient ? patient : side)->GetWorldPositionV();
}
