#include "graphics/Image.h"

#include <cmath>

#include "graphics/FloatToInt.h"
#include "graphics/ImageRecord.h"

namespace Engine {

namespace {

// The record's stored size, else the image's own, shrunk for images made for
// the small-screen build. A manifest scale that is not a positive number
// would divide by zero; such images keep their own size.
float ScaledSize(ImageRecord* record, float ImageRecord::*stored, int own) {
    if (record == nullptr) return static_cast<float>(own);
    if (record->*stored != -1.0f) return record->*stored;
    if (!record->iPhoneSpecific) return static_cast<float>(own);
    const float scale = record->iPhoneScale;
    if (!(scale > 0.0f) || !std::isfinite(scale)) return static_cast<float>(own);
    record->*stored = static_cast<float>(own) / scale;
    return record->*stored;
}

}  // namespace

Image::~Image() = default;

void Image::Release() {
    mRecord = nullptr;
    mTextureRowOffset = 0;
    mColorPath.clear();
    mAlphaPath.clear();
    mWidth = 1;
    mHeight = 1;
    mCombineMode = 0;
    mWrap = 0;
    mStageCount = 0;
}

float Image::GetScaledWidth() const {
    return ScaledSize(mRecord, &ImageRecord::width, mWidth);
}

float Image::GetScaledHeight() const {
    return ScaledSize(mRecord, &ImageRecord::height, mHeight);
}

int Image::GetPixelWidth() const {
    return TruncateOr(GetScaledWidth() + 0.5f, 0);
}

int Image::GetPixelHeight() const {
    return TruncateOr(GetScaledHeight() + 0.5f, 0);
}

std::shared_ptr<ImageTexture> Image::AcquireTexture(int, int) {
    return nullptr;
}

std::shared_ptr<ImageTexture> Image::GetTexture() {
    return nullptr;
}

bool Image::SetTexture(std::shared_ptr<ImageTexture>) {
    return false;
}

bool Image::IsTextureCurrent() const {
    return true;
}

int Image::GetPixelFormat() {
    const std::shared_ptr<ImageTexture> texture = GetTexture();
    return texture ? texture->GetPixelFormat() : 0;
}

bool Image::IsHidden() const {
    return mHidden != 0;
}

bool Image::ReadPixels(int, int, int, int, uint32_t*) {
    return false;
}

bool Image::OwnsTexture() const {
    return false;
}

void Image::UpdateTexCoords() {
    const float ax = mInAtlas ? static_cast<float>(mAtlasX) : 0.0f;
    const float ay = mInAtlas ? static_cast<float>(mAtlasY) : 0.0f;
    float tw = 1.0f;
    float th = 1.0f;
    if (const std::shared_ptr<ImageTexture> texture = GetTexture()) {
        // A texture that reports no size is taken as 1 x 1 rather than
        // dividing by zero.
        if (texture->GetWidth() > 0) tw = static_cast<float>(texture->GetWidth());
        if (texture->GetHeight() > 0) th = static_cast<float>(texture->GetHeight());
    }
    const float w = static_cast<float>(mWidth);
    const float h = static_cast<float>(mHeight);
    if (!mRotatedInAtlas) {
        mTexCoords.SetRect(ax / tw, ay / th, w / tw, h / th);
    } else {
        // The image lies a quarter turn clockwise in the atlas, so its
        // top-left corner is the atlas rectangle's top-right one.
        mTexCoords.SetRect(ax / tw, ay / th, h / tw, w / th);
        mTexCoords.RotateCorners();
        mTexCoords.RotateCorners();
        mTexCoords.RotateCorners();
    }
}

void Image::SetHidden(uint8_t hidden) {
    mHidden = hidden;
}

void Image::SetTextureCurrent(uint8_t current) {
    mTextureCurrent = current;
}

void Image::SetAtlasPlacement(int x, int y, bool rotated, int w, int h) {
    mAtlasX = x;
    mAtlasY = y;
    mRotatedInAtlas = rotated ? 1 : 0;
    mInAtlas = 1;
    mWidth = w;
    mHeight = h;
}

void Image::ClearAtlasPlacement() {
    mAtlasX = 0;
    mAtlasY = 0;
    mRotatedInAtlas = 0;
    mInAtlas = 0;
}

}  // namespace Engine
