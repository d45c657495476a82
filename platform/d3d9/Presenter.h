#pragma once
// Where Present puts a finished frame. The device core knows only this
// interface; the SDL2 window presenter lives in SdlPresenter.cpp.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>

#include "platform/d3d9/D3D9Types.h"

namespace SoftD3D {

// A read-only view of 32-bit pixels (A8R8G8B8 or X8R8G8B8), rows top down.
struct PixelView {
    const uint32_t* pixels = nullptr;
    UINT width = 0;
    UINT height = 0;
    UINT pitchInPixels = 0;
    D3DFORMAT format = D3DFMT_UNKNOWN;
    // The content stamp of the pixels (PixelSurface::Content); 0 when unknown.
    uint64_t content = 0;

    uint32_t At(UINT x, UINT y) const { return pixels[size_t(y) * pitchInPixels + x]; }
};

class Presenter {
public:
    virtual ~Presenter() = default;
    // Shows the frame, stretched to the window's client area. A frame whose
    // content the window shows already is not copied again. `drawn`: the
    // device rasterised anything since the last present; false when every
    // batch repeated a picture it kept (the test probes report it).
    virtual bool Present(const PixelView& frame, bool drawn) = 0;
    // The client area, used when the present parameters leave the size 0.
    virtual bool ClientSize(UINT* width, UINT* height) = 0;
    // The refresh rate of the window's display in Hz; 0 when unknown.
    virtual int RefreshRate() = 0;
};

// Maps a window handle to the SDL_Window behind it (as void*), or null. Until
// the window layer installs one, no handle names a window and every device
// presents into memory only.
void SetWindowResolver(std::function<void*(HWND)> resolver);

// Chooses how SDL backs window surfaces, before the first one is made: on a
// machine without a GPU driver the plain surface in memory, since a texture
// drawn by a software OpenGL costs milliseconds a frame; otherwise SDL's own
// choice. A choice already made (SDL_FRAMEBUFFER_ACCELERATION in the
// environment or set by the program) stands. CreateWindowPresenter calls it;
// a benchmark timing the same present calls it before taking a surface.
void ChooseWindowFramebuffer();

// A presenter for the window behind the handle, or null when there is none.
std::unique_ptr<Presenter> CreateWindowPresenter(HWND window);

}  // namespace SoftD3D
