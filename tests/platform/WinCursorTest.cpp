/*
 * Tests the platform layer's cursor functions: the ShowCursor display counter and SDL's
 * visibility, shared system cursors, monochrome cursors made from AND/XOR bit planes, colour
 * cursors made from 32-bit pixels, and destruction. The fixture starts SDL video with the
 * offscreen driver and forces the arrow. TearDown destroys every cursor passed through Keep and
 * returns the counter to 0. GetCursorImage exposes the converted pixels, so each shape is checked
 * pixel by pixel.
 */
#include "platform/win32/WinCursor.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <iostream>
#include <vector>

namespace {

// The cursor state is process-wide: each test starts and ends with the arrow
// and a display count of 0.
class WinCursorTest : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        // Video may fail to start; the tests still run, and TearDown quits the subsystem only when
        // it started.
        videoUp_ = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
        SetCursor(LoadCursor(nullptr, IDC_ARROW));
    }
    void TearDown() override {
        for (HCURSOR cursor : made_) DestroyCursor(cursor);
        // ShowCursor returns the new count. From -2 the first loop gives -1 and then 0. From 2 it
        // overshoots to 3, and the second loop brings it back to 0.
        while (ShowCursor(TRUE) < 0) {
        }
        while (ShowCursor(FALSE) > 0) {
        }
        SetCursor(LoadCursor(nullptr, IDC_ARROW));
        if (videoUp_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }

    // Records cursors a test made so that TearDown destroys them. Null results are not recorded,
    // so refused shapes need no cleanup.
    HCURSOR Keep(HCURSOR cursor) {
        if (cursor) made_.push_back(cursor);
        return cursor;
    }
    // SDL_QUERY reads SDL's visibility without changing it.
    static bool SdlShowsCursor() { return SDL_ShowCursor(SDL_QUERY) == SDL_ENABLE; }
    static Platform::CursorImage ImageOf(HCURSOR cursor) {
        Platform::CursorImage image;
        EXPECT_TRUE(Platform::GetCursorImage(cursor, &image));
        return image;
    }

    bool videoUp_ = false;
    std::vector<HCURSOR> made_;
};

TEST_F(WinCursorTest, DisplayCounterDecidesVisibility) {
    struct Step {
        BOOL show;
        int count;
        bool shown;
    };
    // The count starts at 0 and the cursor shows only while it is 0 or more. Two hides reach -2,
    // it takes two shows to be visible again, and the count may rise above 0.
    const Step steps[] = {
        {FALSE, -1, false}, {FALSE, -2, false}, {TRUE, -1, false},
        {TRUE, 0, true},    {TRUE, 1, true},    {FALSE, 0, true},
    };
    for (const Step& step : steps) {
        EXPECT_EQ(ShowCursor(step.show), step.count);
        EXPECT_EQ(SdlShowsCursor(), step.shown) << "count " << step.count;
    }
}

TEST_F(WinCursorTest, RemovedCursorStaysHiddenWhateverTheCount) {
    HCURSOR arrow = LoadCursor(nullptr, IDC_ARROW);
    // SetCursor returns the previous cursor, here the arrow set in SetUp.
    EXPECT_EQ(SetCursor(nullptr), arrow);
    EXPECT_FALSE(SdlShowsCursor());
    // Raising the count to 1 does not bring back a null cursor; only setting a real cursor does.
    EXPECT_EQ(ShowCursor(TRUE), 1);
    EXPECT_FALSE(SdlShowsCursor());
    EXPECT_EQ(SetCursor(arrow), nullptr);
    EXPECT_TRUE(SdlShowsCursor());
}

TEST_F(WinCursorTest, SystemCursorsAreSharedAndHelpIsTheArrow) {
    const char* const ids[] = {IDC_ARROW,  IDC_IBEAM,  IDC_WAIT,    IDC_SIZENWSE, IDC_SIZENESW,
                               IDC_SIZEWE, IDC_SIZENS, IDC_SIZEALL, IDC_NO,       IDC_HAND};
    std::vector<HCURSOR> seen;
    for (const char* id : ids) {
        HCURSOR cursor = LoadCursor(nullptr, id);
        ASSERT_NE(cursor, nullptr) << reinterpret_cast<uintptr_t>(id);
        // Loading an id again returns the same handle, and no two ids in the list share one.
        // IDC_HELP alone is checked to alias the arrow.
        EXPECT_EQ(LoadCursor(nullptr, id), cursor) << "shared";
        EXPECT_EQ(std::count(seen.begin(), seen.end(), cursor), 0);
        seen.push_back(cursor);
    }
    EXPECT_EQ(LoadCursor(nullptr, IDC_HELP), LoadCursor(nullptr, IDC_ARROW));

    // No resources of our own: other numbers, names and instances give nothing.
    EXPECT_EQ(LoadCursor(nullptr, reinterpret_cast<const char*>(uintptr_t{32515})), nullptr);
    EXPECT_EQ(LoadCursor(nullptr, "HAND"), nullptr);
    int instance = 0;
    EXPECT_EQ(LoadCursor(&instance, IDC_ARROW), nullptr);

    // Destroying a shared cursor succeeds and leaves it usable.
    HCURSOR wait = LoadCursor(nullptr, IDC_WAIT);
    // DestroyCursor reports success for a shared cursor, yet the handle still works with
    // SetCursor, while GetCursorImage returns false for it.
    EXPECT_EQ(DestroyCursor(wait), TRUE);
    SetCursor(wait);
    EXPECT_EQ(SetCursor(LoadCursor(nullptr, IDC_ARROW)), wait);
    Platform::CursorImage image;
    EXPECT_FALSE(Platform::GetCursorImage(wait, &image));
}

TEST_F(WinCursorTest, MonochromeCursorReadsPaddedBitPlanes) {
    // 8 pixels wide: each row still takes a 16-bit word. The padding bytes
    // hold bits that would show if rows were read unpadded.
    const uint8_t andPlane[] = {0x9F, 0x00, 0x7F, 0x00};
    const uint8_t xorPlane[] = {0x30, 0xFF, 0x00, 0xFF};
    // An 8x2 cursor with its hot spot at (3,1). At 2 bytes per row each plane is 4 bytes: byte 0
    // is row 0, byte 1 its padding, byte 2 row 1, and byte 3 padding.
    HCURSOR cursor = Keep(CreateCursor(nullptr, 3, 1, 8, 2, andPlane, xorPlane));
    ASSERT_NE(cursor, nullptr);
    const Platform::CursorImage image = ImageOf(cursor);
    ASSERT_EQ(image.width, 8);
    ASSERT_EQ(image.height, 2);
    EXPECT_EQ(image.hotX, 3);
    EXPECT_EQ(image.hotY, 1);
    // Row 0 pixels 0..3 take AND/XOR 1/0, 0/0, 0/1, 1/1.
    const uint32_t row0[] = {0x00000000, 0xFF000000, 0xFFFFFFFF, 0xFF000000};
    // AND 1 with XOR 0 is transparent (0). AND 0 gives opaque black or white by the XOR bit, and
    // AND 1 with XOR 1 is drawn as opaque black.
    for (int x = 0; x < 4; ++x) EXPECT_EQ(image.pixels[x], row0[x]) << "pixel " << x;
    for (int x = 4; x < 8; ++x) EXPECT_EQ(image.pixels[x], 0u) << "pixel " << x;
    // Row 1: only its first pixel is drawn (black).
    EXPECT_EQ(image.pixels[8], 0xFF000000u);
    for (int x = 1; x < 8; ++x) EXPECT_EQ(image.pixels[8 + x], 0u) << "row 1 pixel " << x;

    // Setting the new cursor returns the arrow, and setting the arrow back returns it, so a made
    // cursor can be current.
    EXPECT_EQ(SetCursor(cursor), LoadCursor(nullptr, IDC_ARROW));
    EXPECT_EQ(SetCursor(LoadCursor(nullptr, IDC_ARROW)), cursor);
}

TEST_F(WinCursorTest, BuiltInSizeMonochromeCursorIsMade) {
    std::vector<uint8_t> andPlane(32 * 4, 0xFF), xorPlane(32 * 4, 0x00);
    // Each 32-pixel row takes 4 bytes per plane, so byte 4*4 is the first byte of row 4. The
    // checks below show where the bar ends, between pixels 3 and 4.
    andPlane[4 * 4] = 0x0F;  // a black bar at row 4
    HCURSOR cursor = Keep(CreateCursor(nullptr, 11, 4, 32, 32, andPlane.data(), xorPlane.data()));
    ASSERT_NE(cursor, nullptr);
    const Platform::CursorImage image = ImageOf(cursor);
    EXPECT_EQ(image.pixels[4 * 32 + 3], 0xFF000000u);
    EXPECT_EQ(image.pixels[4 * 32 + 4], 0u);
    // Some drivers give no SDL cursor; the handle and its image must work anyway, so this only
    // prints a note.
    if (!image.hasSdlCursor)
        std::cout << "[ NOTE     ] video driver \"" << SDL_GetCurrentVideoDriver()
                  << "\" has no cursors; the handle works without one\n";
}

TEST_F(WinCursorTest, MonochromeCursorRefusesBadShapes) {
    // Big enough for two 32x32 planes, so the shapes below are refused for their arguments and not
    // for a short buffer.
    const uint8_t plane[32 * 4 * 2] = {};
    EXPECT_EQ(CreateCursor(nullptr, 0, 0, 32, 32, nullptr, plane), nullptr);
    EXPECT_EQ(CreateCursor(nullptr, 0, 0, 32, 32, plane, nullptr), nullptr);
    // Widths 0 and 33 and a negative height are refused, while 32 by 32 is accepted in the
    // previous test.
    EXPECT_EQ(CreateCursor(nullptr, 0, 0, 0, 32, plane, plane), nullptr);
    EXPECT_EQ(CreateCursor(nullptr, 0, 0, 33, 32, plane, plane), nullptr);
    EXPECT_EQ(CreateCursor(nullptr, 0, 0, 32, -1, plane, plane), nullptr);
}

TEST_F(WinCursorTest, ColourCursorKeepsPixelsAboveAlpha60) {
    // Each DWORD holds alpha in its top byte, and the array is read as rows of 3 pixels.
    const DWORD pixels[] = {
        0x3C112233,  // alpha 60: transparent
        0x3D445566,  // alpha 61: opaque
        0x00FFFFFF,  // alpha 0
        0xFF0000FF,  // opaque blue, second row
        0x80102030, 0x3C000000,
    };
    HCURSOR cursor = Keep(Platform::CreateColorCursor(pixels, 3, 2, 1, 1));
    ASSERT_NE(cursor, nullptr);
    const Platform::CursorImage image = ImageOf(cursor);
    ASSERT_EQ(image.width, Platform::kSystemCursorSize);
    ASSERT_EQ(image.height, Platform::kSystemCursorSize);
    // The 3x2 source sits at the top-left of a 32x32 canvas. Kept pixels get alpha 0xFF, and
    // everything else, dropped pixels and padding alike, is 0.
    std::vector<uint32_t> expected(32 * 32, 0);
    expected[1] = 0xFF445566;
    expected[32 + 0] = 0xFF0000FF;
    expected[32 + 1] = 0xFF102030;
    EXPECT_EQ(image.pixels, expected);
    EXPECT_EQ(image.hotX, 1);
    EXPECT_EQ(image.hotY, 1);
}

TEST_F(WinCursorTest, ColourCursorSizeLimitsAndHotSpot) {
    std::vector<DWORD> pixels(33 * 33, 0xFFFFFFFF);
    EXPECT_NE(Keep(Platform::CreateColorCursor(pixels.data(), 32, 32, 0, 0)), nullptr);
    // 32 in each direction is accepted; 33 in either direction, a zero size or null pixels give
    // null.
    EXPECT_EQ(Platform::CreateColorCursor(pixels.data(), 33, 1, 0, 0), nullptr);
    EXPECT_EQ(Platform::CreateColorCursor(pixels.data(), 1, 33, 0, 0), nullptr);
    EXPECT_EQ(Platform::CreateColorCursor(pixels.data(), 0, 4, 0, 0), nullptr);
    EXPECT_EQ(Platform::CreateColorCursor(nullptr, 4, 4, 0, 0), nullptr);

    // A hot spot off the canvas is kept on its edge.
    HCURSOR cursor = Keep(Platform::CreateColorCursor(pixels.data(), 4, 4, 40, -3));
    ASSERT_NE(cursor, nullptr);
    const Platform::CursorImage image = ImageOf(cursor);
    EXPECT_EQ(image.hotX, 31);
    EXPECT_EQ(image.hotY, 0);
}

TEST_F(WinCursorTest, DestroyingTheCurrentCursorBringsBackTheArrow) {
    const DWORD pixel = 0xFF00FF00;
    HCURSOR cursor = Platform::CreateColorCursor(&pixel, 1, 1, 0, 0);
    ASSERT_NE(cursor, nullptr);
    SetCursor(cursor);
    // DestroyIcon also destroys this cursor handle. Destroying the current cursor makes the arrow
    // current again, as the later SetCursor's return shows.
    EXPECT_EQ(DestroyIcon(cursor), TRUE);
    EXPECT_EQ(DestroyCursor(cursor), FALSE) << "already destroyed";
    EXPECT_EQ(SetCursor(cursor), nullptr) << "unknown handles change nothing";
    EXPECT_EQ(SetCursor(LoadCursor(nullptr, IDC_IBEAM)), LoadCursor(nullptr, IDC_ARROW));
    EXPECT_EQ(DestroyCursor(nullptr), FALSE);
}

}  // namespace
