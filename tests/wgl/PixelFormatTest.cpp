/*
 * Checks the three pixel-format calls against the fixture's device contexts, where exactly one
 * format, number 1, is offered. A request from DeviceRequest() chooses format 1, describes it as a
 * double-buffered RGBA OpenGL window format with at least 32 colour and 16 depth bits, and sets
 * it. Each refusal is tested by changing one thing from that valid request. The last test installs
 * a device-context resolver through Platform::SetGlDcResolver, after which only the handles it
 * maps are accepted.
 */
#include <cstring>

#include "wgl/GlWindowFixture.h"

namespace WglTest {
namespace {

class PixelFormatTest : public GlWindowFixture {};

TEST_F(PixelFormatTest, DeviceRequestGetsAFormatThatPassesItsChecks) {
    const PIXELFORMATDESCRIPTOR request = DeviceRequest();
    const int format = ChoosePixelFormat(Dc(), &request);
    // ASSERT rather than EXPECT because the describe and set calls below reuse this value and mean
    // nothing if it is not 1.
    ASSERT_EQ(format, 1);

    PIXELFORMATDESCRIPTOR described{};
    // The result is the number of formats on the device, not a success flag, so 1 is expected here
    // just as in the count query below.
    EXPECT_EQ(DescribePixelFormat(Dc(), format, sizeof(described), &described), 1);
    EXPECT_EQ(described.nSize, sizeof(PIXELFORMATDESCRIPTOR));
    EXPECT_EQ(described.iPixelType, PFD_TYPE_RGBA);
    EXPECT_GE(described.cColorBits, 32);
    EXPECT_GE(described.cDepthBits, 16);
    const DWORD wanted = PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | PFD_DOUBLEBUFFER;
    // Masking lets the format carry extra flags; only the three asked for must be present.
    EXPECT_EQ(described.dwFlags & wanted, wanted);

    EXPECT_EQ(SetPixelFormat(Dc(), format, &request), TRUE);
}

TEST_F(PixelFormatTest, ChooseRefusesWhatCannotBeOffered) {
    struct Case {
        const char* name;
        bool knownDc;
        BYTE pixelType;
        DWORD flags;
        bool nullRequest;
    };
    const DWORD gl = PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | PFD_DOUBLEBUFFER;
    // Each case differs from the valid request in exactly one way, so a refusal can be laid to
    // that one change.
    const Case cases[] = {
        {"unknown device context", false, PFD_TYPE_RGBA, gl, false},
        {"colour-index pixels", true, 1, gl, false},
        {"no OpenGL support asked", true, PFD_TYPE_RGBA, PFD_DRAW_TO_WINDOW, false},
        {"no descriptor", true, PFD_TYPE_RGBA, gl, true},
    };
    for (const Case& c : cases) {
        PIXELFORMATDESCRIPTOR request = DeviceRequest();
        request.iPixelType = c.pixelType;
        request.dwFlags = c.flags;
        EXPECT_EQ(
            ChoosePixelFormat(c.knownDc ? Dc() : UnknownDc(), c.nullRequest ? nullptr : &request),
            0)
            << c.name;
    }
    // With no device context and no descriptor, the call returns 0.
    EXPECT_EQ(ChoosePixelFormat(nullptr, nullptr), 0);
}

TEST_F(PixelFormatTest, DescribeCountsAndBoundsItsCopy) {
    // Index 0 and no buffer ask only for how many formats exist.
    EXPECT_EQ(DescribePixelFormat(Dc(), 0, 0, nullptr), 1)
        << "a null descriptor asks for the count";
    PIXELFORMATDESCRIPTOR described{};
    // Indices start at 1 and only one format exists, so 0 and 2 are both out of range and return
    // 0.
    EXPECT_EQ(DescribePixelFormat(Dc(), 0, sizeof(described), &described), 0);
    EXPECT_EQ(DescribePixelFormat(Dc(), 2, sizeof(described), &described), 0);
    EXPECT_EQ(DescribePixelFormat(UnknownDc(), 1, sizeof(described), &described), 0);

    // Only the bytes the caller says it has are written.
    unsigned char block[sizeof(PIXELFORMATDESCRIPTOR)];
    std::memset(block, 0xAB, sizeof(block));
    // A 4-byte buffer holds only the first two WORD fields, nSize and nVersion.
    EXPECT_EQ(DescribePixelFormat(Dc(), 1, 4, reinterpret_cast<PIXELFORMATDESCRIPTOR*>(block)), 1);
    WORD size = 0;
    // Copying the field out avoids reading a WORD through an unaligned byte-array pointer.
    std::memcpy(&size, block, sizeof(size));
    EXPECT_EQ(size, sizeof(PIXELFORMATDESCRIPTOR));
    // The 0xAB fill pattern shows that nothing past the 4 bytes granted was written.
    for (size_t i = 4; i < sizeof(block); ++i) ASSERT_EQ(block[i], 0xAB) << "byte " << i;
}

TEST_F(PixelFormatTest, SetNeedsTheFormatAndAnOpenGlWindow) {
    const PIXELFORMATDESCRIPTOR request = DeviceRequest();
    EXPECT_EQ(SetPixelFormat(Dc(), 2, &request), FALSE);
    EXPECT_EQ(SetPixelFormat(Dc(), 0, &request), FALSE);
    EXPECT_EQ(SetPixelFormat(UnknownDc(), 1, &request), FALSE);
    // A format is set only on a window that was created for OpenGL.
    EXPECT_EQ(SetPixelFormat(PlainDc(), 1, &request), FALSE) << "window made without OpenGL";
}

TEST_F(PixelFormatTest, DeviceContextsMapThroughTheHook) {
    // A window stand-in whose GetDC hands out its own numbers.
    HDC dc = reinterpret_cast<HDC>(uintptr_t{0x77});
    // The resolver maps this one handle to the fixture's window and answers null for every other
    // handle.
    Platform::SetGlDcResolver([this, dc](HDC asked) -> HWND {
        return asked == dc ? static_cast<HWND>(window_) : nullptr;
    });
    const PIXELFORMATDESCRIPTOR request = DeviceRequest();
    EXPECT_EQ(ChoosePixelFormat(dc, &request), 1);
    EXPECT_EQ(SetPixelFormat(dc, 1, &request), TRUE);
    // The message says the fixture's own Dc() is no longer accepted once the resolver decides
    // which handles are device contexts.
    EXPECT_EQ(ChoosePixelFormat(Dc(), &request), 0) << "the window handle is no device context now";
}

}  // namespace
}  // namespace WglTest
