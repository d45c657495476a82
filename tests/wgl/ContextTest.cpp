#include <GL/gl.h>
#include <GL/glext.h>

#include <cstring>
#include <thread>
#include <vector>

#include "platform/win32/WinTime.h"
#include "wgl/GlWindowFixture.h"

namespace WglTest {
namespace {

class ContextTest : public GlWindowFixture {
protected:
    // Pixel format set and a context current, as the device does it.
    HGLRC MakeCurrentContext() {
        // The pixel format must be set before the context is made: ChoosePixelFormat gives an
        // index, and SetPixelFormat binds it with the same double-buffered RGBA request of 32
        // colour and 16 depth bits.
        const PIXELFORMATDESCRIPTOR request = DeviceRequest();
        if (SetPixelFormat(Dc(), ChoosePixelFormat(Dc(), &request), &request) != TRUE)
            return nullptr;
        // Made through MakeContext, so if wglMakeCurrent then fails the context is still deleted
        // at tear-down; any failed step gives nullptr, which callers assert against.
        HGLRC context = MakeContext();
        if (!context || wglMakeCurrent(Dc(), context) != 1) return nullptr;
        return context;
    }

    // Casts whatever wglGetProcAddress returns to the caller's pointer type; a null stays null, so
    // callers check before calling.
    template <typename Fn>
    Fn Entry(const char* name) {
        return reinterpret_cast<Fn>(wglGetProcAddress(name));
    }
};

TEST_F(ContextTest, CreatingLeavesTheCurrentContextAlone) {
    HGLRC context = MakeContext();
    ASSERT_NE(context, nullptr);
    EXPECT_EQ(wglGetCurrentContext(), nullptr);
    EXPECT_EQ(SDL_GL_GetCurrentContext(), nullptr);

    ASSERT_EQ(wglMakeCurrent(Dc(), context), 1);
    EXPECT_EQ(wglGetCurrentContext(), context);
    // A second context is made while the first is current, to show creation never switches the
    // current context.
    HGLRC second = MakeContext();
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, context);
    EXPECT_EQ(wglGetCurrentContext(), context) << "a new context is not made current";
}

TEST_F(ContextTest, ContextNeedsAnOpenGlWindow) {
    // UnknownDc names no window the resolver knows, PlainDc is a window made without
    // SDL_WINDOW_OPENGL, and null names none; each is refused.
    EXPECT_EQ(wglCreateContext(UnknownDc()), nullptr);
    EXPECT_EQ(wglCreateContext(PlainDc()), nullptr);
    EXPECT_EQ(wglCreateContext(nullptr), nullptr);
}

TEST_F(ContextTest, CurrentContextIsACompatibilityContextWithTheOfferedFormat) {
    ASSERT_NE(MakeCurrentContext(), nullptr);
    // Fixed-function matrices and client arrays work: no error from either.
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(0, kWidth, kHeight, 0, -1, 1);
    glEnableClientState(GL_VERTEX_ARRAY);
    glDisableClientState(GL_VERTEX_ARRAY);
    EXPECT_EQ(glGetError(), GLenum{GL_NO_ERROR});

    // A core profile would give null here, so the assertion stops before strstr reads it.
    const char* extensions = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
    ASSERT_NE(extensions, nullptr) << "a core profile has no extension string";
    EXPECT_NE(std::strstr(extensions, "GL_ARB_multitexture"), nullptr);

    GLint bits = 0;
    glGetIntegerv(GL_DEPTH_BITS, &bits);
    EXPECT_GE(bits, 16);
    glGetIntegerv(GL_RED_BITS, &bits);
    EXPECT_EQ(bits, 8);
}

TEST_F(ContextTest, EntryPointsNeedACurrentContext) {
    HGLRC context = MakeContext();
    ASSERT_NE(context, nullptr);
    // Before wglMakeCurrent even names that resolve later give null; afterwards a null name still
    // gives null.
    EXPECT_EQ(wglGetProcAddress("glGenFramebuffersEXT"), nullptr);
    EXPECT_EQ(wglGetProcAddress("wglSwapIntervalEXT"), nullptr);
    ASSERT_EQ(wglMakeCurrent(Dc(), context), TRUE);
    EXPECT_NE(wglGetProcAddress("glGenFramebuffersEXT"), nullptr);
    EXPECT_EQ(wglGetProcAddress(nullptr), nullptr);
}

TEST_F(ContextTest, FetchedEntryPointsDrawIntoAFramebufferObject) {
    ASSERT_NE(MakeCurrentContext(), nullptr);
    auto genFramebuffers = Entry<PFNGLGENFRAMEBUFFERSEXTPROC>("glGenFramebuffersEXT");
    auto bindFramebuffer = Entry<PFNGLBINDFRAMEBUFFEREXTPROC>("glBindFramebufferEXT");
    auto attachTexture = Entry<PFNGLFRAMEBUFFERTEXTURE2DEXTPROC>("glFramebufferTexture2DEXT");
    auto checkStatus = Entry<PFNGLCHECKFRAMEBUFFERSTATUSEXTPROC>("glCheckFramebufferStatusEXT");
    auto deleteFramebuffers = Entry<PFNGLDELETEFRAMEBUFFERSEXTPROC>("glDeleteFramebuffersEXT");
    auto activeTexture = Entry<PFNGLACTIVETEXTUREARBPROC>("glActiveTextureARB");
    ASSERT_TRUE(genFramebuffers && bindFramebuffer && attachTexture && checkStatus &&
                deleteFramebuffers && activeTexture);

    // Setting unit 1 and reading it back shows the fetched entry acts on the current context; unit
    // 0 is restored before the texture is bound.
    activeTexture(GL_TEXTURE1_ARB);
    GLint unit = 0;
    glGetIntegerv(GL_ACTIVE_TEXTURE_ARB, &unit);
    EXPECT_EQ(unit, GL_TEXTURE1_ARB);
    activeTexture(GL_TEXTURE0_ARB);

    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    // A 4x4 RGBA8 texture with no initial data serves only as the colour attachment; pixel (2,1)
    // read below lies inside it.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 4, 4, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    GLuint framebuffer = 0;
    genFramebuffers(1, &framebuffer);
    bindFramebuffer(GL_FRAMEBUFFER_EXT, framebuffer);
    attachTexture(GL_FRAMEBUFFER_EXT, GL_COLOR_ATTACHMENT0_EXT, GL_TEXTURE_2D, texture, 0);
    ASSERT_EQ(checkStatus(GL_FRAMEBUFFER_EXT), GLenum{GL_FRAMEBUFFER_COMPLETE_EXT});

    // Each channel is a whole byte over 255, so the read-back must give the exact bytes, alpha
    // included, as the attachment is RGBA8.
    glClearColor(0x33 / 255.0f, 0x66 / 255.0f, 0x99 / 255.0f, 0xCC / 255.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    unsigned char pixel[4] = {};
    glReadPixels(2, 1, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
    EXPECT_EQ(pixel[0], 0x33);
    EXPECT_EQ(pixel[1], 0x66);
    EXPECT_EQ(pixel[2], 0x99);
    EXPECT_EQ(pixel[3], 0xCC);

    // Unbinding before deleting returns drawing to the window; the final glGetError covers every
    // call above.
    bindFramebuffer(GL_FRAMEBUFFER_EXT, 0);
    deleteFramebuffers(1, &framebuffer);
    glDeleteTextures(1, &texture);
    EXPECT_EQ(glGetError(), GLenum{GL_NO_ERROR});
}

TEST_F(ContextTest, WindowClearsAndSwaps) {
    ASSERT_NE(MakeCurrentContext(), nullptr);
    glClearColor(0x10 / 255.0f, 0x80 / 255.0f, 0xF0 / 255.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    unsigned char pixel[4] = {};
    // Reads the last pixel of the 16x8 window, (15,7), so the clear reached the far corner.
    glReadPixels(kWidth - 1, kHeight - 1, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
    EXPECT_EQ(pixel[0], 0x10);
    EXPECT_EQ(pixel[1], 0x80);
    EXPECT_EQ(pixel[2], 0xF0);
    EXPECT_EQ(SwapBuffers(Dc()), TRUE);
    // A swap is refused for a DC the resolver does not know and for a window without OpenGL.
    EXPECT_EQ(SwapBuffers(UnknownDc()), FALSE);
    EXPECT_EQ(SwapBuffers(PlainDc()), FALSE);
}

TEST_F(ContextTest, SwapIntervalThroughTheFetchedPair) {
    EXPECT_EQ(wglSwapIntervalEXT(1), FALSE) << "no current context";
    ASSERT_NE(MakeCurrentContext(), nullptr);
    auto setInterval = Entry<BOOL (*)(int)>("wglSwapIntervalEXT");
    auto getInterval = Entry<int (*)()>("wglGetSwapIntervalEXT");
    // The fetched pointers must be the exported functions themselves.
    ASSERT_EQ(setInterval, &wglSwapIntervalEXT);
    ASSERT_EQ(getInterval, &wglGetSwapIntervalEXT);
    for (int interval : {1, 0, 1}) {
        EXPECT_EQ(setInterval(interval), TRUE) << interval;
        EXPECT_EQ(getInterval(), interval);
    }
}

TEST_F(ContextTest, SwapsOnASoftwareDriverWaitForTheRefreshByTheInterval) {
    // Mesa's software rasterisers accept an interval but never wait on swap;
    // a GPU driver waits itself, on real time, so the case is for them only.
    ASSERT_NE(MakeCurrentContext(), nullptr);
    const char* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    ASSERT_NE(renderer, nullptr);
    if (!std::strstr(renderer, "llvmpipe") && !std::strstr(renderer, "softpipe") &&
        !std::strstr(renderer, "swrast"))
        GTEST_SKIP() << renderer << " waits for the refresh itself";
    DWORD now = 0;
    Platform::SetMillisecondClock([&now] { return now; }, [&now](DWORD ms) { now += ms; });
    struct Case {
        int interval;
        std::vector<DWORD> returns;  // the clock after each of four swaps
    };
    // The offscreen display reports no rate: 60 Hz.
    for (const Case& c : {Case{1, {0, 17, 34, 50}}, Case{2, {0, 34, 67, 100}},
                          Case{0, {0, 0, 0, 0}}}) {
        SCOPED_TRACE(c.interval);
        now = 0;
        ASSERT_EQ(wglSwapIntervalEXT(c.interval), TRUE);
        std::vector<DWORD> returns;
        for (int k = 0; k < 4; ++k) {
            EXPECT_EQ(SwapBuffers(Dc()), TRUE);
            returns.push_back(now);
        }
        EXPECT_EQ(returns, c.returns);
        // An immediate swap between the cases starts each one afresh.
        ASSERT_EQ(wglSwapIntervalEXT(0), TRUE);
        EXPECT_EQ(SwapBuffers(Dc()), TRUE);
    }
    Platform::SetMillisecondClock(nullptr);
}

TEST_F(ContextTest, AContextIsCurrentOnOneThreadAtATime) {
    HGLRC context = MakeCurrentContext();
    ASSERT_NE(context, nullptr);
    HGLRC seen = context;
    BOOL made = TRUE;
    BOOL deleted = TRUE;
    // The other thread tries to take and delete the context while it is still current on the main
    // thread.
    std::thread([&] {
        seen = wglGetCurrentContext();
        made = wglMakeCurrent(Dc(), context);
        deleted = wglDeleteContext(context);
        SDL_TLSCleanup();  // SDL keeps per-thread data for threads it did not start
    }).join();
    EXPECT_EQ(seen, nullptr) << "the loader thread has no context";
    EXPECT_EQ(made, FALSE);
    EXPECT_EQ(deleted, FALSE);
    EXPECT_EQ(wglGetCurrentContext(), context);

    // Released here, it may move to the other thread.
    ASSERT_EQ(wglMakeCurrent(nullptr, nullptr), TRUE);
    // Once the main thread has released it, the other thread may make it current.
    std::thread([&] {
        made = wglMakeCurrent(Dc(), context);
        seen = wglGetCurrentContext();
        // Released before the thread ends, so tear-down does not delete a context left current on
        // a finished thread.
        wglMakeCurrent(nullptr, nullptr);
        SDL_TLSCleanup();
    }).join();
    EXPECT_EQ(made, TRUE);
    EXPECT_EQ(seen, context);
}

TEST_F(ContextTest, DeletingTheCurrentContextReleasesIt) {
    HGLRC context = MakeCurrentContext();
    ASSERT_NE(context, nullptr);
    EXPECT_EQ(wglDeleteContext(context), TRUE);
    // Drops the handle from the fixture's list so tear-down does not delete it a second time.
    Forget(context);
    EXPECT_EQ(wglGetCurrentContext(), nullptr);
    EXPECT_EQ(SDL_GL_GetCurrentContext(), nullptr);
    // Once a handle is deleted, both delete and make-current refuse it.
    EXPECT_EQ(wglDeleteContext(context), FALSE) << "already deleted";
    EXPECT_EQ(wglMakeCurrent(Dc(), context), FALSE);
    EXPECT_EQ(wglDeleteContext(nullptr), FALSE);
}

TEST_F(ContextTest, FailedMakeCurrentLeavesNoContext) {
    HGLRC context = MakeCurrentContext();
    ASSERT_NE(context, nullptr);
    // A failed make-current leaves no context current, not even the one that was current before.
    EXPECT_EQ(wglMakeCurrent(UnknownDc(), context), FALSE);
    EXPECT_EQ(wglGetCurrentContext(), nullptr);
    EXPECT_EQ(SDL_GL_GetCurrentContext(), nullptr);
}

}  // namespace
}  // namespace WglTest
