#pragma once
// A small animated tree for the timeline tests:
//   _root
//     anim              (content: the animation, its owner)
//       PIVOT_Door
//         Door          (a spy: logs the frame of every position it is given)
// and short ways to write keyframes and named frames.
#include <memory>
#include <string>
#include <vector>

#include "scene/Clip.h"
#include "scene/TTimeAnimation.h"

namespace Engine::Testing {

// A timeline target that logs the animation's frame whenever it is placed.
class SpyClip : public Clip {
public:
    SpyClip(const std::string& name, std::vector<int32_t>* log) : Clip(name, {}), mLog(log) {}
    void SetPositionV(const Vector2& position) override {
        if (mLog != nullptr && mAnimation != nullptr)
            mLog->push_back(mAnimation->GetCurrentFrame());
        Clip::SetPositionV(position);
    }
    const TTimeAnimation* mAnimation = nullptr;

private:
    std::vector<int32_t>* mLog;
};

inline TKeyframeAttributes KeyAt(int32_t time) {
    TKeyframeAttributes key;
    key.mTime = time;
    return key;
}

inline TKeyframeAttributes MoveKey(int32_t time, float x, int32_t interpolation = 0) {
    TKeyframeAttributes key = KeyAt(time);
    key.mPosition = Vector2(x, 0.0f);
    key.mInterpolation = interpolation;
    return key;
}

inline TTimeline MakeTimeline(const std::string& id, std::vector<TKeyframeAttributes> keys) {
    TTimeline timeline;
    timeline.mId = id;
    timeline.mKeyframes = std::move(keys);
    return timeline;
}

inline TNamedFrame NamedFrame(const std::string& name, int32_t time,
                              const std::string& command = "", const std::string& params = "",
                              int32_t delay = 0, bool randomDelay = false) {
    TNamedFrame frame;
    frame.mName = name;
    frame.mTime = time;
    frame.SetCommand(command);
    frame.mCommandParams = params;
    frame.mDelay = delay;
    frame.mHasDelay = delay > 0;
    frame.mRandomDelay = randomDelay;
    return frame;
}

// `name` with an animation whose owner it is, below `parent`.
inline std::shared_ptr<TTimeAnimation> AddAnimatedClip(const std::shared_ptr<Clip>& parent,
                                                       const std::string& name) {
    auto clip = Clip::CreateNamed(name);
    auto animation = std::make_shared<TTimeAnimation>();
    animation->SetOwner(clip);
    clip->SetContentFrom(animation);
    parent->AddChild(clip);
    return animation;
}

struct AnimatedDoor {
    AnimatedDoor() {
        animation = AddAnimatedClip(root, "anim");
        owner = animation->GetOwnerClip();
        owner->AddChild(pivot);
        door->mAnimation = animation.get();
        pivot->AddChild(door);
    }

    std::shared_ptr<Clip> root = Clip::CreateNamed("_root");
    std::shared_ptr<TTimeAnimation> animation;
    std::shared_ptr<Clip> owner;
    std::shared_ptr<Clip> pivot = Clip::CreateNamed("PIVOT_Door");
    std::vector<int32_t> placed;  // frames at which the door was placed
    std::shared_ptr<SpyClip> door = std::make_shared<SpyClip>("Door", &placed);
};

}  // namespace Engine::Testing
