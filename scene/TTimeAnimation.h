#pragma once
// The clip content that plays authored animations. It advances in fixed
// steps of 1/60 s; each step applies its timelines to the clips under its
// owner (the animation clip) and runs the commands of its named frames,
// which is how animations loop, pause, branch and stop.
//
//   step while playing   apply frame -> named frames -> frame + 1
//   step while stopped   named frames -> frame + 1 only if one set playing
//
// A timeline with Id X drives the child X of the owner's child "PIVOT_X":
// scale, rotation, opacity and visibility go to the pivot clip, so that they
// act about the pivot point, and the target is shifted inside it.
//
// Jumps may chain (a goto runs the command and handler of the frame it
// reaches). Within one chain a named frame runs once: a jump back to a frame
// that already ran ends the chain at that frame's time.
//
// The owner is held weakly; without it nothing is applied, played or
// stopped. Errors are never reported: a missing piece makes its step do
// nothing. Main thread only.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "scene/TClipContent.h"
#include "scene/TKeyframeAttributes.h"
#include "scene/TNamedFrame.h"
#include "scene/TTimeline.h"

namespace Engine {

class Clip;

class TTimeAnimation : public TUpdatable {
public:
    using Handler = std::function<void()>;

    TTimeAnimation() = default;
    // Copies every field, the owner link too: the copy animates the same
    // clip as its source. Timelines are shared; they never change.
    TTimeAnimation(const TTimeAnimation&) = default;
    TTimeAnimation& operator=(const TTimeAnimation&) = default;

    std::unique_ptr<TClipContent> Clone() const override;
    // The step clock: at most 61 steps a call; time beyond them is dropped.
    void Update(float dt) override;

    void SetOwner(const std::shared_ptr<Clip>& owner);
    std::shared_ptr<Clip> GetOwnerClip() const;
    // Points the animation at `copy` when `source` is its owner: a deep copy
    // of an animated clip animates the copy.
    void RetargetOwner(const Clip* source, const std::shared_ptr<Clip>& copy);

    bool IsPlaying() const { return mPlaying; }
    int32_t GetCurrentFrame() const { return mCurrentFrame; }

    // Each first needs the owner, then passes itself on to the animations
    // of the children of the owner's "PIVOT_" children.
    void Play();
    void Stop();
    // Frame 0 and playing; the accumulated time stays.
    void Restart();

    // Applies the frame fully; named frames do not run.
    void GotoFrame(int32_t frame);
    // `count` steps without time, each applying exact keyframes only.
    void StepFrames(int32_t count);

    void AddTimeline(TTimeline timeline);
    // Jumps to the frame at once when it bears the jump-to name.
    void AddNamedFrame(TNamedFrame frame);
    void SetJumpToName(const std::string& name) { mJumpToName = name; }
    const std::string& GetJumpToName() const { return mJumpToName; }

    bool HasNamedFrame(const std::string& name) const;
    // How many named frames bear the name; -1 when none.
    int32_t GetNamedFrameNumber(const std::string& name) const;
    // The Time of the index-th frame of the name; -1 when there is none.
    int32_t GetNamedFrameNumberAt(const std::string& name, int32_t index) const;
    // Runs the frame's command (and whatever it leads to), then applies
    // the frame the jumps end on.
    void GotoNamedFrame(const std::string& name, int32_t index);
    // The first frame of the name after the current frame (or the first of
    // all); the index gone to, -1 when the name is absent.
    int32_t GotoNextNamedFrame(const std::string& name);
    // The index GotoNextNamedFrame would go to, without going there.
    int32_t NextNamedFrameIndex(const std::string& name) const;
    // False, dropping the callback, when no frame bears the name; an empty
    // callback removes the name's handler. Handlers are called from a copy,
    // so one may remove or replace itself.
    bool AddNamedFrameHandler(const std::string& name, Handler handler);

    // Appends the keyframe's appliers in their fixed order.
    static void BuildKeyframeAppliers(TKeyframeAttributes& keyframe);

    const std::vector<std::shared_ptr<const TTimeline>>& GetTimelines() const { return mTimelines; }
    const std::map<std::string, std::vector<TNamedFrame>>& GetNamedFrames() const {
        return mNamedFrames;
    }

private:
    // The four keyframes around the frame and the clips they act on.
    struct ApplyContext;
    // The frames that ran in the current chain of jumps; a copy starts
    // without a chain.
    struct Chain {
        Chain() = default;
        Chain(const Chain&) {}
        Chain& operator=(const Chain&) { return *this; }
        bool Contains(const std::string& name, int32_t index) const;

        std::vector<std::pair<std::string, int32_t>> mRan;
        int32_t mDepth = 0;
    };

    void Step(bool exactOnly);
    void AdvanceFrame();
    void ApplyFrame(bool exactOnly);
    void ProcessNamedFrames();
    void RunNamedFrame(const std::string& name, int32_t index);
    template <class Operation>
    void ForEachPivotAnimation(Clip& owner, Operation operation);

    void ApplyPosition(ApplyContext& context);
    void ApplyRotation(ApplyContext& context);
    void ApplyScale(ApplyContext& context);
    void ApplyImagePath(ApplyContext& context);
    void ApplyOpacity(ApplyContext& context);
    void ApplyText(ApplyContext& context);
    void ApplyTextColor(ApplyContext& context);
    void ApplySound(ApplyContext& context);
    void ApplyShow(ApplyContext& context);

    std::weak_ptr<Clip> mOwner;
    std::string mJumpToName;
    std::map<std::string, std::vector<TNamedFrame>> mNamedFrames;
    std::map<std::string, Handler> mHandlers;
    std::vector<std::shared_ptr<const TTimeline>> mTimelines;
    // "PIVOT_" + Id of each timeline.
    std::vector<std::string> mPivotNames;
    bool mPlaying = true;
    int32_t mCurrentFrame = 0;
    // Seconds not yet turned into steps.
    float mAccumulator = 0.0f;
    Chain mChain;
};

}  // namespace Engine
