#include "graphics/Image.h"

#include <cmath>

#include "foundation/PakFunctions.h"
#include "graphics/FloatToInt.h"
#include "graphics/HitMaskBmp.h"
#include "graphics/ImageRes.h"

namespace Engine {

namespace {

// The record's stored size, else the image's own, shrunk for images made for
// the small-screen build. A manifest scale that is not a positive number
// would divide by zero; such images keep their own size.
float ScaledSize(ImageRes* record, float ImageRes::*stored, int own) {
    if (record == nullptr) return static_cast<float>(own);
    if (record->*stored != -1.0f) return record->*stored;
    if (!record->mIPhoneSpecific) return static_cast<float>(own);
    const float scale = record->mIPhoneScale;
    if (!(scale > 0.0f) || !std::isfinite(scale)) return static_cast<float>(own);
    record->*stored = static_cast<float>(own) / scale;
    return record->*stored;
}

// 0 counts as a power of two, as n AND (n - 1) = 0 says.
bool IsPowerOfTwo(int32_t n) {
    const uint32_t u = static_cast<uint32_t>(n);
    return (u & (u - 1u)) == 0;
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
    return ScaledSize(mRecord, &ImageRes::mW, mWidth);
}

float Image::GetScaledHeight() const {
    return ScaledSize(mRecord, &ImageRes::mH, mHeight);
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

std::string Image::MaskPathFor(const std::string& colorPath) {
    const size_t dot = colorPath.rfind('.');
    return (dot == std::string::npos ? colorPath : colorPath.substr(0, dot)) + "_mask.bmp";
}

void Image::SetSourceFiles(const std::string& colorPath, const std::string& alphaPath) {
    UpdateTexCoords();
    mWrap = (!mInAtlas && IsPowerOfTwo(mWidth) && IsPowerOfTwo(mHeight)) ? 1 : 0;
    mStageCount = 1;
    mColorPath = colorPath;
    mAlphaPath = alphaPath;

    // The map belongs to these files: a mask of files loaded before into this
    // image must not outlive them.
    mHasHitMap = 0;
    mHitMapBits.clear();
    mHitMapWidth = 0;
    mHitMapHeight = 0;
    const std::string maskPath = MaskPathFor(colorPath);
    if (!PakFileExists(maskPath.c_str())) return;
    int width = 0;
    int height = 0;
    if (ReadHitMaskBmp(maskPath, mHitMapBits, width, height)) {
        mHasHitMap = 1;
        mHitMapWidth = width;
        mHitMapHeight = height;
    } else {
        mHitMapBits.clear();
    }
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

bool Image::GetTexturedSize(int& width, int& height) {
    if (!GetTexture()) {
        width = 0;
        height = 0;
        return false;
    }
    width = mWidth;
    height = mHeight;
    return true;
}

bool Image::GetPixels(uint32_t* buffer, size_t bufferSize) {
    if (buffer == nullptr || mWidth < 0 || mHeight < 0) return false;
    const uint64_t count = static_cast<uint64_t>(mWidth) * static_cast<uint64_t>(mHeight);
    if (bufferSize / 4 < count) return false;
    if (!mInAtlas) return ReadPixels(0, mTextureRowOffset, mWidth, mHeight, buffer);
    if (!mRotatedInAtlas) return ReadPixels(mAtlasX, mAtlasY, mWidth, mHeight, buffer);

    // Stored a quarter turn clockwise: read the height x width block and
    // turn it back. Image pixel (x, y) is block pixel (height - 1 - y, x).
    std::vector<uint32_t> turned(static_cast<size_t>(count));
    if (!ReadPixels(mAtlasX, mAtlasY, mHeight, mWidth, turned.data())) return false;
    const size_t w = static_cast<size_t>(mWidth);
    const size_t h = static_cast<size_t>(mHeight);
    for (size_t y = 0; y < h; ++y)
        for (size_t x = 0; x < w; ++x) buffer[y * w + x] = turned[x * h + (h - 1 - y)];
    return true;
}

bool Image::TestHitBit(int x, int y) const {
    if (!mHasHitMap || x < 0 || y < 0 || x >= mHitMapWidth || y >= mHitMapHeight) return false;
    const size_t bit = static_cast<size_t>(x) + static_cast<size_t>(y) * mHitMapWidth;
    if (bit / 32 >= mHitMapBits.size()) return false;
    return (mHitMapBits[bit / 32] >> (bit % 32)) & 1u;
}

bool Image::HitTest(float x, float y) const {
    if (!mHasHitMap) return true;
    // A point that maps to no integer (zero-sized image, NaN) is outside.
    int mapX = 0;
    int mapY = 0;
    if (!TruncateToInt(static_cast<float>(mHitMapWidth) * x / GetScaledWidth(), mapX) ||
        !TruncateToInt(static_cast<float>(mHitMapHeight) * y / GetScaledHeight(), mapY))
        return false;
    return TestHitBit(mapX, mapY);
}

int Image::GetAnimationFrame(int timeMs) const {
    return mRecord ? mRecord->mAnim.GetFrameAtTime(timeMs) : 0;
}

const ImageAnimInfo* Image::GetAnimationInfo() const {
    return mRecord ? &mRecord->mAnim : nullptr;
}

float Image::GetCellWidth() const {
    return mRecord ? mRecord->mCelWidth : GetScaledWidth();
}

float Image::GetCellHeight() const {
    return mRecord ? mRecord->mCelHeight : GetScaledHeight();
}

int Image::GetHotSpotX() const {
    return mRecord ? mRecord->mHotSpotX : 0;
}

int Image::GetHotSpotY() const {
    return mRecord ? mRecord->mHotSpotY : 0;
}

}  // namespace Engine
