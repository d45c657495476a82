#pragma once
// An image or animation strip as clip content: one cell of the strip, drawn
// centred on the clip's origin, with its own colour, blending, filtering and
// a texture scroll (pan). The image is held weakly and fetched again by id
// once its resource group has let it go.
//
// The strip time reaches the image's animation table in hundredths of a
// second (elapsed x 100); manifests give their delays in these units.
//
// Pixel snapping is on for a strip that stays still: from its first draw,
// and again ten unchanged draws after any move, scale or turn.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "foundation/Color.h"
#include "foundation/Transform2D.h"
#include "foundation/Vector2.h"
#include "scene/TClipContent.h"

namespace Engine {

class Image;

class TImageExRenderable : public TUpdatable {
public:
    using EndCallback = std::function<void()>;

    explicit TImageExRenderable(const std::shared_ptr<Image>& image);
    // Fetches the image through the resource manager.
    explicit TImageExRenderable(const std::string& imageId);

    std::unique_ptr<TClipContent> Clone() const override;
    void Draw(Graphics& graphics, const Transform2D& matrix) override;
    // Stores the clip colour and recomputes the draw colour.
    void SetClipColor(const Color& color) override;
    // Advances the strip time while playing, and the pan in any case.
    void Update(float dt) override;

    // Binds the image and resets every field but the own colour.
    void SetImage(const std::shared_ptr<Image>& image);
    // Stores the id, fetches the image and recomputes the cell geometry only.
    void SetImageById(const std::string& id);
    // The image, fetched again by id (and cached) once the cached one has gone.
    std::shared_ptr<Image> GetImage();
    // The image's cell size, truncated; 0 without an image.
    int GetWidth();
    int GetHeight();

    // Starts the strip at cell n; a strip of one cell does not play.
    void SetStartCell(int n);
    void Rewind();
    void Pause();
    void Resume();

    void SetOwnColor(const Color& color);
    // 1 additive, 0 normal.
    void SetBlendMode(uint32_t mode);
    void SetBlendingEnabled(bool on);
    // Always on while the program-wide force-image flag is set.
    void SetFiltering(bool on);
    void SetShown(bool shown);
    // The element gave a colour; handed to the graphics' auxiliary flag.
    void SetColorGiven(bool given);
    void SetReversed(bool reversed);
    // Pixels per second.
    void SetPanSpeed(float u, float v);
    // Runs at every draw once a played, unpaused strip is past its duration.
    void SetEndCallback(EndCallback callback);

    // (x, y) in the clip's local coordinates; false without an image, true
    // everywhere for an image without a hit map.
    bool HitTest(float x, float y);

    bool IsShown() const { return mVisible != 0; }
    // More than one column or row.
    bool IsAnimated() const { return mColumns > 1 || mRows > 1; }
    bool IsPlaying() const { return mPlaying != 0; }
    bool IsPaused() const { return mPaused != 0; }
    int GetCurrentCell() const { return mCurrentCell; }
    int GetColumns() const { return mColumns; }
    int GetRows() const { return mRows; }
    int GetCellCount() const { return mCellCount; }
    float GetElapsed() const { return mElapsed; }
    Vector2 GetPanOffset() const { return Vector2(mPanU, mPanV); }
    const Color& GetOwnColor() const { return mOwnColor; }
    const Color& GetClipColor() const { return mClipColor; }
    const Color& GetDrawColor() const { return mDrawColor; }
    const EndCallback& GetEndCallback() const { return mEndCallback; }
    const std::string& GetImageId() const { return mImageId; }

private:
    // Columns, rows, cell size, cell count and source rectangle from `image`.
    void ReadCellGeometry(const Image& image);

    int16_t mCurrentCell = 0;
    uint8_t mColorGiven = 0;
    uint8_t mPlaying = 0;
    uint8_t mVisible = 1;
    uint8_t mReversed = 0;
    std::weak_ptr<Image> mImage;
    float mSourceX = 0.0f;
    float mSourceY = 0.0f;
    float mSourceWidth = 0.0f;
    float mSourceHeight = 0.0f;
    float mElapsed = 0.0f;
    int16_t mColumns = 1;
    int16_t mRows = 1;
    float mCellWidth = 0.0f;
    float mCellHeight = 0.0f;
    int16_t mStartCell = 0;
    int16_t mCellCount = 1;
    float mPanU = 0.0f;
    float mPanV = 0.0f;
    float mPanSpeedU = 0.0f;
    float mPanSpeedV = 0.0f;
    uint8_t mPaused = 0;
    uint8_t mFiltering = 1;
    uint8_t mBlending = 1;
    Transform2D mLastMatrix;
    int32_t mStableDraws = 100000;
    uint32_t mBlendMode = 0;
    Color mOwnColor;
    Color mClipColor{255, 255, 255, 255};
    Color mDrawColor{255, 255, 255, 255};
    EndCallback mEndCallback;
    std::string mImageId;
};

}  // namespace Engine
