#pragma once
// Lets a Direct3D renderer draw into a texture: level 0 of the texture as the
// render target (plus a depth surface of the same size, made but never
// bound). Begin swaps it in for the device's own target, without a depth
// surface, and begins the scene; End ends the scene and puts the saved
// surfaces back. One copy for both devices: `Api` (D3D9Api, D3D8Api) names
// the interfaces and the calls in which the two versions differ. The
// members are defined in D3DFrameBufferOfImpl.h and instantiated once per
// device.
//
// States: empty -> created (surfaces held) -> active (between Begin and End)
// -> created ... -> released. Runs inside a frame or a reset, under the
// device lock.
#include <cstdint>
#include <memory>

namespace Engine {

template <class Api>
class D3DRendererOf;

template <class Api>
class D3DFrameBufferOf {
public:
    using Device = typename Api::Device;
    using Surface = typename Api::Surface;
    using DeviceTexture = typename Api::DeviceTexture;

    D3DFrameBufferOf() = default;
    ~D3DFrameBufferOf();
    D3DFrameBufferOf(const D3DFrameBufferOf&) = delete;
    D3DFrameBufferOf& operator=(const D3DFrameBufferOf&) = delete;

    // On the current renderer of this device; false when surfaces are held
    // already or the device refuses.
    bool Create(DeviceTexture* texture);
    bool Begin();
    // Whether the scene ended; the saved surfaces are restored either way.
    bool End();
    // Sets the saved surfaces back on the device and releases them.
    void Restore();
    // Releases the saved surfaces without calling the device.
    void DropSaved();
    // Ends an active scene, then releases every surface.
    void Release();

    Surface* GetTargetSurface() const { return mTarget; }
    bool IsActive() const { return mActive != 0; }

private:
    Device* GetDevice() const;

    // Not owned: the renderer current when the frame buffer was made.
    std::weak_ptr<D3DRendererOf<Api>> mRenderer;
    Surface* mTarget = nullptr;
    Surface* mDepth = nullptr;
    Surface* mSavedTarget = nullptr;
    Surface* mSavedDepth = nullptr;
    uint8_t mActive = 0;
};

}  // namespace Engine
