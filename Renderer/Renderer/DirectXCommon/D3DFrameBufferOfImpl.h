/*
 * Implements the render-to-texture frame buffer. Create takes level 0 of a texture and a matching
 * depth surface from the current renderer's device. Begin saves the device's targets and switches
 * to the texture; End and Release switch back. The device is looked up through the weak renderer
 * reference on every call, so once the renderer is gone the device calls are skipped.
 */
#pragma once
// Member definitions of D3DFrameBufferOf; included only where a device
// instantiates it.
#include "Renderer/Renderer/DirectXCommon/CheckD3DResult.h"
#include "Renderer/Renderer/DirectXCommon/D3DFrameBufferOf.h"
#include "Renderer/Renderer/DirectXCommon/D3DRendererOf.h"
#include "Renderer/Renderer/DirectXCommon/ReleaseAndClear.h"
#include "graphics/GraphicsServices.h"

namespace Engine {

template <class Api>
D3DFrameBufferOf<Api>::~D3DFrameBufferOf() {
    // Release ends any active scene first, so destroying a frame buffer mid-scene still puts the
    // device's targets back.
    Release();
}

template <class Api>
typename Api::Device* D3DFrameBufferOf<Api>::GetDevice() const {
    const std::shared_ptr<D3DRendererOf<Api>> renderer = mRenderer.lock();
    return renderer ? renderer->GetDevice() : nullptr;
}

template <class Api>
bool D3DFrameBufferOf<Api>::Create(DeviceTexture* texture) {
    // A second Create on a frame buffer that already holds a target fails and leaves the held
    // surfaces as they are.
    if (mTarget != nullptr) return false;
    mRenderer = CurrentRendererOf<Api>();
    Device* device = GetDevice();
    if (texture == nullptr || device == nullptr ||
        !CheckD3DResult(texture->GetSurfaceLevel(0, &mTarget), Api::kFrameBufferName, __LINE__)) {
        // Clearing here leaves the object empty, so Create can be tried again.
        mTarget = nullptr;
        mRenderer.reset();
        return false;
    }
    UINT width = 0, height = 0;
    Api::GetSurfaceSize(mTarget, width, height);
    if (!CheckD3DResult(Api::CreateDepthSurface(device, width, height, &mDepth),
                        Api::kFrameBufferName, __LINE__)) {
        mDepth = nullptr;
        // Undoes the target taken above, so a failed Create holds nothing.
        ReleaseAndClear(mTarget);
        mRenderer.reset();
        return false;
    }
    return true;
}

template <class Api>
bool D3DFrameBufferOf<Api>::Begin() {
    Device* device = GetDevice();
    if (mActive || mTarget == nullptr || device == nullptr) return false;
    if (!CheckD3DResult(Api::GetRenderTarget(device, &mSavedTarget), Api::kFrameBufferName,
                        __LINE__)) {
        mSavedTarget = nullptr;
        return false;
    }
    if (!CheckD3DResult(device->GetDepthStencilSurface(&mSavedDepth), Api::kFrameBufferName,
                        __LINE__)) {
        mSavedDepth = nullptr;
        // Each failed step releases what the earlier steps saved, so nothing stays saved after a
        // refusal.
        ReleaseAndClear(mSavedTarget);
        return false;
    }
    // Drawing into a texture runs without a depth buffer.
    if (!CheckD3DResult(Api::SetTargetWithoutDepth(device, mTarget), Api::kFrameBufferName,
                        __LINE__)) {
        DropSaved();
        return false;
    }
    const bool depthOff = CheckD3DResult(Api::DetachDepth(device), Api::kFrameBufferName, __LINE__);
    const bool begun =
        depthOff && CheckD3DResult(device->BeginScene(), Api::kFrameBufferName, __LINE__);
    if (!begun) {
        // The target was already swapped by this point, so the saved surfaces go back on the
        // device before returning.
        Restore();
        return false;
    }
    mActive = 1;
    return true;
}

template <class Api>
bool D3DFrameBufferOf<Api>::End() {
    if (!mActive) return false;
    Device* device = GetDevice();
    const bool ended =
        device != nullptr && CheckD3DResult(device->EndScene(), Api::kFrameBufferName, __LINE__);
    Restore();
    // Cleared even when EndScene fails, so the next Begin is allowed.
    mActive = 0;
    return ended;
}

template <class Api>
void D3DFrameBufferOf<Api>::Restore() {
    if (Device* device = GetDevice()) Api::RestoreTargets(device, mSavedTarget, mSavedDepth);
    DropSaved();
}

template <class Api>
void D3DFrameBufferOf<Api>::DropSaved() {
    ReleaseAndClear(mSavedTarget);
    ReleaseAndClear(mSavedDepth);
}

template <class Api>
void D3DFrameBufferOf<Api>::Release() {
    if (mActive) {
        if (Device* device = GetDevice()) device->EndScene();
        Restore();
        mActive = 0;
    }
    DropSaved();
    ReleaseAndClear(mTarget);
    ReleaseAndClear(mDepth);
    mRenderer.reset();
}

}  // namespace Engine
