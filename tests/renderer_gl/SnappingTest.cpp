// Pixel snapping of single quads under a draw scale, read from the positions
// the recording fake's draws take from the vertex array.
#include <cmath>

#include "Fixtures.h"
#include "foundation/Matrix3.h"
#include "graphics/ImageRes.h"

namespace GlTest {
namespace {

// Holds a corner and a size. LastQuad fills it with the top-left corner and the extent, in the
// scaled pixels the fake records.
struct Rect {
    float x, y, w, h;
};

// Uses the recording fake driver, so a test can check geometry after EndFrame by reading the
// vertex positions each draw took.
class SnappingTest : public FakeDriverTest {
protected:
    // The rectangle spanned by the last draw's six vertices.
    static Rect LastQuad() {
        // Each caller draws and ends a frame before this, so at least one draw is recorded and
        // back() is the quad just drawn.
        const Draw& draw = Fake().draws.back();
        // xy holds interleaved x, y pairs. Starting every bound at the first vertex avoids
        // sentinel values.
        float left = draw.xy[0], right = left, top = draw.xy[1], bottom = top;
        // Steps over whole pairs only; the i + 1 bound keeps a trailing odd value from being read
        // as an x without its y.
        for (size_t i = 0; i + 1 < draw.xy.size(); i += 2) {
            left = std::min(left, draw.xy[i]);
            right = std::max(right, draw.xy[i]);
            top = std::min(top, draw.xy[i + 1]);
            bottom = std::max(bottom, draw.xy[i + 1]);
        }
        // Size is max minus min. Vertices at x = 21 and x = 85 give x 21 and width 64.
        return {left, top, right - left, bottom - top};
    }
};

TEST_F(SnappingTest, QuadsSnapToWholePixelsAndToTheirCellSize) {
    enum class Place { kAt, kTranslated, kRotated };
    struct Case {
        const char* what;
        float scale;
        bool snapping;
        Place place;
        int columns;  // of the image's record; 0: no record
        float x, y, w, h;
        Rect drawn;  // in scaled pixels
    };
    // Scale 2 with snapping: 10.3 doubles to 20.6 and rounds to 21, and 31.6 doubles to 63.2 and
    // goes to the 64-pixel cell. A 20 x 30 quad doubles to 40 x 60, too far from 64, so it only
    // rounds its position (10.7 gives 21.4, then 21). With two columns the cell is 32: 15.6 gives
    // 31.2 and becomes 32, while the height's 32.4 stays. Translated, 26.2 and 26.0 double to 52.4
    // and 52; half the snapped 64 back from these is 20.4 and 20, drawn at 20. Rotated, the sides
    // swap and stay unsnapped.
    const Case cases[] = {
        {"no scale: never snapped",
         1.0f,
         true,
         Place::kAt,
         0,
         10.3f,
         10.3f,
         31.6f,
         32.0f,
         {10.3f, 10.3f, 31.6f, 32.0f}},
        {"scaled and snapped to the 64-pixel cell",
         2.0f,
         true,
         Place::kAt,
         0,
         10.3f,
         10.3f,
         31.6f,
         32.0f,
         {21.0f, 21.0f, 64.0f, 64.0f}},
        {"snapping off: only scaled",
         2.0f,
         false,
         Place::kAt,
         0,
         10.3f,
         10.3f,
         31.6f,
         32.0f,
         {20.6f, 20.6f, 63.2f, 64.0f}},
        {"far from the cell size: the size stays",
         2.0f,
         true,
         Place::kAt,
         0,
         10.3f,
         10.7f,
         20.0f,
         30.0f,
         {21.0f, 21.0f, 40.0f, 60.0f}},
        {"two columns: 32-pixel cells",
         2.0f,
         true,
         Place::kAt,
         2,
         4.0f,
         4.0f,
         15.6f,
         16.2f,
         {8.0f, 8.0f, 32.0f, 32.4f}},
        {"translated: placed by its centre",
         2.0f,
         true,
         Place::kTranslated,
         0,
         26.2f,
         26.0f,
         31.6f,
         32.0f,
         {20.0f, 20.0f, 64.0f, 64.0f}},
        {"rotated: never snapped",
         2.0f,
         true,
         Place::kRotated,
         0,
         26.2f,
         26.0f,
         31.6f,
         32.0f,
         {20.4f, 20.4f, 64.0f, 63.2f}},
    };
    Start();
    Engine::GlImage& image = NewImage();
    // A white 64 x 64 image. Without a record the cases expect this whole size as the cell that
    // snapped sizes reach.
    const std::vector<uint32_t> pixels(64 * 64, 0xFFFFFFFFu);
    ASSERT_TRUE(image.SetPixels(64, 64, pixels.data()));
    // One record serves every case; only its column count changes between them.
    Engine::ImageRes record;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Scale and snapping are set before BeginFrame, so each case's frame draws under its own
        // settings.
        renderer_->SetDrawScale(c.scale, c.scale);
        renderer_->SetPixelSnapping(c.snapping);
        record.mCols = c.columns;
        // A column count of 0 detaches the record, so that case runs as an image with no record at
        // all.
        image.SetResourceRecord(c.columns ? &record : nullptr);
        ASSERT_TRUE(renderer_->BeginFrame());
        Engine::ImageDrawOptions size;
        // These flags make the draw use size.width and size.height in place of the image's own 64
        // x 64.
        size.flags = Engine::ImageDrawOptions::kWidth | Engine::ImageDrawOptions::kHeight;
        size.width = c.w;
        size.height = c.h;
        switch (c.place) {
            case Place::kAt:
                renderer_->DrawImageAtWithOptions(&image, c.x, c.y, &size);
                break;
            case Place::kTranslated: {
                const Engine::Matrix3 m = Engine::TranslationMatrix3(c.x, c.y);
                renderer_->DrawImageWithOptions(&image, &m, &size);
                break;
            }
            case Place::kRotated: {
                const Engine::Matrix3 m =
                    Engine::RotationMatrix3(3.14159265f / 2) * Engine::TranslationMatrix3(c.x, c.y);
                renderer_->DrawImageWithOptions(&image, &m, &size);
                break;
            }
        }
        ASSERT_TRUE(renderer_->EndFrame());
        // EndFrame has flushed the batch, so the last recorded draw is this case's quad.
        const Rect drawn = LastQuad();
        // The 1e-4 tolerance absorbs float error in unsnapped values such as 20.6 and 63.2.
        EXPECT_NEAR(drawn.x, c.drawn.x, 1e-4);
        EXPECT_NEAR(drawn.y, c.drawn.y, 1e-4);
        EXPECT_NEAR(drawn.w, c.drawn.w, 1e-4);
        EXPECT_NEAR(drawn.h, c.drawn.h, 1e-4);
    }
    // Detaches the record before the local record is destroyed, so the image keeps no pointer to
    // it.
    image.SetResourceRecord(nullptr);
}

TEST_F(SnappingTest, AQuadTheClipperCutsIsDrawnAsCutNotSnapped) {
    Start();
    Engine::GlImage& image = NewImage();
    const std::vector<uint32_t> pixels(64 * 64, 0xFFFFFFFFu);
    ASSERT_TRUE(image.SetPixels(64, 64, pixels.data()));
    renderer_->SetDrawScale(2.0f, 2.0f);
    renderer_->SetPixelSnapping(true);
    ASSERT_TRUE(renderer_->BeginFrame());
    // The clip spans x 0..30 in game units. The quad spans 10.3..41.9, so the clipper cuts its
    // right side.
    renderer_->SetClipRect(Engine::FloatRect(0.0f, 0.0f, 30.0f, 100.0f));
    Engine::ImageDrawOptions size;
    size.flags = Engine::ImageDrawOptions::kWidth | Engine::ImageDrawOptions::kHeight;
    size.width = 31.6f;
    size.height = 32.0f;
    renderer_->DrawImageAtWithOptions(&image, 10.3f, 10.3f, &size);
    ASSERT_TRUE(renderer_->EndFrame());
    const Rect drawn = LastQuad();
    // Cut at x = 30 in game units, then scaled.
    EXPECT_NEAR(drawn.x, 20.6f, 1e-4);
    // The left edge 10.3 doubles to 20.6 and the cut at 30 doubles to 60. The width 39.4 is
    // neither rounded nor pushed to the 64 cell.
    EXPECT_NEAR(drawn.w, 60.0f - 20.6f, 1e-4);
    EXPECT_NEAR(drawn.y, 20.6f, 1e-4);
    // The height is untouched by the clip, so it is only doubled: 32 gives 64.
    EXPECT_NEAR(drawn.h, 64.0f, 1e-4);
}

}  // namespace
}  // namespace GlTest
