/*
 * Drives an animation from a fixed-step clock: Update turns accumulated seconds into 1/60 s steps,
 * and each step applies timelines, runs a due named frame and advances the frame. Named frames
 * carry play, stop and jump commands and optional handlers. A jump runs the reached frame's
 * command and handler in turn, and the Chain record kept across nested RunNamedFrame calls stops a
 * chain from revisiting a frame. Play, Stop and Restart need the owner clip and pass on to
 * animations under its PIVOT_ children. Timelines get their applier lists when added.
 */
#include "scene/TTimeAnimation.h"

#include <algorithm>
#include <limits>

#include "foundation/CRandom.h"
#include "scene/Clip.h"

namespace Engine {

namespace {

// The float nearest 1/60: 0.016666668.
constexpr float kStepLength = 1.0f / 60.0f;
// A cap on catch-up: a 2.5 s stall makes 149 steps due; 61 run and the rest are dropped.
constexpr int32_t kMaxStepsPerCall = 61;
const char kPivotPrefix[] = "PIVOT_";

bool IsPivotName(const std::string& name) {
    // Compares the first six characters (the array size less its terminator), so a name shorter
    // than the prefix never matches.
    return name.compare(0, sizeof kPivotPrefix - 1, kPivotPrefix) == 0;
}

}  // namespace

bool TTimeAnimation::Chain::Contains(const std::string& name, int32_t index) const {
    for (const auto& ran : mRan)
        if (ran.second == index && ran.first == name) return true;
    return false;
}

std::unique_ptr<TClipContent> TTimeAnimation::Clone() const {
    return std::make_unique<TTimeAnimation>(*this);
}

void TTimeAnimation::Update(float dt) {
    mAccumulator += dt;
    // Divided in double: 0.05 s is then just under 3 steps, not 3.
    const double quotient = static_cast<double>(mAccumulator) / kStepLength;
    // NaN and values beyond int range cannot be truncated to a step count:
    // such a time is a stall whose time is dropped.
    const bool countable = quotient > -2147483648.0 && quotient < 2147483648.0;
    const int32_t steps =
        countable ? static_cast<int32_t>(quotient) : (quotient > 0.0 ? kMaxStepsPerCall : 0);
    // Only the last step due applies keyframes between their times; earlier catch-up steps apply
    // only keyframes landing exactly on their frame. When more than 61 are due, even the 61st step
    // is exact-only.
    for (int32_t i = 1; i <= steps && i <= kMaxStepsPerCall; ++i) Step(i != steps);
    // Every step due is taken off, also those beyond the limit.
    if (countable)
        mAccumulator -= static_cast<float>(steps) * kStepLength;
    else
        mAccumulator = 0.0f;
}

void TTimeAnimation::Step(bool exactOnly) {
    if (mPlaying) {
        ApplyFrame(exactOnly);
        ProcessNamedFrames();
        AdvanceFrame();
    } else {
        // Delays still count down while stopped, so an expired delay can jump and resume a stopped
        // animation.
        ProcessNamedFrames();
        if (mPlaying) AdvanceFrame();
    }
}

void TTimeAnimation::AdvanceFrame() {
    // A frame number taken from a file may be the largest int.
    if (mCurrentFrame < std::numeric_limits<int32_t>::max()) ++mCurrentFrame;
}

void TTimeAnimation::StepFrames(int32_t count) {
    for (int32_t i = 0; i < count; ++i) Step(true);
}

void TTimeAnimation::GotoFrame(int32_t frame) {
    // Taken as given: a frame before a timeline's first keyframe or past its last leaves that
    // timeline's clips alone.
    mCurrentFrame = frame;
    ApplyFrame(false);
}

void TTimeAnimation::SetOwner(const std::shared_ptr<Clip>& owner) {
    mOwner = owner;
}

std::shared_ptr<Clip> TTimeAnimation::GetOwnerClip() const {
    return mOwner.lock();
}

void TTimeAnimation::RetargetOwner(const Clip* source, const std::shared_ptr<Clip>& copy) {
    // The null check matters when the owner has expired: lock() then gives null, which a null
    // source would match.
    if (source != nullptr && mOwner.lock().get() == source) mOwner = copy;
}

template <class Operation>
void TTimeAnimation::ForEachPivotAnimation(Clip& owner, Operation operation) {
    // Counts are read before every step: an operation may change the tree.
    for (int32_t i = 0; i < owner.GetChildCount(); ++i) {
        const std::shared_ptr<Clip> pivot = owner.GetChildAt(i);
        // Null children and children without the prefix are skipped; only the direct children of a
        // pivot are reached, and each passes the call on through its own owner.
        if (!pivot || !IsPivotName(pivot->GetName())) continue;
        for (int32_t j = 0; j < pivot->GetChildCount(); ++j) {
            const std::shared_ptr<Clip> child = pivot->GetChildAt(j);
            if (auto animation = GetClipContentAs<TTimeAnimation>(child)) operation(*animation);
        }
    }
}

void TTimeAnimation::Play() {
    const std::shared_ptr<Clip> owner = GetOwnerClip();
    if (!owner) return;
    mPlaying = true;
    ForEachPivotAnimation(*owner, [](TTimeAnimation& animation) { animation.Play(); });
}

void TTimeAnimation::Stop() {
    const std::shared_ptr<Clip> owner = GetOwnerClip();
    if (!owner) return;
    mPlaying = false;
    ForEachPivotAnimation(*owner, [](TTimeAnimation& animation) { animation.Stop(); });
}

void TTimeAnimation::Restart() {
    const std::shared_ptr<Clip> owner = GetOwnerClip();
    if (!owner) return;
    mCurrentFrame = 0;
    mPlaying = true;
    ForEachPivotAnimation(*owner, [](TTimeAnimation& animation) { animation.Restart(); });
}

void TTimeAnimation::BuildKeyframeAppliers(TKeyframeAttributes& keyframe) {
    auto add = [&keyframe](bool present, EKeyframeApplier::TYPE applier) {
        if (present) keyframe.mAppliers.push_back(applier);
    };
    // Position also serves a pivot-only keyframe, and Sound serves any of volume, file or state,
    // since ApplyPosition and ApplySound read all of these.
    add(keyframe.mPosition || keyframe.mPivot, EKeyframeApplier::Position);
    add(keyframe.mRotation.has_value(), EKeyframeApplier::Rotation);
    add(keyframe.mScale.has_value(), EKeyframeApplier::Scale);
    add(keyframe.mImagePath.has_value(), EKeyframeApplier::ImagePath);
    add(keyframe.mOpacity.has_value(), EKeyframeApplier::Opacity);
    add(keyframe.mText.has_value(), EKeyframeApplier::Text);
    add(keyframe.mTextColor.has_value(), EKeyframeApplier::TextColor);
    add(keyframe.mVolume || keyframe.mFile || keyframe.mState, EKeyframeApplier::Sound);
    add(keyframe.mShow.has_value(), EKeyframeApplier::Show);
}

void TTimeAnimation::AddTimeline(TTimeline timeline) {
    // Appliers are built on the local copy before it becomes const and shared.
    for (TKeyframeAttributes& keyframe : timeline.mKeyframes) BuildKeyframeAppliers(keyframe);
    // Kept in step with mTimelines, so index n names timeline n's pivot.
    mPivotNames.push_back(kPivotPrefix + timeline.mId);
    mTimelines.push_back(std::make_shared<const TTimeline>(std::move(timeline)));
}

void TTimeAnimation::AddNamedFrame(TNamedFrame frame) {
    const std::string name = frame.mName;
    // Frames of one name keep their insertion order; the index used by GotoNamedFrame and
    // NextNamedFrameIndex counts in that order.
    mNamedFrames[name].push_back(std::move(frame));
    // An empty jump-to name names no frame.
    if (!mJumpToName.empty() && name == mJumpToName) GotoNextNamedFrame(name);
}

bool TTimeAnimation::HasNamedFrame(const std::string& name) const {
    return mNamedFrames.count(name) != 0;
}

int32_t TTimeAnimation::GetNamedFrameNumber(const std::string& name) const {
    const auto found = mNamedFrames.find(name);
    if (found == mNamedFrames.end()) return -1;
    return static_cast<int32_t>(found->second.size());
}

int32_t TTimeAnimation::GetNamedFrameNumberAt(const std::string& name, int32_t index) const {
    const auto found = mNamedFrames.find(name);
    if (found == mNamedFrames.end() || index < 0 ||
        static_cast<size_t>(index) >= found->second.size())
        return -1;
    return found->second[static_cast<size_t>(index)].mTime;
}

void TTimeAnimation::GotoNamedFrame(const std::string& name, int32_t index) {
    const auto found = mNamedFrames.find(name);
    if (found == mNamedFrames.end() || index < 0 ||
        static_cast<size_t>(index) >= found->second.size())
        return;
    // Set before the command runs, so a jump made by the command moves the frame again.
    mCurrentFrame = found->second[static_cast<size_t>(index)].mTime;
    // A chain that leads back ends here, at the frame it came back to.
    if (!mChain.Contains(name, index)) RunNamedFrame(name, index);
    // Applied once, after every jump, at the frame the chain ended on, and fully, not exact-only.
    ApplyFrame(false);
}

int32_t TTimeAnimation::NextNamedFrameIndex(const std::string& name) const {
    const auto found = mNamedFrames.find(name);
    if (found == mNamedFrames.end()) return -1;
    const std::vector<TNamedFrame>& frames = found->second;
    // One frame of the name is always index 0. With several, the first later than the current
    // frame wins, else it wraps to 0: with times 10, 30 and 50, frame 30 gives index 2 and frame
    // 60 gives 0.
    if (frames.size() > 1) {
        for (size_t i = 0; i < frames.size(); ++i)
            if (frames[i].mTime > mCurrentFrame) return static_cast<int32_t>(i);
    }
    return 0;
}

int32_t TTimeAnimation::GotoNextNamedFrame(const std::string& name) {
    const int32_t index = NextNamedFrameIndex(name);
    if (index >= 0) GotoNamedFrame(name, index);
    return index;
}

bool TTimeAnimation::AddNamedFrameHandler(const std::string& name, Handler handler) {
    if (!HasNamedFrame(name)) return false;
    if (handler)
        mHandlers[name] = std::move(handler);
    else
        mHandlers.erase(name);
    return true;
}

void TTimeAnimation::ProcessNamedFrames() {
    // At most one frame fires a step; the walk ends right after it, since
    // its command or handler may have changed the frames.
    for (auto& [name, frames] : mNamedFrames) {
        for (size_t i = 0; i < frames.size(); ++i) {
            TNamedFrame& frame = frames[i];
            // Delayed frames visited before the one that fires count down this step; those after
            // it do not.
            if (frame.mHasDelay && frame.mCountdown > 0) --frame.mCountdown;
            // Fires only while playing, so a stopped animation resting on the frame does not
            // re-run it each step.
            if (frame.mTime == mCurrentFrame && mPlaying) {
                RunNamedFrame(name, static_cast<int32_t>(i));
                return;
            }
            if (frame.mHasDelay && frame.mCountdown == 0) {
                // An expired delay moves to the frame's time and runs it, even while stopped;
                // RunNamedFrame then reloads the countdown from the delay.
                mCurrentFrame = frame.mTime;
                RunNamedFrame(name, static_cast<int32_t>(i));
                return;
            }
        }
    }
}

void TTimeAnimation::RunNamedFrame(const std::string& name, int32_t index) {
    struct ChainLink {
        // The depth counts nested RunNamedFrame calls. The outermost one leaving clears the list,
        // even when unwound by an exception, so the next chain starts empty.
        explicit ChainLink(Chain& chain) : mChain(chain) { ++mChain.mDepth; }
        ~ChainLink() {
            if (--mChain.mDepth == 0) mChain.mRan.clear();
        }
        Chain& mChain;
    } link(mChain);
    // Names may be map keys: keep a copy, the handler may add frames.
    const std::string frameName = name;
    // Recorded before the command runs, so a jump that leads back to this frame stops there.
    mChain.mRan.emplace_back(frameName, index);

    TNamedFrame& frame = mNamedFrames.at(frameName)[static_cast<size_t>(index)];
    if (frame.mHasDelay) {
        if (frame.mRandomDelay && frame.mDelay > 0)
            frame.mCountdown = Rand() % frame.mDelay + frame.mDelay / 2;
        else
            frame.mCountdown = frame.mDelay;
    }
    // Copied out because the jump or the handler may change the frames, leaving the reference
    // invalid.
    const int32_t command = frame.mCommand;
    const std::string target = frame.mCommandParams;

    switch (command) {
        case ENamedFrameCommand::Play:
            mPlaying = true;
            break;
        case ENamedFrameCommand::Stop:
            mPlaying = false;
            break;
        case ENamedFrameCommand::Goto:
            // A jump goes to the target name's first frame, index 0; a plain Goto leaves the play
            // state as the chain left it.
            GotoNamedFrame(target, 0);
            break;
        case ENamedFrameCommand::GotoAndPlay:
            GotoNamedFrame(target, 0);
            // Set after the jump, so it overrides whatever the reached frame's command set.
            mPlaying = true;
            break;
        case ENamedFrameCommand::GotoAndStop:
            GotoNamedFrame(target, 0);
            mPlaying = false;
            break;
        default:
            break;
    }

    // Called from a copy: the handler may remove or replace itself.
    const auto found = mHandlers.find(frameName);
    if (found == mHandlers.end() || !found->second) return;
    const Handler handler = found->second;
    handler();
}

}  // namespace Engine
