/*
 * Helpers over scene clip trees whose image content is a TImageExRenderable. Most of them walk a
 * tree depth-first, handling a clip before its children, and act on each clip's image or text
 * content: pausing, rewinding, fading, tinting or listing it. Variant groups keep cycling through
 * end-of-animation callbacks that hold the group weakly, so the end of one variant picks the next.
 * ParseBitMask reads a mask written in binary digits, and BuildHitMask turns the alpha of a clip's
 * first image into a hit map.
 */
#include "game/shell/ClipHelpers.h"

#include <algorithm>
#include <vector>

#include "app/ImageHitMap.h"
#include "foundation/CRandom.h"
#include "graphics/Image.h"
#include "scene/Clip.h"
#include "scene/TImageExRenderable.h"
#include "scene/TRenderableString.h"
#include "scene/TTimeAnimation.h"

using Engine::Clip;
using Engine::TImageExRenderable;
using Engine::TRenderableString;

namespace {

// Callers rely on an empty result when the clip has no image content.
std::shared_ptr<TImageExRenderable> ImageOf(const ClipHandle& clip) {
    return Engine::GetClipContentAs<TImageExRenderable>(clip);
}

// True for a childless clip, since the loop never runs.
bool AllChildrenHaveImages(const Clip& clip) {
    for (int32_t i = 0; i < clip.GetChildCount(); ++i)
        if (!ImageOf(clip.GetChildAt(i))) return false;
    return true;
}

template <class Visit>
void ForEachChild(const Clip& clip, const Visit& visit) {
    for (int32_t i = 0; i < clip.GetChildCount(); ++i) visit(clip.GetChildAt(i));
}

void SetChildCallback(const ClipHandle& child, std::function<void()> callback) {
    if (const auto image = ImageOf(child)) image->SetEndCallback(std::move(callback));
}

}  // namespace

// Digits count from the right. For "10 1": the '1' sets bit 0, the blank is skipped, the '0' is
// bit 1 and the final '1' sets bit 2, giving 5. Any other character, such as the x in "1x1",
// discards everything read and returns the default and false. So does an empty string. After 32
// digits, characters further left are never examined.
bool ParseBitMask(const std::string& text, uint32_t& mask, uint32_t defaultMask) {
    uint32_t value = 0;
    int digits = 0;
    for (size_t i = text.size(); i-- > 0 && digits < 32;) {
        const char c = text[i];
        if (c == '1') {
            value |= 1u << digits;
            ++digits;
        } else if (c == '0') {
            ++digits;
        } else if (c != ' ' && c != '-') {
            digits = 0;
            break;
        }
    }
    mask = digits > 0 ? value : defaultMask;
    return digits > 0;
}

void RemoveAllChildClips(const ClipHandle& clip) {
    // Keeps removing the first child until none are left.
    if (!clip) return;
    while (clip->GetChildCount() > 0) clip->RemoveChild(clip->GetChildAt(0));
}

// Depth-first, so the clip itself wins over its descendants.
ClipHandle FindClipWithContent(const ClipHandle& clip, bool onlyAnimated) {
    if (!clip) return nullptr;
    const auto image = ImageOf(clip);
    if (image && (!onlyAnimated || image->IsAnimated())) return clip;
    for (int32_t i = 0; i < clip->GetChildCount(); ++i)
        if (ClipHandle found = FindClipWithContent(clip->GetChildAt(i), onlyAnimated)) return found;
    return nullptr;
}

void PauseClipTree(const ClipHandle& clip) {
    if (!clip) return;
    PauseClipAnimation(clip);
    // Walks a copy of the child list.
    const Clip::ClipList children = clip->GetChildren();
    for (const ClipHandle& child : children) PauseClipTree(child);
}

void PauseClipAnimation(const ClipHandle& clip) {
    const auto image = ImageOf(clip);
    if (image && image->IsAnimated()) image->Pause();
}

// Plays from the start; a still image is left alone.
void RestartClipAnimation(const ClipHandle& clip) {
    const auto image = ImageOf(clip);
    if (!image || !image->IsAnimated()) return;
    image->Rewind();
    image->Resume();
}

void RewindClipTree(const ClipHandle& clip) {
    if (!clip) return;
    if (const auto image = ImageOf(clip)) image->Rewind();
    ForEachChild(*clip, [](const ClipHandle& child) { RewindClipTree(child); });
}

void PlayClipAnimationOnce(const ClipHandle& clip, std::function<void()> onDone) {
    const auto image = ImageOf(clip);
    if (!image || !image->IsAnimated()) {
        if (onDone) onDone();
        return;
    }
    image->Rewind();
    image->Resume();
    // The content holds the wrapper, so the wrapper holds the content weakly.
    const std::weak_ptr<TImageExRenderable> weak = image;
    image->SetEndCallback([weak, onDone] {
        const auto content = weak.lock();
        if (!content) return;
        // Clearing the end callback destroys the lambda that owns onDone, so onDone is copied out
        // first to stay alive for the call.
        const std::function<void()> done = onDone;
        content->SetEndCallback(nullptr);
        if (done) done();
    });
}

// Only clips with image content are shown or hidden; others are unchanged.
void SetClipContentFlag(const ClipHandle& clip, bool shown) {
    const auto image = ImageOf(clip);
    if (!image) return;
    image->SetShown(shown);
    clip->Show(shown);
}

void SetClipAlpha(const ClipHandle& clip, float alpha) {
    if (!clip) return;
    // The alpha is scaled to 0 to 255 and truncated: 0.5 gives 127, 2.0 gives 255 and -1 gives 0.
    const int a = static_cast<int>(std::min(std::max(alpha * 255.0f, 0.0f), 255.0f));
    if (const auto image = ImageOf(clip)) {
        image->SetClipColor(image->GetClipColor());
        image->SetOwnColor(Engine::Color(255, 255, 255, a));
    }
    if (const auto text = Engine::GetClipContentAs<TRenderableString>(clip)) {
        // The text's current colour moves into its clip colour before the text colour turns white
        // at the new alpha.
        text->SetClipColor(text->GetTextColor());
        text->SetTextColorRGBA(255, 255, 255, a);
    }
}

void SetClipTreeAlpha(const ClipHandle& clip, float alpha) {
    if (!clip) return;
    SetClipAlpha(clip, alpha);
    ForEachChild(*clip, [alpha](const ClipHandle& child) { SetClipTreeAlpha(child, alpha); });
}

// Own and text colours go back to opaque white, which also undoes an earlier SetClipAlpha.
void TintClipContent(const ClipHandle& clip, const Engine::Color& color) {
    if (const auto image = ImageOf(clip)) {
        image->SetClipColor(color);
        image->SetOwnColor(Engine::Color(255, 255, 255, 255));
    }
    if (const auto text = Engine::GetClipContentAs<TRenderableString>(clip)) {
        text->SetClipColor(color);
        text->SetTextColorRGBA(255, 255, 255, 255);
    }
}

void SetClipTreeColor(const ClipHandle& clip, const Engine::Color& color) {
    if (!clip) return;
    TintClipContent(clip, color);
    ForEachChild(*clip, [&color](const ClipHandle& child) { SetClipTreeColor(child, color); });
}

void TintClipTree(const ClipHandle& clip, const Engine::Color& color) {
    if (!clip) return;
    // Only clip colours change here; own and text colours stay as they are. When all of the root's
    // children carry images, each of them takes the colour.
    TintClipTreeStep(clip, color, AllChildrenHaveImages(*clip));
}

void TintClipTreeStep(const ClipHandle& clip, const Engine::Color& color, bool direct) {
    // Childless clips end the walk.
    if (!clip || clip->GetChildCount() == 0) return;
    if (AllChildrenHaveImages(*clip)) {
        ForEachChild(*clip, [&](const ClipHandle& child) {
            if (direct)
                ImageOf(child)->SetClipColor(color);
            else
                TintClipTreeStep(child, color, true);
        });
        return;
    }
    ForEachChild(*clip, [&](const ClipHandle& child) { TintClipTreeStep(child, color, false); });
}

void WalkClipTreeContents(const ClipHandle& clip,
                          const std::function<void(const ClipHandle&)>& callback) {
    // Both the callback and the clip are required.
    if (!callback || !clip) return;
    if (ImageOf(clip)) callback(clip);
    ForEachChild(*clip, [&callback](const ClipHandle& child) { WalkClipTreeContents(child, callback); });
}

std::shared_ptr<Engine::TTimeAnimation> GetPivotParentAnimation(const ClipHandle& clip) {
    if (!clip) return nullptr;
    const ClipHandle parent = clip->GetParent();
    // The parent's name must start with "PIVOT_"; compare is also safe on shorter names. The
    // result is empty when the grandparent is missing or has no timeline.
    if (!parent || parent->GetName().compare(0, 6, "PIVOT_") != 0) return nullptr;
    const ClipHandle grandparent = parent->GetParent();
    return Engine::GetClipContentAs<Engine::TTimeAnimation>(grandparent);
}

void ShowFirstVariants(const ClipHandle& clip) {
    // A clip with image content is never a group, and the walk does not go below it.
    if (!clip || ImageOf(clip)) return;
    if (AllChildrenHaveImages(*clip)) {
        for (int32_t j = 0; j < clip->GetChildCount(); ++j) {
            const ClipHandle child = clip->GetChildAt(j);
            // The first child shows and the rest hide. End callbacks are cleared, so no cycle
            // runs.
            child->Show(j == 0);
            SetChildCallback(child, nullptr);
        }
        return;
    }
    ForEachChild(*clip, [](const ClipHandle& child) { ShowFirstVariants(child); });
}

void StartVariantCycles(const ClipHandle& clip) {
    if (!clip || ImageOf(clip)) return;
    if (AllChildrenHaveImages(*clip)) {
        ForEachChild(*clip, [](const ClipHandle& child) {
            child->Show(false);
            SetChildCallback(child, nullptr);
        });
        // All children are hidden first; PlayFirstVariant then shows child 0 and installs the
        // callbacks.
        PlayFirstVariant(clip);
        return;
    }
    ForEachChild(*clip, [](const ClipHandle& child) { StartVariantCycles(child); });
}

// Every child gets its own draw. If its value exceeds 0.12, that child's end restarts the group on
// the first variant; otherwise it plays a random other one. A single-child group gets no callback
// and does not cycle. Callbacks hold the group weakly, so a group that is gone ends the cycle.
void PlayFirstVariant(const std::weak_ptr<Clip>& weakGroup) {
    const ClipHandle group = weakGroup.lock();
    if (!group) return;
    for (int32_t i = 0; i < group->GetChildCount(); ++i) {
        const ClipHandle child = group->GetChildAt(i);
        child->Show(i == 0);
        if (group->GetChildCount() < 2) {
            SetChildCallback(child, nullptr);
            continue;
        }
        const double x = static_cast<double>(Engine::Rand()) / 32766.0;
        if (x > 0.12)
            SetChildCallback(child, [weakGroup] { PlayFirstVariant(weakGroup); });
        else
            SetChildCallback(child, [weakGroup] { PlayRandomVariant(weakGroup); });
        RewindClipTree(child);
    }
}

void PlayRandomVariant(const std::weak_ptr<Clip>& weakGroup) {
    const ClipHandle group = weakGroup.lock();
    if (!group) return;
    const int32_t count = group->GetChildCount();
    // The group may have lost children since the callback was installed.
    if (count < 2) {
        PlayFirstVariant(weakGroup);
        return;
    }
    // Never 0, which is the first variant: with 4 children, % 3 + 1 picks 1 to 3.
    const int32_t k = Engine::Rand() % (count - 1) + 1;
    ForEachChild(*group, [](const ClipHandle& child) {
        child->Show(false);
        SetChildCallback(child, nullptr);
    });
    const ClipHandle chosen = group->GetChildAt(k);
    chosen->Show(true);
    // The chosen variant returns the group to its first variant when it ends.
    SetChildCallback(chosen, [weakGroup] { PlayFirstVariant(weakGroup); });
    RewindClipTree(chosen);
}

std::shared_ptr<Engine::cImageHitMap> BuildHitMask(const ClipHandle& clip) {
    // Takes the first image of the tree, animated or not.
    const auto content = ImageOf(FindClipWithContent(clip, false));
    if (!content) return nullptr;
    const std::shared_ptr<Engine::Image> image = content->GetImage();
    if (!image) return nullptr;
    int width = 0;
    int height = 0;
    if (!image->GetTexturedSize(width, height) || width <= 0 || height <= 0) return nullptr;
    // Multiplied in size_t so large images can't overflow an int.
    std::vector<uint32_t> pixels(static_cast<size_t>(width) * static_cast<size_t>(height));
    if (!image->GetPixels(pixels.data(), pixels.size() * sizeof(uint32_t))) return nullptr;
    float scaleX = image->GetScaledWidth();
    float scaleY = image->GetScaledHeight();
    int columns = width;
    int rows = height;
    if (content->IsAnimated()) {
        // The first cell of the strip.
        scaleX = image->GetCellWidth();
        scaleY = image->GetCellHeight();
        // A 512-pixel strip with 4 columns gives 128-pixel cells. The max with 1 avoids dividing
        // by zero.
        columns = width / std::max(content->GetColumns(), 1);
        rows = height / std::max(content->GetRows(), 1);
    }
    auto mask = std::make_shared<Engine::cImageHitMap>();
    // The alpha byte of each little-endian ARGB word.
    const auto* bytes = reinterpret_cast<const uint8_t*>(pixels.data());
    // Each pixel is 4 bytes apart. Rows step across the full texture width, such as 2048 bytes for
    // width 512, even when only the first cell is read.
    mask->Build(bytes + 3, scaleX, scaleY, columns, rows, 4, width * 4);
    mask->SetAlphaThreshold(128);
    return mask;
}

void SetClipCallback(const std::shared_ptr<TImageExRenderable>& content,
                     std::function<void()> callback) {
    // An empty content is ignored.
    if (content) content->SetEndCallback(std::move(callback));
}
