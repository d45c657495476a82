#include "Renderer/Renderer/DirectX/D3DFrameBuffer.h"

#include "Renderer/Renderer/DirectX/CheckD3DResult.h"
#include "Renderer/Renderer/DirectX/D3D9Renderer.h"
#include "graphics/GraphicsServices.h"

namespace Engine {

namespace {

template <class T>
void ReleaseAndClear(T*& object) {
    if (object != nullptr) object->Release();
    object = nullptr;
}

}  // namespace

D3DFrameBuffer::~D3DFrameBuffer() {
    Release();
}

IDirect3DDevice9* D3DFrameBuffer::Device() const {
    const std::shared_ptr<D3D9Renderer> renderer = mRenderer.lock();
    return renderer ? renderer->GetDevice() : nullptr;
}

bool D3DFrameBuffer::Create(IDirect3DTexture9* texture) {
    if (mTarget != nullptr) return false;
    mRenderer = std::dynamic_pointer_cast<D3D9Renderer>(GetCurrentRenderer());
    IDirect3DDevice9* device = Device();
    if (texture == nullptr || device == nullptr ||
        !CheckD3DResult(texture->GetSurfaceLevel(0, &mTarget), "D3DFrameBuffer", __LINE__)) {
        mTarget = nullptr;
        mRenderer.reset();
        return false;
    }
    D3DSURFACE_DESC desc{};
    mTarget->GetDesc(&desc);
    if (!CheckD3DResult(
            device->CreateDepthStencilSurface(desc.Width, desc.Height, D3DFMT_D16,
                                              D3DMULTISAMPLE_NONE, 0, TRUE, &mDepth, nullptr),
            "D3DFrameBuffer", __LINE__)) {
        mDepth = nullptr;
        ReleaseAndClear(mTarget);
        mRenderer.reset();
        return false;
    }
    return true;
}

bool D3DFrameBuffer::Begin() {
    IDirect3DDevice9* device = Device();
    if (mActive || mTarget == nullptr || device == nullptr) return false;
    if (!CheckD3DResult(device->GetRenderTarget(0, &mSavedTarget), "D3DFrameBuffer", __LINE__)) {
        mSavedTarget = nullptr;
        return false;
    }
    if (!CheckD3DResult(device->GetDepthStencilSurface(&mSavedDepth), "D3DFrameBuffer", __LINE__)) {
        mSavedDepth = nullptr;
        ReleaseAndClear(mSavedTarget);
        return false;
    }
    if (!CheckD3DResult(device->SetRenderTarget(0, mTarget), "D3DFrameBuffer", __LINE__)) {
        DropSaved();
        return false;
    }
    // Drawing into a texture runs without a depth buffer.
    const bool depthOff =
        CheckD3DResult(device->SetDepthStencilSurface(nullptr), "D3DFrameBuffer", __LINE__);
    const bool begun = depthOff && CheckD3DResult(device->BeginScene(), "D3DFrameBuffer", __LINE__);
    if (!begun) {
        Restore();
        return false;
    }
    mActive = 1;
    return true;
}

bool D3DFrameBuffer::End() {
    if (!mActive) return false;
    IDirect3DDevice9* device = Device();
    const bool ended =
        device != nullptr && CheckD3DResult(device->EndScene(), "D3DFrameBuffer", __LINE__);
    Restore();
    mActive = 0;
    return ended;
}

void D3DFrameBuffer::Restore() {
    if (IDirect3DDevice9* device = Device()) {
        if (mSavedTarget != nullptr) device->SetRenderTarget(0, mSavedTarget);
        if (mSavedDepth != nullptr) device->SetDepthStencilSurface(mSavedDepth);
    }
    DropSaved();
}

void D3DFrameBuffer::DropSaved() {
    ReleaseAndClear(mSavedTarget);
    ReleaseAndClear(mSavedDepth);
}

void D3DFrameBuffer::Release() {
    if (mActive) {
        if (IDirect3DDevice9* device = Device()) device->EndScene();
        Restore();
        mActive = 0;
    }
    DropSaved();
    ReleaseAndClear(mTarget);
    ReleaseAndClear(mDepth);
    mRenderer.reset();
}

}  // namespace Engine
