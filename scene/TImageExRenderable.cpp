/*
 * Draws one cell of an image strip with its own colour, blending, filtering and pan. The cell
 * geometry is read from the image when the image is bound. Update advances the strip time and the
 * pan, and Draw picks the cell from that time. The image is held as a weak pointer, and GetImage,
 * Draw and HitTest fetch it again by id through the resource manager once it has expired. SetImage
 * resets the playback and display state, while SetImageById replaces only the image and its
 * geometry. Draw also counts unchanged matrices to decide on pixel snapping, and runs the end
 * callback at each draw past the animation table's total.
 */
#include "scene/TImageExRenderable.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "app/IResourceManager.h"
#include "app/System.h"
#include "foundation/FloatRect.h"
#include "foundation/ForceImageFlag.h"
#include "graphics/FloatToInt.h"
#include "graphics/Graphics.h"
#include "graphics/Image.h"
#include "graphics/ImageAnimInfo.h"

namespace Engine {

namespace {

// The number of unchanged draws needed before pixel snapping turns on. Any count above it means no
// reference matrix yet, and Draw then treats the strip as already stable.
constexpr int32_t kStableDrawLimit = 10;

// Saturates instead of wrapping: 40000 becomes 32767 and -40000 becomes -32768.
int16_t ToInt16(int64_t value) {
    return static_cast<int16_t>(std::clamp<int64_t>(value, std::numeric_limits<int16_t>::min(),
                                                    std::numeric_limits<int16_t>::max()));
}

// Whole cells of `cell` in `size`: at least 1 (a cell larger than the image
// is the whole image) and within the 16-bit field.
int16_t CellsAcross(float size, float cell) {
    // A 100-wide image with 30-wide cells gives 3 columns. The leftover 10 pixels are not counted
    // as a column.
    const int cells = TruncateOr(size / cell, 1);
    return ToInt16(std::max(cells, 1));
}

std::shared_ptr<Image> FetchImage(const std::string& id) {
    // An empty id gives no image without asking the resource manager. A missing manager also gives
    // null.
    if (id.empty()) return nullptr;
    const std::shared_ptr<IResourceManager> resources = System::GetResourceManager();
    return resources ? resources->GetImage(id, 0) : nullptr;
}

// offset + speed x dt, brought back within one cell while keeping its sign.
float StepPan(float offset, float speed, float dt, float cellSize) {
    const float u = offset + speed * dt;
    // A zero cell size would divide by zero, so the offset is left to grow without wrapping.
    if (cellSize == 0.0f) return u;
    // Removes whole cells toward zero, so the sign survives. With a cell of 64, u = 150 gives 22
    // and u = -150 gives -22.
    return u - cellSize * std::trunc(u / cellSize);
}

}  // namespace

TImageExRenderable::TImageExRenderable(const std::shared_ptr<Image>& image) {
    // The zeroed matrix is replaced at the first draw, because mStableDraws starts above the
    // limit.
    mLastMatrix.Zero();
    SetImage(image);
}

TImageExRenderable::TImageExRenderable(const std::string& imageId) : mImageId(imageId) {
    mLastMatrix.Zero();
    // A failed fetch still resets the state through SetImage(nullptr), leaving the default
    // one-cell geometry.
    SetImage(FetchImage(imageId));
}

std::unique_ptr<TClipContent> TImageExRenderable::Clone() const {
    // The copy shares the cached image and keeps the current cell, time and pan. It holds its own
    // copy of the end callback.
    return std::make_unique<TImageExRenderable>(*this);
}

void TImageExRenderable::SetImage(const std::shared_ptr<Image>& image) {
    // Leaves the start cell, pan speeds, colour-given flag and own colour as they were. The draw
    // colour becomes white until SetClipColor or SetOwnColor runs again.
    mImage = image;
    mCurrentCell = 0;
    mPlaying = 0;
    mPaused = 0;
    mReversed = 0;
    mVisible = 1;
    mFiltering = 1;
    mBlending = 1;
    mBlendMode = 0;
    mClipColor = Color(255, 255, 255, 255);
    mDrawColor = Color(255, 255, 255, 255);
    mPanU = 0.0f;
    mPanV = 0.0f;
    // Any value above kStableDrawLimit makes the next Draw adopt its matrix as the reference.
    mStableDraws = 100000;
    mElapsed = 0.0f;
    // Without an image, the previous columns, rows and cell sizes stay.
    if (image) ReadCellGeometry(*image);
}

void TImageExRenderable::SetImageById(const std::string& id) {
    mImageId = id;
    // Playback, colours, pan and the current cell are kept. A failed fetch clears the cached
    // image, and later GetImage calls retry the id.
    const std::shared_ptr<Image> image = FetchImage(id);
    mImage = image;
    if (image) ReadCellGeometry(*image);
}

void TImageExRenderable::ReadCellGeometry(const Image& image) {
    const float width = image.GetScaledWidth();
    const float height = image.GetScaledHeight();
    // A cell of size 0 or less stands for the whole image.
    mCellWidth = image.GetCellWidth() > 0.0f ? image.GetCellWidth() : width;
    mCellHeight = image.GetCellHeight() > 0.0f ? image.GetCellHeight() : height;
    // A 256 x 64 image with 64 x 64 cells gives 4 columns, 1 row and 4 cells. With no cell size it
    // gives one cell of 256 x 64.
    mColumns = CellsAcross(width, mCellWidth);
    mRows = CellsAcross(height, mCellHeight);
    // Multiplied in 64 bits and then saturated, so 300 x 300 = 90000 becomes 32767. Columns and
    // rows are at least 1, so the count is never 0.
    mCellCount = ToInt16(static_cast<int64_t>(mColumns) * mRows);
    // The source rectangle starts as the first cell. Draw offsets it by the cell's column and row.
    mSourceX = 0.0f;
    mSourceY = 0.0f;
    mSourceWidth = mCellWidth;
    mSourceHeight = mCellHeight;
}

std::shared_ptr<Image> TImageExRenderable::GetImage() {
    std::shared_ptr<Image> image = mImage.lock();
    if (!image) {
        image = FetchImage(mImageId);
        // A null result is cached too, so callers get null until the id resolves.
        mImage = image;
    }
    return image;
}

int TImageExRenderable::GetWidth() {
    const std::shared_ptr<Image> image = GetImage();
    // Reads the image's own cell size, not mCellWidth. An image without a cell size therefore does
    // not report its full width here.
    return image ? TruncateOr(image->GetCellWidth(), 0) : 0;
}

int TImageExRenderable::GetHeight() {
    const std::shared_ptr<Image> image = GetImage();
    return image ? TruncateOr(image->GetCellHeight(), 0) : 0;
}

void TImageExRenderable::SetStartCell(int n) {
    mElapsed = 0.0f;
    mPaused = 0;
    // Not checked against the cell count. Draw wraps the cell through its modulo by columns and
    // rows.
    mStartCell = ToInt16(n);
    mCurrentCell = mStartCell;
    // A one-cell image never plays, so Draw keeps showing the start cell.
    mPlaying = (mColumns > 1 || mRows > 1) ? 1 : 0;
}

void TImageExRenderable::Rewind() {
    // Leaves the playing and paused flags unchanged.
    mCurrentCell = mStartCell;
    mElapsed = 0.0f;
}

void TImageExRenderable::Pause() {
    mPaused = 1;
}

void TImageExRenderable::Resume() {
    mPaused = 0;
}

void TImageExRenderable::SetClipColor(const Color& color) {
    mClipColor = color;
    mDrawColor = ModulateColors(mClipColor, mOwnColor);
}

void TImageExRenderable::SetOwnColor(const Color& color) {
    mOwnColor = color;
    mDrawColor = ModulateColors(mClipColor, mOwnColor);
}

void TImageExRenderable::SetBlendMode(uint32_t mode) {
    mBlendMode = mode;
}

void TImageExRenderable::SetBlendingEnabled(bool on) {
    mBlending = on ? 1 : 0;
}

void TImageExRenderable::SetFiltering(bool on) {
    // The force flag is read only when this is called.
    mFiltering = (on || GetForceImageFlag()) ? 1 : 0;
}

void TImageExRenderable::SetShown(bool shown) {
    mVisible = shown ? 1 : 0;
}

void TImageExRenderable::SetColorGiven(bool given) {
    mColorGiven = given ? 1 : 0;
}

void TImageExRenderable::SetReversed(bool reversed) {
    mReversed = reversed ? 1 : 0;
}

void TImageExRenderable::SetPanSpeed(float u, float v) {
    mPanSpeedU = u;
    mPanSpeedV = v;
}

void TImageExRenderable::SetEndCallback(EndCallback callback) {
    mEndCallback = std::move(callback);
}

void TImageExRenderable::Update(float dt) {
    // Time advances only while the strip plays and is not paused.
    if (mPlaying != 0 && mPaused == 0) mElapsed += dt;
    if (mPanSpeedU == 0.0f && mPanSpeedV == 0.0f) return;
    // The pan runs whether or not the strip plays.
    mPanU = StepPan(mPanU, mPanSpeedU, dt, mSourceWidth);
    mPanV = StepPan(mPanV, mPanSpeedV, dt, mSourceHeight);
}

void TImageExRenderable::Draw(Graphics& graphics, const Transform2D& matrix) {
    const std::shared_ptr<Image> image = GetImage();
    if (!image || mVisible == 0) return;
    // A negative dt could leave the time negative, so it is clamped here before it is turned into
    // a frame time.
    if (mElapsed < 0.0f) mElapsed = 0.0f;

    if (mPlaying != 0) {
        // The time is in hundredths of a second: 1.25 s gives 125.
        const int time = TruncateOr(mElapsed * 100.0f, std::numeric_limits<int>::max());
        // The table's frame is relative to the start cell: frame 2 with start cell 4 gives cell 6.
        mCurrentCell = ToInt16(static_cast<int64_t>(image->GetAnimationFrame(time)) + mStartCell);
        const ImageAnimInfo* info = image->GetAnimationInfo();
        // A paused strip past its end, or a table without a positive total, never runs the
        // callback.
        if (mEndCallback && info != nullptr && info->mTotal > 0 && info->mTotal <= time &&
            mPaused == 0) {
            // From a copy: the callback may replace or clear itself.
            const EndCallback callback = mEndCallback;
            callback();
        }
        // Mirrors the cell within the strip: with 8 cells, cell 2 becomes 8 - 2 - 1 = 5.
        if (mReversed != 0) mCurrentCell = ToInt16(mCellCount - (mCurrentCell % mCellCount) - 1);
    }
    // With 4 columns and 2 rows, cell 6 is column 2, row 1. Cells beyond the grid start again at
    // the top.
    const int column = mCurrentCell % mColumns;
    const int row = (mCurrentCell / mColumns) % mRows;

    if (mStableDraws > kStableDrawLimit) {
        mLastMatrix = matrix;
        mStableDraws = kStableDrawLimit;
    }
    // An unchanged matrix counts up to the limit. Any change resets the count to 0, so snapping
    // stays off for the next ten unchanged draws.
    if (mLastMatrix.SameDecomposition(matrix)) {
        if (mStableDraws < kStableDrawLimit) ++mStableDraws;
    } else {
        mStableDraws = 0;
    }
    mLastMatrix = matrix;

    graphics.SetDrawColor(mDrawColor);
    graphics.SetBlendMode(mBlendMode);
    graphics.SetAuxFlag(mColorGiven != 0);
    graphics.SetBlendingEnabled(mBlending != 0);
    graphics.SetLinearFiltering(mFiltering != 0);
    // Snapping is on only at exactly the limit.
    graphics.SetPixelSnapping(mStableDraws == kStableDrawLimit);

    // Half the gap between the source width and the truncated cell width. A 64.6 cell with a
    // matching source gives 0.3.
    const float x = (mSourceWidth - static_cast<float>(TruncateOr(mCellWidth, 0))) * 0.5f;
    const float cellX = mCellWidth * static_cast<float>(column) + mSourceX;
    const float cellY = mCellHeight * static_cast<float>(row) + mSourceY;
    // Repeat wrapping is used only for a wrapped image with a non-zero pan. The source moves
    // against the pan offset.
    if ((mPanU != 0.0f || mPanV != 0.0f) && image->IsWrapped()) {
        graphics.SetWrapMode(kWrapRepeat);
        const FloatRect source(cellX - mPanU, cellY - mPanV, mSourceWidth, mSourceHeight);
        graphics.DrawImageRegionWithMatrix(image.get(), matrix, source, x, 0.0f);
    } else {
        graphics.SetWrapMode(kWrapClamp);
        // In the clamped path, a negative source origin draws nothing.
        if (mSourceX >= 0.0f && mSourceY >= 0.0f) {
            const FloatRect source(cellX, cellY, mSourceWidth, mSourceHeight);
            graphics.DrawImageRegionWithMatrix(image.get(), matrix, source, x, 0.0f);
        }
    }
}

bool TImageExRenderable::HitTest(float x, float y) {
    const std::shared_ptr<Image> image = GetImage();
    if (!image) return false;
    const float halfWidth = static_cast<float>(TruncateOr(mCellWidth, 0)) * 0.5f;
    const float halfHeight = static_cast<float>(TruncateOr(mCellHeight, 0)) * 0.5f;
    // Shifts the centre-based point to the image's top-left corner. With a 64 x 32 cell, the point
    // (0, 0) is tested at (32, 16).
    return image->HitTest(x + halfWidth, y + halfHeight);
}

}  // namespace Engine
