/*
 * Checks the GDI layer against windows from the shared fixture: device contexts for a window and
 * for the screen, painting, and a memory bitmap stretched onto a window. It also pins down object
 * lifetimes: a selected bitmap cannot be deleted, a deleted DC cannot be drawn from, stock objects
 * survive deletion, and malformed bitmap parameters are refused.
 */
#include "platform/win32/WinGdi.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "tests/platform/WinWindowTestSupport.h"

namespace {

using WinWindowTest::kWindowedStyle;

class WinWindowGdi : public WinWindowTest::WindowFixture {};

TEST_F(WinWindowGdi, DeviceContextsAndPainting) {
    // 206 x 129 is the windowed frame around a 200 x 100 client area: 3 pixels on each side, 26 on
    // top and 3 at the bottom.
    HWND window = Make(kWindowedStyle, 0, 0, 206, 129);
    ASSERT_NE(window, nullptr);
    HDC dc = GetDC(window);
    EXPECT_EQ(dc, static_cast<HDC>(window));  // what the WGL stand-in expects
    EXPECT_EQ(WindowFromDC(dc), window);
    EXPECT_EQ(GetDeviceCaps(dc, BITSPIXEL), 32);
    EXPECT_EQ(ReleaseDC(window, dc), 1);

    HDC screen = GetDC(nullptr);
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(GetDeviceCaps(screen, BITSPIXEL), 32);
    EXPECT_EQ(WindowFromDC(screen), nullptr);
    EXPECT_EQ(ReleaseDC(nullptr, screen), 1);

    PAINTSTRUCT paint;
    // BeginPaint hands back the same DC as GetDC and marks the whole 200 x 100 client area as
    // needing paint.
    EXPECT_EQ(BeginPaint(window, &paint), dc);
    EXPECT_EQ(paint.rcPaint.right, 200);
    EXPECT_EQ(paint.rcPaint.bottom, 100);
    EXPECT_TRUE(EndPaint(window, &paint));

    // A handle that no window was created with yields no DC.
    EXPECT_EQ(GetDC(reinterpret_cast<HWND>(uintptr_t{0x1234})), nullptr);
}

TEST_F(WinWindowGdi, SnapshotBitmapStretchesOntoTheWindow) {
    HWND window = Make(kWindowedStyle, 0, 0, 206, 129);
    ASSERT_NE(window, nullptr);
    std::vector<uint32_t> pixels(8 * 4, 0xFF112233u);
    HBITMAP bitmap = CreateBitmap(8, 4, 1, 32, pixels.data());
    ASSERT_NE(bitmap, nullptr);
    HDC dc = GetDC(window);
    HDC memory = CreateCompatibleDC(dc);
    ASSERT_NE(memory, nullptr);
    HGDIOBJ previous = SelectObject(memory, bitmap);
    ASSERT_NE(previous, nullptr);
    EXPECT_TRUE(StretchBlt(dc, 0, 10, 200, 80, memory, 0, 0, 8, 4, SRCCOPY));
    EXPECT_FALSE(DeleteObject(bitmap));  // still selected
    // Selecting the old object back returns the bitmap and releases it, so the next delete
    // succeeds and a further one fails on the dead handle.
    EXPECT_EQ(SelectObject(memory, previous), bitmap);
    EXPECT_TRUE(DeleteObject(bitmap));
    EXPECT_FALSE(DeleteObject(bitmap));
    EXPECT_TRUE(DeleteDC(memory));
    // The memory DC is gone, so blitting from it fails.
    EXPECT_FALSE(StretchBlt(dc, 0, 0, 1, 1, memory, 0, 0, 1, 1, SRCCOPY));
    ReleaseDC(window, dc);

    HGDIOBJ brush = GetStockObject(BLACK_BRUSH);
    ASSERT_NE(brush, nullptr);
    EXPECT_TRUE(DeleteObject(brush));  // stock objects stay
    EXPECT_EQ(GetStockObject(BLACK_BRUSH), brush);
}

TEST_F(WinWindowGdi, BadBitmapsAreRefused) {
    EXPECT_EQ(CreateBitmap(0, 4, 1, 32, nullptr), nullptr);
    EXPECT_EQ(CreateBitmap(4, -1, 1, 32, nullptr), nullptr);
    EXPECT_EQ(CreateBitmap(4, 4, 2, 32, nullptr), nullptr);
    EXPECT_EQ(CreateBitmap(4, 4, 1, 0, nullptr), nullptr);
    // 2^30 x 2^30 pixels at 4 bytes each would be 2^62 bytes, and the request is refused.
    EXPECT_EQ(CreateBitmap(1 << 30, 1 << 30, 1, 32, nullptr), nullptr);
    HBITMAP mask = CreateBitmap(3, 3, 1, 1, nullptr);  // rows padded to 16 bits
    ASSERT_NE(mask, nullptr);
    EXPECT_TRUE(DeleteObject(mask));
}

}  // namespace
