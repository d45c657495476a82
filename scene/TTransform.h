#pragma once
// The transform part of a clip: position, rotation and scale in the parent's
// coordinates, the local matrix rebuilt from them, and the parent's world
// matrix handed down to it. The world matrix is local x parent and is never
// cached. Every setter ends with OnTransformChanged, which a clip overrides
// to push its world matrix to its content and children.
#include <memory>

#include "foundation/Transform2D.h"
#include "foundation/Vector2.h"
#include "scene/TClipContent.h"

namespace Engine {

class TTransform : public TRenderable {
public:
    TTransform() = default;
    TTransform(const TTransform&) = default;
    TTransform& operator=(const TTransform&) = default;

    // Transforms are not contents to copy; clips are copied with CloneDeep.
    std::unique_ptr<TClipContent> Clone() const override;
    virtual void OnTransformChanged() {}

    Vector2 GetPosition() const { return Vector2(mPositionX, mPositionY); }
    float GetRotation() const { return mRotation; }
    Vector2 GetScale() const { return Vector2(mScaleX, mScaleY); }
    Transform2D GetLocalMatrix() const { return mLocalMatrix; }
    const Transform2D& GetParentMatrix() const { return mParentMatrix; }
    Transform2D GetWorldMatrix() const;
    Vector2 GetWorldPosition() const;

    void SetPosition(float x, float y);
    // Subtracts only the parent's translation: its rotation and scale are
    // ignored, so under a turned or scaled parent the point is not reached.
    void SetWorldPosition(float x, float y);
    void Move(float dx, float dy);
    // Stored as given, not wrapped.
    void SetRotation(float radians);
    // Kept in [0, 2 pi).
    void Rotate(float radians);
    void RotateDegrees(float degrees);
    void SetScaleXY(float sx, float sy);
    void SetScale(const Vector2& scale);
    void SetUniformScale(float scale);
    void MultiplyScale(const Vector2& factors);
    void SetParentMatrix(const Transform2D& matrix);
    // Replaces the local matrix until the next setter rebuilds it from the
    // stored values.
    void SetLocalMatrix(const Transform2D& matrix);
    // local := rotation x scale x translation, skipping exact identity
    // factors. Does not notify.
    void RebuildLocalMatrix();

protected:
    // Puts a local matrix back without notifying (the draw's modifier step).
    void StoreLocalMatrix(const Transform2D& matrix) { mLocalMatrix = matrix; }

private:
    void Changed();

    Transform2D mParentMatrix;
    Transform2D mLocalMatrix;
    float mScaleX = 1.0f;
    float mScaleY = 1.0f;
    float mRotation = 0.0f;
    float mPositionX = 0.0f;
    float mPositionY = 0.0f;
};

}  // namespace Engine
