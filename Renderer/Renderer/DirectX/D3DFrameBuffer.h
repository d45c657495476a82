#pragma once
// Lets the Direct3D 9 renderer draw into a texture: level 0 of the texture as
// the render target (plus a depth surface of the same size, made but never
// bound). Begin swaps it in for the device's own target and begins the scene;
// End ends the scene and puts the saved surfaces back.
//
// States: empty -> created (surfaces held) -> active (between Begin and End)
// -> created ... -> released. Runs inside a frame or a reset, under the
// device lock.
#include <cstdint>
#include <memory>

#include "platform/d3d9/D3D9.h"

namespace Engine {

class D3D9Renderer;

class D3DFrameBuffer {
public:
    D3DFrameBuffer() = default;
    ~D3DFrameBuffer();
    D3DFrameBuffer(const D3DFrameBuffer&) = delete;
    D3DFrameBuffer& operator=(const D3DFrameBuffer&) = delete;

    // On the current Direct3D 9 renderer; false when surfaces are held
    // already or the device refuses.
    bool Create(IDirect3DTexture9* texture);
    bool Begin();
    // Whether the scene ended; the saved surfaces are restored either way.
    bool End();
    // Sets the saved surfaces back on the device and releases them.
    void Restore();
    // Releases the saved surfaces without calling the device.
    void DropSaved();
    // Ends an active scene, then releases every surface.
    void Release();

    IDirect3DSurface9* GetTargetSurface() const { return mTarget; }
    bool IsActive() const { return mActive != 0; }

private:
    IDirect3DDevice9* Device() const;

    // Not owned: the renderer current when the frame buffer was made.
    std::weak_ptr<D3D9Renderer> mRenderer;
    IDirect3DSurface9* mTarget = nullptr;
    IDirect3DSurface9* mDepth = nullptr;
    IDirect3DSurface9* mSavedTarget = nullptr;
    IDirect3DSurface9* mSavedDepth = nullptr;
    uint8_t mActive = 0;
};

}  // namespace Engine
