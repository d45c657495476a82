// Applying a frame: each timeline's interval, its target and pivot clips,
// and the appliers of the keyframe the interval leads to.
#include <optional>

#include "app/SoundInstance.h"
#include "foundation/ITextTable.h"
#include "foundation/Strings.h"
#include "scene/Clip.h"
#include "scene/KeyframeInterpolation.h"
#include "scene/KeyframeTarget.h"
#include "scene/TImageExRenderable.h"
#include "scene/TRenderableString.h"
#include "scene/TSoundXAudio.h"
#include "scene/TTimeAnimation.h"

namespace Engine {

// Built fresh for each timeline by ApplyFrame. The four keys are the keyframes before, at, after
// and two after the interval, clamped at the ends. P1 to P2 is the interval being played, and mT
// is the progress between them.
struct TTimeAnimation::ApplyContext {
    const TKeyframeAttributes& P1() const { return *mKeys[1]; }
    const TKeyframeAttributes& P2() const { return *mKeys[2]; }

    // The pivot clip, looked up once per timeline and frame: the appliers
    // change no clip's place in the tree, so every lookup gives this clip.
    Clip* Pivot() {
        if (!mPivotLooked) {
            mPivot = FindParentClipByPath(mTarget);
            mPivotLooked = true;
        }
        return mPivot.get();
    }

    // The four samples of an attribute; a keyframe without it gives the
    // clip's current value, asked for only then.
    template <class T, class Current>
    void Samples(std::optional<T> TKeyframeAttributes::*field, Current current, T (&out)[4]) const {
        std::optional<T> now;
        for (int k = 0; k < 4; ++k) {
            const std::optional<T>& value = mKeys[k]->*field;
            // The clip is read at most once, at the first key lacking the attribute, and that
            // value fills every gap: rotations 0, none, 90, none read the clip once for samples 1
            // and 3.
            if (!value && !now) now = current();
            out[k] = value ? *value : *now;
        }
    }

    float Interpolate(const float (&s)[4]) const {
        return InterpolateScalar(s[0], s[1], s[2], s[3], P1().mInterpolation, P2().mInterpolation,
                                 mT);
    }
    Vector2 Interpolate(const Vector2 (&s)[4]) const {
        return InterpolateVector2(s[0], s[1], s[2], s[3], P1().mInterpolation, P2().mInterpolation,
                                  mT);
    }

    // All four are set by ApplyFrame and may repeat at the ends: at the first keyframe, keys 0 and
    // 1 are the same.
    const TKeyframeAttributes* mKeys[4];
    std::shared_ptr<Clip> mTarget;
    std::shared_ptr<Clip> mPivot;
    bool mPivotLooked = false;
    float mT = 0.0f;
};

void TTimeAnimation::ApplyFrame(bool exactOnly) {
    const std::shared_ptr<Clip> owner = GetOwnerClip();
    if (!owner) return;
    const int32_t frame = mCurrentFrame;
    for (size_t n = 0; n < mTimelines.size(); ++n) {
        // Appliers add and remove no timelines.
        const TTimeline& timeline = *mTimelines[n];
        const std::vector<TKeyframeAttributes>& keys = timeline.mKeyframes;
        const int32_t count = static_cast<int32_t>(keys.size());
        // A finished timeline keeps its last state.
        if (count == 0 || frame > keys.back().mTime) continue;

        int32_t i = 0;
        // Finds the keyframe at or before the frame whose successor is later: with times 0, 10 and
        // 20, frame 15 gives i = 1 and frame 20 gives i = 2, the last.
        while (i < count &&
               !(keys[i].mTime <= frame && (i == count - 1 || frame < keys[i + 1].mTime)))
            ++i;
        if (i == count) continue;  // before the first keyframe
        // Catch-up steps skip frames between keyframes, so clips change only on keyframe frames
        // until the last step due.
        if (exactOnly && keys[i].mTime != frame) continue;

        // The name AddTimeline built for the same index.
        const std::shared_ptr<Clip> pivot = owner->FindChild(mPivotNames[n]);
        if (!pivot) continue;
        ApplyContext context;
        context.mTarget = pivot->FindChild(timeline.mId);
        if (!context.mTarget) continue;
        // Clamping repeats the end keys: with three keys and i = 2, keys 2 and 3 are both the last
        // one.
        context.mKeys[0] = &keys[std::max(i - 1, 0)];
        context.mKeys[1] = &keys[i];
        context.mKeys[2] = &keys[std::min(i + 1, count - 1)];
        context.mKeys[3] = &keys[std::min(i + 2, count - 1)];
        context.mT = KeyframeProgress(context.P1(), context.P2(), frame);

        // The appliers come from P2, the keyframe the interval leads to; an attribute set only at
        // P1 is not applied on the way out of it. At the last keyframe, P1 and P2 coincide.
        for (const EKeyframeApplier::TYPE applier : context.P2().mAppliers) {
            switch (applier) {
                case EKeyframeApplier::Position:
                    ApplyPosition(context);
                    break;
                case EKeyframeApplier::Rotation:
                    ApplyRotation(context);
                    break;
                case EKeyframeApplier::Scale:
                    ApplyScale(context);
                    break;
                case EKeyframeApplier::ImagePath:
                    ApplyImagePath(context);
                    break;
                case EKeyframeApplier::Opacity:
                    ApplyOpacity(context);
                    break;
                case EKeyframeApplier::Text:
                    ApplyText(context);
                    break;
                case EKeyframeApplier::TextColor:
                    ApplyTextColor(context);
                    break;
                case EKeyframeApplier::Sound:
                    ApplySound(context);
                    break;
                case EKeyframeApplier::Show:
                    ApplyShow(context);
                    break;
            }
        }
    }
}

void TTimeAnimation::ApplyPosition(ApplyContext& context) {
    Clip* pivot = context.Pivot();
    if (!pivot) return;
    Clip& target = *context.mTarget;
    // The target's anchor: the middle of an image, else its origin.
    Vector2 anchor;
    if (const auto image = GetClipContentAs<TImageExRenderable>(context.mTarget))
        anchor =
            Vector2(static_cast<float>(image->GetWidth()), static_cast<float>(image->GetHeight())) *
            0.5f;
    const Vector2 targetPosition = target.GetPositionV();
    Vector2 pivots[4];
    Vector2 positions[4];
    for (int k = 0; k < 4; ++k) {
        const TKeyframeAttributes& key = *context.mKeys[k];
        // A key without a pivot keeps the target's current offset inside the pivot, and a key
        // without a position keeps the target's current absolute point, pivot plus target.
        pivots[k] = key.mPivot ? *key.mPivot - anchor : targetPosition.Negated();
        positions[k] =
            key.mPosition ? *key.mPosition + anchor : pivot->GetPositionV() + targetPosition;
    }
    const Vector2 pv = context.Interpolate(pivots);
    const Vector2 pp = context.Interpolate(positions);
    // The pivot goes to position plus pivot offset and the target back by the offset, so the pivot
    // turns and scales about that point. With position (100, 0), pivot (10, 0) and no image, the
    // pivot sits at (110, 0) and the target at (-10, 0).
    pivot->SetPositionV(pp + pv);
    target.SetPositionV(pv.Negated());
}

void TTimeAnimation::ApplyRotation(ApplyContext& context) {
    Clip* pivot = context.Pivot();
    if (!pivot) return;
    float samples[4];
    context.Samples(
        &TKeyframeAttributes::mRotation, [pivot] { return pivot->GetRotation(); }, samples);
    pivot->SetRotation(context.Interpolate(samples));
}

void TTimeAnimation::ApplyScale(ApplyContext& context) {
    Clip* pivot = context.Pivot();
    if (!pivot) return;
    Vector2 samples[4];
    context.Samples(
        &TKeyframeAttributes::mScale, [pivot] { return pivot->GetScale(); }, samples);
    pivot->SetScale(context.Interpolate(samples));
}

void TTimeAnimation::ApplyImagePath(ApplyContext& context) {
    const auto image = GetClipContentAs<TImageExRenderable>(context.mTarget);
    // Taken from P1 without interpolation and set again at every applied frame of the interval.
    if (image && context.P1().mImagePath) image->SetImageById(*context.P1().mImagePath);
}

void TTimeAnimation::ApplyOpacity(ApplyContext& context) {
    Clip* pivot = context.Pivot();
    if (!pivot) return;
    float samples[4];
    context.Samples(
        &TKeyframeAttributes::mOpacity,
        [pivot] { return static_cast<float>(pivot->GetDrawColor().a) / 255.0f; }, samples);
    // The pivot's own colour becomes white with that alpha.
    pivot->SetColor(Color(255, 255, 255, UnitToChannel(context.Interpolate(samples))));
}

void TTimeAnimation::ApplyText(ApplyContext& context) {
    const auto text = GetClipContentAs<TRenderableString>(context.mTarget);
    if (!text || !context.P1().mText) return;
    const std::string& value = *context.P1().mText;
    // A key of the application's text table, else the text itself; the text
    // "null" is always taken as it is.
    static const std::wstring kNull = L"null";
    std::wstring found = kNull;
    ITextTable* table = GetTextTable();
    // found differs from kNull only when the table gave a text other than "null". A table entry
    // whose text is itself "null" counts as not found, and the value is shown raw.
    if (value == "null" || table == nullptr || !table->TryGetText(value, found)) found = kNull;
    if (found != kNull)
        text->SetText(value);
    else
        text->SetRawText(WidenString(value));
}

void TTimeAnimation::ApplyTextColor(ApplyContext& context) {
    Clip& target = *context.mTarget;
    Color samples[4];
    context.Samples(
        &TKeyframeAttributes::mTextColor, [&target] { return target.GetDrawColor(); }, samples);
    // Each of r, g, b and a is interpolated through its own four samples, then passed through
    // ClampChannel.
    auto channel = [&](int32_t Color::*field) {
        const float values[4] = {
            static_cast<float>(samples[0].*field), static_cast<float>(samples[1].*field),
            static_cast<float>(samples[2].*field), static_cast<float>(samples[3].*field)};
        return ClampChannel(context.Interpolate(values));
    };
    target.SetColor(
        Color(channel(&Color::r), channel(&Color::g), channel(&Color::b), channel(&Color::a)));
}

void TTimeAnimation::ApplySound(ApplyContext& context) {
    const auto sound = GetClipContentAs<TSoundXAudio>(context.mTarget);
    if (!sound) return;
    const TKeyframeAttributes& p1 = context.P1();
    // Volume fades only across an interval with a volume at both ends. The current fade volume, or
    // 0 without an instance, fills a missing outer key.
    if (p1.mVolume && context.P2().mVolume) {
        const std::shared_ptr<SoundInstance> instance = sound->GetInstance();
        float samples[4];
        context.Samples(
            &TKeyframeAttributes::mVolume,
            [&instance] { return instance ? instance->GetFadeVolume() : 0.0f; }, samples);
        if (instance) instance->SetFadeVolume(context.Interpolate(samples));
    }
    // Starts, stops and switches happen on the key's own frame only.
    if (p1.mTime != mCurrentFrame) return;
    // The switch comes before the state, so a key that changes sound and plays starts the new
    // sound.
    if (p1.mFile && *p1.mFile != sound->GetPath()) sound->SetSound(*p1.mFile);
    if (p1.mState) {
        if (*p1.mState)
            sound->PlayOnce();
        else
            sound->StopSound();
    }
}

void TTimeAnimation::ApplyShow(ApplyContext& context) {
    Clip* pivot = context.Pivot();
    if (!pivot || !context.P1().mShow) return;
    // Visibility is set on the pivot, so the target shows or hides with it and holds P1's value
    // between keys.
    pivot->Show(*context.P1().mShow);
}

}  // namespace Engine
