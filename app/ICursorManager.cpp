/*
 * Decides whether the game draws its own cursor image and draws it. Images are stored per kind in
 * a fixed table, and `mCurrentKind` picks the entry. Touch input overrides everything: while it is
 * active, custom cursors count as off and the system cursor is shown. `Tick` lets the platform's
 * `UpdateCursor` run first, then advances `mTime`. `mTime` is the clock that `ComputeCursorFrame`
 * uses to pick the animation cell that `DrawCursor` cuts from the image.
 */
#include "app/ICursorManager.h"

#include <memory>

#include "app/IZoomManager.h"
#include "app/InputManager.h"
#include "app/System.h"
#include "foundation/Matrix3.h"
#include "graphics/FloatToInt.h"
#include "graphics/Graphics.h"
#include "graphics/Image.h"
#include "graphics/RendererRecords.h"

namespace Engine {

namespace {

// With no input manager registered, touch counts as inactive, so the cursor settings decide alone.
bool TouchActive() {
    const std::shared_ptr<InputManager> input = System::GetInputManager();
    return input && input->IsTouchActive();
}

}  // namespace

ICursorManager::ICursorManager() = default;

ICursorManager::~ICursorManager() = default;

bool ICursorManager::IsSoftwareCursorShown() {
    return mEnabled && UsesCustomCursors() && ImageOfKind(mCurrentKind) != nullptr;
}

bool ICursorManager::UsesCustomCursors() {
    if (TouchActive()) return false;
    return mUseCustomCursors;
}

// Both entries are overwritten, null included; a null image means that kind falls back to the
// system cursor.
bool ICursorManager::SetCursorImage(int kind, Image* image, Image* secondImage) {
    if (!IsKnownKind(kind)) return false;
    mImages[kind] = image;
    mSecondImages[kind] = secondImage;
    return true;
}

void ICursorManager::SetCursorImagePlain(int kind, Image* image) {
    SetCursorImage(kind, image, nullptr);
}

void ICursorManager::Tick(float seconds) {
    UpdateCursor();
    mTime += seconds;
}

bool ICursorManager::ShouldShowOsCursor() {
    if (TouchActive()) return true;
    if (!mEnabled) return false;
    if (mUseCustomCursors && ImageOfKind(mCurrentKind) != nullptr) return false;
    return true;
}

FloatRect ICursorManager::ComputeCursorFrame(Image* image) {
    const int w = TruncateOr(image->GetCellWidth(), 0);
    const int h = TruncateOr(image->GetCellHeight(), 0);
    FloatRect frame(0.0f, 0.0f, static_cast<float>(w), static_cast<float>(h));
    if (w <= 0 || h <= 0) return frame;
    // A scaled size equal to one cell means the image holds a single picture, so the whole cell at
    // the origin is used.
    if (image->GetScaledWidth() == static_cast<float>(w) &&
        image->GetScaledHeight() == static_cast<float>(h))
        return frame;
    const int columns = image->GetPixelWidth() / w;
    const int rows = image->GetPixelHeight() / h;
    // A cell larger than the image: no strip to step through.
    if (columns <= 0 || rows <= 0) return frame;
    // The clock is passed in hundredths of a second. Example: a 32x32 cell in a 128x64 image gives
    // 4 columns and 2 rows; frame 5 maps to x = 32*(5%4) = 32 and y = 32*((5/4)%2) = 32.
    const int frameIndex = image->GetAnimationFrame(TruncateOr(mTime / 0.01f, 0));
    // A negative frame index keeps the first cell.
    if (frameIndex < 0) return frame;
    frame.x = static_cast<float>(w * (frameIndex % columns));
    frame.y = static_cast<float>(h * ((frameIndex / columns) % rows));
    return frame;
}

void ICursorManager::DrawCursor(Graphics& g) {
    if (!IsSoftwareCursorShown()) return;
    const std::shared_ptr<IZoomManager> zoom = System::GetZoomManager();
    if (!zoom) return;
    // Every draw state the cursor depends on is set here rather than inherited from earlier
    // drawing in the frame.
    g.SetDrawColor(Color(255, 255, 255, 255));
    g.SetBlendMode(0);
    g.SetAuxFlag(false);
    g.SetBlendingEnabled(true);
    g.SetLinearFiltering(false);
    g.SetPixelSnapping(false);
    g.SetWrapMode(1);

    const Vector2 pointer = zoom->GetPointerWindowPosition();
    // Indexing directly is sound here because `IsSoftwareCursorShown` already required the kind to
    // be in range and to have an image.
    Image* image = mImages[mCurrentKind];
    // The hot spot pairs "HotSpotY" with x and "HotSpotX" with y, as the
    // system cursors made from the same images do.
    const Matrix3 matrix = TranslationMatrix3(pointer.x - static_cast<float>(image->GetHotSpotY()),
                                              pointer.y - static_cast<float>(image->GetHotSpotX()));
    ImageDrawOptions options;
    // The image is drawn at one cell's size, taking only the current animation cell as its source.
    options.flags =
        ImageDrawOptions::kWidth | ImageDrawOptions::kHeight | ImageDrawOptions::kSourceRect;
    options.width = image->GetCellWidth();
    options.height = image->GetCellHeight();
    options.rect = ComputeCursorFrame(image);
    g.DrawImageOptions(image, matrix, options);
}

}  // namespace Engine
