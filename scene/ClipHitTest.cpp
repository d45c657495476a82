// The clip's hit tests: which clip lies under a point.
#include "scene/Clip.h"
#include "scene/TImageExRenderable.h"

namespace Engine {

namespace {

// Maps a world point into the clip's space through the inverse of its world matrix.
Vector2 ToLocal(const Clip& clip, float x, float y) {
    Transform2D inverse = clip.GetWorldMatrix();
    inverse.Invert();
    return inverse.TransformPoint(Vector2(x, y));
}

}  // namespace

// Takes local coordinates; only content of this image type can be hit, so a clip with other or no
// content never is.
bool Clip::HitTest(float x, float y) const {
    const std::shared_ptr<TImageExRenderable> image =
        std::dynamic_pointer_cast<TImageExRenderable>(mContent);
    return image && image->HitTest(x, y);
}

bool Clip::HitTestWorld(float x, float y) const {
    const Vector2 local = ToLocal(*this, x, y);
    return HitTest(local.x, local.y);
}

Clip::ClipPtr Clip::FindClipAtLocal(float x, float y) const {
    const Vector2 world = GetWorldMatrix().TransformPoint(Vector2(x, y));
    return FindClipAt(world.x, world.y);
}

// Takes world coordinates: this clip first, then each child's subtree in list order with the same
// world point; the first hit in that order wins.
Clip::ClipPtr Clip::FindClipAt(float x, float y) const {
    const Vector2 local = ToLocal(*this, x, y);
    if (HitTest(local.x, local.y)) return mSelf.lock();
    for (size_t i = 0; i < mChildren.size(); ++i) {
        const ClipPtr child = mChildren[i];
        if (ClipPtr found = child->FindClipAt(x, y)) return found;
    }
    return nullptr;
}

}  // namespace Engine
