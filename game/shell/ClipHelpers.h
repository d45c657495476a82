#pragma once
// Free helpers on scene clips and their image contents: group bit masks,
// tree walks that pause, rewind, colour or fade, variant groups that play
// their first child with an occasional other one, the timeline of a
// pivot-wrapped clip, and hit masks from a clip's image. Empty handles make
// every helper do nothing. Main thread only.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "foundation/Color.h"

namespace Engine {
class Clip;
class TImageExRenderable;
class TTimeAnimation;
class cImageHitMap;
}  // namespace Engine

using ClipHandle = std::shared_ptr<Engine::Clip>;

// "0" and "1" read from the right, blanks and "-" skipped, at most 32
// digits; false with the default when no digit was read.
bool ParseBitMask(const std::string& text, uint32_t& mask, uint32_t defaultMask);

void RemoveAllChildClips(const ClipHandle& clip);
// The first clip of the tree with image content (animated, with the flag).
ClipHandle FindClipWithContent(const ClipHandle& clip, bool onlyAnimated);
void PauseClipTree(const ClipHandle& clip);
void PauseClipAnimation(const ClipHandle& clip);
void RestartClipAnimation(const ClipHandle& clip);
void RewindClipTree(const ClipHandle& clip);
// `onDone` runs once, when the animation ends; at once for a still image.
void PlayClipAnimationOnce(const ClipHandle& clip, std::function<void()> onDone);
void SetClipContentFlag(const ClipHandle& clip, bool shown);
// 1 opaque; the own or text colour becomes white at that alpha.
void SetClipAlpha(const ClipHandle& clip, float alpha);
void SetClipTreeAlpha(const ClipHandle& clip, float alpha);
void TintClipContent(const ClipHandle& clip, const Engine::Color& color);
void SetClipTreeColor(const ClipHandle& clip, const Engine::Color& color);
void TintClipTree(const ClipHandle& clip, const Engine::Color& color);
void TintClipTreeStep(const ClipHandle& clip, const Engine::Color& color, bool direct);
// Every clip of the tree with image content, the clip first.
void WalkClipTreeContents(const ClipHandle& clip, const std::function<void(const ClipHandle&)>& callback);
// The grandparent's timeline when the parent is a "PIVOT_" clip.
std::shared_ptr<Engine::TTimeAnimation> GetPivotParentAnimation(const ClipHandle& clip);

// Variant groups: a clip without image content whose children all have it.
void ShowFirstVariants(const ClipHandle& clip);
void StartVariantCycles(const ClipHandle& clip);
void PlayFirstVariant(const std::weak_ptr<Engine::Clip>& group);
void PlayRandomVariant(const std::weak_ptr<Engine::Clip>& group);

// From the first image of the tree (its first cell when animated), alpha
// threshold 128; empty without image content or readable pixels.
std::shared_ptr<Engine::cImageHitMap> BuildHitMask(const ClipHandle& clip);

// Replaces the content's end-of-animation callback.
void SetClipCallback(const std::shared_ptr<Engine::TImageExRenderable>& content,
                     std::function<void()> callback);
