// The character's hit map: one part per clip, tested by rectangle or by the
// alpha mask of the part's image.
#include <algorithm>
#include <cfloat>

#include "app/ImageHitMap.h"
#include "foundation/SaturatingCast.h"
#include "game/characters/TCharacter.h"
#include "game/shell/ClipHelpers.h"
#include "graphics/Image.h"
#include "scene/Clip.h"
#include "scene/TImageExRenderable.h"

namespace {

// The drawn size of the first image of the tree (its first cell when
// animated), the size its mask covers.
bool MaskSize(const TCharacter::ClipPtr& clip, int32_t& width, int32_t& height) {
    const auto content = Engine::GetClipContentAs<Engine::TImageExRenderable>(
        FindClipWithContent(clip, false));
    const std::shared_ptr<Engine::Image> image = content ? content->GetImage() : nullptr;
    // False when the tree has no image content; BuildHitMap then skips the clip.
    if (!image) return false;
    // Animated images are measured by one cell and others by their scaled size, and both are
    // clamped into int32 range.
    const bool cells = content->IsAnimated();
    width =
        Engine::SaturatingCast<int32_t>(cells ? image->GetCellWidth() : image->GetScaledWidth());
    height =
        Engine::SaturatingCast<int32_t>(cells ? image->GetCellHeight() : image->GetScaledHeight());
    return true;
}

}  // namespace

bool TCharacter::BuildHitMap(const std::vector<ClipPtr>& clips) {
    // Cleared first, so a build where every clip fails leaves an empty map with zero size.
    ClearHitMap();
    // Part offsets are relative to the character clip's world position, or to (0, 0) without a
    // clip.
    const Engine::Vector2 origin = mClip ? mClip->GetWorldPositionV() : Engine::Vector2();
    float minX = FLT_MAX, minY = FLT_MAX, maxX = -FLT_MAX, maxY = -FLT_MAX;
    for (const ClipPtr& clip : clips) {
        if (!clip) continue;
        auto part = std::make_shared<THitPart>();
        part->mMask = BuildHitMask(clip);
        // A clip without a mask or without image content is skipped silently; the build fails only
        // when no clip is left.
        if (!part->mMask || !MaskSize(clip, part->mWidth, part->mHeight)) continue;
        part->mClip = clip;
        const Engine::Vector2 offset = clip->GetWorldPositionV() - origin;
        part->mX = offset.x;
        part->mY = offset.y;
        minX = std::min(minX, part->mX);
        minY = std::min(minY, part->mY);
        maxX = std::max(maxX, part->mX + static_cast<float>(part->mWidth));
        // Width and height are the spread from the smallest offset to the largest offset plus size
        // across all parts.
        maxY = std::max(maxY, part->mY + static_cast<float>(part->mHeight));
        mHitParts.push_back(part);
    }
    if (mHitParts.empty()) return false;
    mHitWidth = maxX - minX;
    mHitHeight = maxY - minY;
    return true;
}

bool TCharacter::BuildHitMapFromClip(const ClipPtr& clip) {
    return BuildHitMap(std::vector<ClipPtr>{clip});
}

void TCharacter::ClearHitMap() {
    mHitParts.clear();
    mHitWidth = mHitHeight = 0.0f;
}

void TCharacter::SetRectangleHitTest(bool rectangle) {
    // Setting the current mode again changes nothing.
    if (rectangle == (mRectangleHit != 0)) return;
    if (rectangle) {
        // Rectangle mode drops the masks but keeps the parts and their sizes.
        for (const auto& part : mHitParts) part->mMask.reset();
    } else {
        std::vector<ClipPtr> clips;
        for (const auto& part : mHitParts) clips.push_back(part->mClip);
        // Returning to mask mode rebuilds every part from its clip, which also refreshes offsets
        // from the current positions.
        BuildHitMap(clips);
    }
    mRectangleHit = rectangle ? 1 : 0;
}

std::shared_ptr<TCharacter::THitPart> TCharacter::FindHitPart(int32_t x, int32_t y) const {
    for (const auto& part : mHitParts) {
        // The anchor is the middle of the bottom edge, so half the width and the full height are
        // added. For a 40×80 part at (10, 0), point (10, -40) becomes local (20, 40), which is
        // inside.
        const float lx = static_cast<float>(x) - part->mX + static_cast<float>(part->mWidth / 2);
        const float ly = static_cast<float>(y) - part->mY + static_cast<float>(part->mHeight);
        // Parts are tried in build order, and the first hit is returned.
        if (mRectangleHit) {
            if (lx >= 0.0f && lx < part->mWidth && ly >= 0.0f && ly < part->mHeight) return part;
        } else if (part->mMask && part->mMask->ContainsPoint(
                                      static_cast<float>(Engine::SaturatingCast<int32_t>(lx)),
                                      static_cast<float>(Engine::SaturatingCast<int32_t>(ly)))) {
            return part;
        }
    }
    return nullptr;
}

bool TCharacter::HitTestLocal(int32_t x, int32_t y) const {
    return FindHitPart(x, y) != nullptr;
}

bool TCharacter::HitTest(int32_t x, int32_t y) const {
    const Engine::Vector2 origin = mClip ? mClip->GetWorldPositionV() : Engine::Vector2();
    // Moves a world point into the clip-relative space that FindHitPart expects.
    return HitTestLocal(Engine::SaturatingCast<int32_t>(static_cast<float>(x) - origin.x),
                        Engine::SaturatingCast<int32_t>(static_cast<float>(y) - origin.y));
}
