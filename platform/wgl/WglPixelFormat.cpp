/*
 * Offers exactly one OpenGL pixel format to code written against the Windows pixel-format calls,
 * backed by SDL windows. PrepareGlWindowAttributes must run before a window is created, so that
 * SDL builds it with the sizes the descriptor reports. ChoosePixelFormat, DescribePixelFormat and
 * SetPixelFormat then resolve the device context to an SDL window through ResolveGlWindow and
 * answer with format index 1. Indices are 1-based, and 0 means failure.
 */
#include <SDL.h>

#include <algorithm>
#include <cstring>

#include "platform/wgl/Wgl.h"
#include "platform/wgl/WglWindows.h"

namespace {
// Valid format indices run from 1 to this count.
constexpr int kFormatCount = 1;

// The one format on offer. SDL is asked for at least these sizes, so the
// descriptor states what every window made after PrepareGlWindowAttributes has.
PIXELFORMATDESCRIPTOR OfferedFormat() {
    PIXELFORMATDESCRIPTOR format{};
    format.nSize = sizeof(PIXELFORMATDESCRIPTOR);
    format.nVersion = 1;
    format.dwFlags = PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | PFD_DOUBLEBUFFER;
    format.iPixelType = PFD_TYPE_RGBA;
    format.cColorBits = 32;
    format.cRedBits = 8;
    format.cRedShift = 16;
    format.cGreenBits = 8;
    format.cGreenShift = 8;
    format.cBlueBits = 8;
    format.cBlueShift = 0;
    format.cDepthBits = 16;
    format.iLayerType = PFD_MAIN_PLANE;
    return format;
}
}  // namespace

namespace Platform {
void PrepareGlWindowAttributes() {
    const PIXELFORMATDESCRIPTOR format = OfferedFormat();
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, format.cRedBits);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, format.cGreenBits);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, format.cBlueBits);
    // Alpha and stencil are never set in OfferedFormat, so the {} initialization leaves them at
    // zero and SDL is asked for neither.
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, format.cAlphaBits);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, format.cDepthBits);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, format.cStencilBits);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_COMPATIBILITY);
}
}  // namespace Platform

int ChoosePixelFormat(HDC dc, const PIXELFORMATDESCRIPTOR* request) {
    // Fails with 0 when the device context leads to no SDL window.
    if (!request || !Platform::ResolveGlWindow(dc)) return 0;
    // Only the pixel type and the OpenGL flag are checked. Depth, colour bits and the other
    // requested fields are ignored, and the answer is always format 1.
    if (request->iPixelType != PFD_TYPE_RGBA || !(request->dwFlags & PFD_SUPPORT_OPENGL)) return 0;
    return 1;
}

int DescribePixelFormat(HDC dc, int format, UINT bytes, PIXELFORMATDESCRIPTOR* descriptor) {
    if (!Platform::ResolveGlWindow(dc)) return 0;
    // A null descriptor is the query form of the call: it reports how many formats exist without
    // checking the index.
    if (!descriptor) return kFormatCount;
    if (format < 1 || format > kFormatCount) return 0;
    const PIXELFORMATDESCRIPTOR offered = OfferedFormat();
    // Copies at most `bytes`, so a caller passing a smaller size receives only that prefix, and 0
    // copies nothing. The return value is the format count either way.
    std::memcpy(descriptor, &offered, std::min<size_t>(bytes, sizeof(offered)));
    return kFormatCount;
}

BOOL SetPixelFormat(HDC dc, int format, const PIXELFORMATDESCRIPTOR*) {
    // The descriptor argument is ignored. The call succeeds only when the resolved window was
    // created with SDL_WINDOW_OPENGL.
    if (format < 1 || format > kFormatCount) return FALSE;
    return Platform::ResolveOpenGlWindow(dc) ? TRUE : FALSE;
}
