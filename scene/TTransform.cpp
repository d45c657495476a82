/*
 * Keeps a clip's position, rotation and scale and the local matrix built from them, and forms the
 * world matrix on each request from the local and parent matrices. Value setters go through
 * Changed, which rebuilds the local matrix before notifying, so a listener sees the new matrix.
 * The matrix setters notify without a rebuild, so the stored values and the local matrix can
 * differ until the next value setter.
 */
#include "scene/TTransform.h"

#include <cmath>

namespace Engine {

namespace {

// 2 pi and the degree factor as single-precision floats, as angles are kept.
constexpr float kTwoPi = 6.2831855f;
constexpr float kPi = 3.1415927f;
constexpr float kOneOver180 = 0.0055555557f;

}  // namespace

std::unique_ptr<TClipContent> TTransform::Clone() const {
    return nullptr;
}

Transform2D TTransform::GetWorldMatrix() const {
    Transform2D world;
    mLocalMatrix.Concatenate(mParentMatrix, world);
    return world;
}

Vector2 TTransform::GetWorldPosition() const {
    return GetWorldMatrix().GetTranslation();
}

void TTransform::Changed() {
    RebuildLocalMatrix();
    OnTransformChanged();
}

void TTransform::SetPosition(float x, float y) {
    mPositionX = x;
    mPositionY = y;
    Changed();
}

void TTransform::SetWorldPosition(float x, float y) {
    const Vector2 parent = mParentMatrix.GetTranslation();
    mPositionX = x - parent.x;
    mPositionY = y - parent.y;
    Changed();
}

void TTransform::Move(float dx, float dy) {
    mPositionX += dx;
    mPositionY += dy;
    Changed();
}

void TTransform::SetRotation(float radians) {
    mRotation = radians;
    Changed();
}

void TTransform::Rotate(float radians) {
    // fmod keeps the sign of its first argument, so a negative sum needs 2 pi added: from 0.5,
    // turning by -1 gives -0.5, which is stored as about 5.783.
    float angle = std::fmod(mRotation + radians, kTwoPi);
    if (angle < 0.0f) angle += kTwoPi;
    mRotation = angle;
    Changed();
}

void TTransform::RotateDegrees(float degrees) {
    // For example, 90 degrees becomes about 1.5708 radians before Rotate wraps it.
    Rotate(degrees * kPi * kOneOver180);
}

void TTransform::SetScaleXY(float sx, float sy) {
    mScaleX = sx;
    mScaleY = sy;
    Changed();
}

void TTransform::SetScale(const Vector2& scale) {
    SetScaleXY(scale.x, scale.y);
}

void TTransform::SetUniformScale(float scale) {
    SetScaleXY(scale, scale);
}

void TTransform::MultiplyScale(const Vector2& factors) {
    SetScaleXY(mScaleX * factors.x, mScaleY * factors.y);
}

void TTransform::SetParentMatrix(const Transform2D& matrix) {
    mParentMatrix = matrix;
    OnTransformChanged();
}

void TTransform::SetLocalMatrix(const Transform2D& matrix) {
    mLocalMatrix = matrix;
    OnTransformChanged();
}

void TTransform::RebuildLocalMatrix() {
    // Starting from the identity makes the result depend only on the stored values and drops any
    // matrix SetLocalMatrix put here.
    mLocalMatrix.SetIdentity();
    Transform2D factor;
    if (mRotation != 0.0f) {
        factor.MakeRotation(mRotation);
        mLocalMatrix.Concatenate(factor, mLocalMatrix);
    }
    if (mScaleX != 1.0f || mScaleY != 1.0f) {
        factor.MakeScale(mScaleX, mScaleY);
        mLocalMatrix.Concatenate(factor, mLocalMatrix);
    }
    if (mPositionX != 0.0f || mPositionY != 0.0f) {
        factor.MakeTranslation(mPositionX, mPositionY);
        mLocalMatrix.Concatenate(factor, mLocalMatrix);
    }
}

}  // namespace Engine
