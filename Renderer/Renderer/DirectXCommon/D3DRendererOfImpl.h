/*
 * Implements a Direct3D renderer as a template over an API-traits class, which supplies the
 * version-specific entry point, present parameters, sampler calls and flags that say what version
 * 8 and version 9 do differently. CreateDevice loads the library, makes the device and fills a
 * cache of render, sampler and texture-stage states. Setters then send only values that differ
 * from that cache. BeginFrame and EndFrame bracket every frame, holding the device lock between
 * them and choosing either the back buffer or a render-target image. ResetWithParameters releases
 * render-target textures, resets the device, rebuilds the cache and recreates those textures, and
 * it serves lost devices, display-mode changes and vsync changes.
 */
#pragma once
// Member definitions of D3DRendererOf; included only where a device
// instantiates it, after the device's image, combiner and texture headers.
#include <algorithm>
#include <cstring>

#include "Renderer/Renderer/DirectXCommon/CheckD3DResult.h"
#include "Renderer/Renderer/DirectXCommon/D3DImage.h"
#include "Renderer/Renderer/DirectXCommon/D3DRendererOf.h"
#include "Renderer/Renderer/DirectXCommon/D3DTables.h"
#include "Renderer/Renderer/DirectXCommon/D3DTextureOf.h"
#include "Renderer/Renderer/DirectXCommon/Direct3DLibrary.h"
#include "app/win32/OsWinData.h"
#include "platform/win32/WinModules.h"
#include "platform/win32/WinWindow.h"

namespace Engine {

namespace D3DRendererDetail {

// Passed to SetPerspectiveSize both when the device is created and whenever the viewport is sent
// again.
constexpr float kFieldOfView = 45.0f;
// Vertex format for QuadVertex, which carries position, diffuse colour and one texture coordinate
// set; DrawTriangleList selects it before drawing.
constexpr DWORD kTriangleFormat = D3DFVF_XYZ | D3DFVF_DIFFUSE | D3DFVF_TEX1;  // 0x142
// Vertex format for LineVertex, which carries no texture coordinates, so DrawLines also unbinds
// every stage texture.
constexpr DWORD kLineFormat = D3DFVF_XYZ | D3DFVF_DIFFUSE;                    // 0x42

// DrawTriangleList passes sizeof(QuadVertex) as the stride, so the struct layout must match
// kTriangleFormat exactly.
static_assert(sizeof(QuadVertex) == 28, "triangles are drawn with a 28-byte stride");
// DrawLines passes sizeof(LineVertex) as the stride, so the struct layout must match kLineFormat.
static_assert(sizeof(LineVertex) == 20, "lines are drawn with a 20-byte stride");

}  // namespace D3DRendererDetail

// Nothing else is set up here; the device and every cached state come from CreateDevice.
template <class Api>
D3DRendererOf<Api>::D3DRendererOf() {
    // Until a device exists the renderer reports a window, not full screen.
    mParameters.Windowed = TRUE;
}

// mDirect3D is null when no device was ever created or it was already destroyed, and then there is
// nothing to release.
template <class Api>
D3DRendererOf<Api>::~D3DRendererOf() {
    if (mDirect3D != nullptr) DestroyDevice();
}

// Capped at kMaxStages so that every index into mStages stays in bounds; for example, a device
// reporting 8 texture stages with a kMaxStages of 4 gives 4. mCaps is zeroed before it is queried,
// so a failed query gives 0 stages.
template <class Api>
int D3DRendererOf<Api>::GetStageCount() const {
    return static_cast<int>(std::min<DWORD>(mCaps.MaxSimultaneousTextures, kMaxStages));
}

// ---- device life ----

template <class Api>
bool D3DRendererOf<Api>::CreateDevice(OsData* window, int width, int height) {
    using namespace D3DRendererDetail;
    // Only a Win32 window description works here, and a renderer that already holds a Direct3D
    // object refuses to create a second device.
    const auto* windows = dynamic_cast<OsWinData*>(window);
    if (windows == nullptr || windows->mWindow == nullptr || mDirect3D != nullptr) return false;
    SetFocus(windows->mWindow);
    // Every failure after this point frees the library and leaves mDirect3D null, so the renderer
    // is back in its empty state and a later CreateDevice may try again.
    HMODULE module = GetDirect3DLibrary();
    if (module == nullptr) return false;
    using CreateFunction = Direct3D* (*)(UINT);
    // The entry point is looked up by the name the traits give, because version 8 and version 9
    // export different creation functions.
    auto create = reinterpret_cast<CreateFunction>(GetProcAddress(module, Api::kCreateEntry));
    if (create == nullptr) {
        FreeDirect3DLibrary();
        return false;
    }
    mDirect3D = create(Api::kSdkVersion);
    if (mDirect3D == nullptr) {
        FreeDirect3DLibrary();
        return false;
    }

    // The traits build the present parameters from the window and its size; vsync starts off
    // whatever was asked before.
    mParameters = Api::DeviceParameters(windows->mWindow, width, height);
    mVSync = 0;
    // The device uses software vertex processing, and it is created multithreaded because other
    // threads do texture work under LockDevice.
    const HRESULT hr = mDirect3D->CreateDevice(
        D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, windows->mWindow,
        D3DCREATE_SOFTWARE_VERTEXPROCESSING | D3DCREATE_MULTITHREADED, &mParameters, &mDevice);
    // A success code with a null device is treated as a failure too. mDevice is nulled before the
    // Direct3D object is released.
    if (!CheckD3DResult(hr, Api::kRendererName, __LINE__) || mDevice == nullptr) {
        mDevice = nullptr;
        mDirect3D->Release();
        mDirect3D = nullptr;
        FreeDirect3DLibrary();
        return false;
    }

    // The back-buffer viewport size is stored so that BeginFrame can restore it for frames without
    // a render target.
    mViewportWidth = width;
    mViewportHeight = height;
    mDevice->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
    // Both projection sizes must exist before Use2DProjection selects one of them.
    SetOrthoSize(static_cast<float>(width), static_cast<float>(height));
    SetPerspectiveSize(kFieldOfView, static_cast<float>(width), static_cast<float>(height));
    // A second device starts from the 2-D projection too.
    mProjectionKind = kProjectionOther;
    Use2DProjection();
    // The world stack is emptied down to a single identity matrix, and the identity is then sent
    // as both world and view.
    mWorldStack[0] = Matrix4();
    mWorldTop = 0;
    const Matrix4 identity;
    SetWorldMatrix(&identity);
    SetViewMatrix(&identity);
    mDevice->SetRenderState(D3DRS_LIGHTING, FALSE);
    // The caps are zeroed first so that a failed query leaves zero limits rather than garbage. The
    // caps must be in place before InitDefaultStates, which loops over GetStageCount.
    std::memset(&mCaps, 0, sizeof mCaps);
    CheckD3DResult(mDirect3D->GetDeviceCaps(0, D3DDEVTYPE_HAL, &mCaps), Api::kRendererName,
                   __LINE__);
    InitDefaultStates();
    return true;
}

// Returns false when there is nothing to destroy. Otherwise it releases the device and frees the
// library that CreateDevice loaded.
template <class Api>
bool D3DRendererOf<Api>::DestroyDevice() {
    if (mDirect3D == nullptr) return false;
    ReleaseDevice();
    FreeDirect3DLibrary();
    return true;
}

// Releases objects without freeing the library, so it can serve both DestroyDevice and any other
// caller that only needs the COM objects gone.
template <class Api>
void D3DRendererOf<Api>::ReleaseDevice() {
    // A frame cut short by the device's end gives its lock back.
    if (mInFrame) {
        mInFrame = false;
        UnlockDevice();
    }
    // Dropping the frame target ends the shared ownership that BeginFrame took for the frame.
    mFrameTarget.reset();
    if (mDevice != nullptr) mDevice->Release();
    mDevice = nullptr;
    if (mDirect3D != nullptr) mDirect3D->Release();
    mDirect3D = nullptr;
    // The stage cache keeps raw texture pointers, which must not outlive the device they were
    // bound on.
    for (StageCache& stage : mStages) stage.texture = nullptr;
}

// Rebuilds the whole state cache to its defaults and sends it, so the cache and the device agree
// again after creation or a reset.
template <class Api>
void D3DRendererOf<Api>::InitDefaultStates() {
    // Runs before the device calls below, so that the cache is already at its defaults when
    // ApplyRenderState reads it.
    ClearStageCaches();
    // Version 9 sends the stage defaults here and re-sends only stage 0
    // below; version 8 re-sends every stage below.
    if (mDevice != nullptr && !Api::kResendsEveryStage) {
        // Point filtering, clamped addressing and stage texture coordinate 0 are set for every
        // stage. Each stage multiplies the current colour by its texture, and no texture is bound.
        for (int s = 0; s < GetStageCount(); ++s) {
            const DWORD stage = static_cast<DWORD>(s);
            Api::SendSampling(mDevice, stage, D3DSampling::kMagFilter, D3DTEXF_POINT);
            Api::SendSampling(mDevice, stage, D3DSampling::kMinFilter, D3DTEXF_POINT);
            Api::SendSampling(mDevice, stage, D3DSampling::kAddressU, D3DTADDRESS_CLAMP);
            Api::SendSampling(mDevice, stage, D3DSampling::kAddressV, D3DTADDRESS_CLAMP);
            mDevice->SetTextureStageState(stage, D3DTSS_TEXCOORDINDEX, 0);
            mDevice->SetTextureStageState(stage, D3DTSS_COLORARG1, D3DTA_CURRENT);
            mDevice->SetTextureStageState(stage, D3DTSS_COLORARG2, D3DTA_TEXTURE);
            mDevice->SetTextureStageState(stage, D3DTSS_ALPHAARG1, D3DTA_CURRENT);
            mDevice->SetTextureStageState(stage, D3DTSS_ALPHAARG2, D3DTA_TEXTURE);
            mDevice->SetTexture(stage, nullptr);
        }
    }
    // These are the cached defaults: blending on with source alpha over inverse source alpha,
    // solid fill, lighting and alpha test off, comparison "always", the default material, stage 0
    // active, and the triangle vertex format.
    mBlendConstant = 0;
    mAlphaTest = 0;
    mDeviceLost = 0;
    mAlphaRef = 0;
    mMaterial = &Api::kDefaultMaterial;
    mSourceBlend = kBlendSrcAlpha;
    mDestinationBlend = kBlendInvSrcAlpha;
    mFillMode = kFillSolid;
    mBlending = 1;
    mLighting = 0;
    mActiveStage = 0;
    mAlphaFunc = kCompareAlways;
    mVertexFormat = D3DRendererDetail::kTriangleFormat;
    // Sends the defaults just cached, so the device matches the cache.
    ApplyRenderState();
}

// Resets every stage entry to a default-constructed StageCache, which also drops its texture
// pointer.
template <class Api>
void D3DRendererOf<Api>::ClearStageCaches() {
    for (StageCache& stage : mStages) stage = StageCache();
    // Version 9 leaves the stages above 0 disabled, as the device starts
    // them, which no operation code names: their first operation must be
    // sent whatever it is. Version 8 sends every stage's operations.
    if (!Api::kResendsEveryStage) {
        // Stage 0 keeps its default operations; only stages 1 and up get the marker code.
        for (int s = 1; s < kMaxStages; ++s) {
            mStages[s].colorOp = kUnknownOp;
            mStages[s].alphaOp = kUnknownOp;
        }
    }
}

// Sends the cached states to the device without comparing, for cases where the device may hold
// anything: after InitDefaultStates and after a change of render target.
template <class Api>
void D3DRendererOf<Api>::ApplyRenderState() {
    if (!MaySetState()) return;
    // Version 9: stage 0 only, the other stages keep what was last sent to
    // them. Version 8: every stage, with its coordinate index, arguments and
    // texture, so that a new target gets the whole stage state.
    const int stages = Api::kResendsEveryStage ? GetStageCount() : std::min(GetStageCount(), 1);
    for (int s = 0; s < stages; ++s) {
        const StageCache& cache = mStages[s];
        const DWORD stage = static_cast<DWORD>(s);
        Api::SendSampling(mDevice, stage, D3DSampling::kMinFilter,
                          D3DTables::Filter(cache.minFilter));
        Api::SendSampling(mDevice, stage, D3DSampling::kMagFilter,
                          D3DTables::Filter(cache.magFilter));
        Api::SendSampling(mDevice, stage, D3DSampling::kAddressU, D3DTables::Wrap(cache.wrapU));
        Api::SendSampling(mDevice, stage, D3DSampling::kAddressV, D3DTables::Wrap(cache.wrapV));
        if (Api::kResendsEveryStage)
            mDevice->SetTextureStageState(stage, D3DTSS_TEXCOORDINDEX,
                                          static_cast<DWORD>(cache.texCoordIndex));
        // Operation codes outside the translation table stay in the cache but are not sent.
        if (D3DTables::IsTextureOp(cache.colorOp))
            mDevice->SetTextureStageState(stage, D3DTSS_COLOROP,
                                          D3DTables::TextureOp(cache.colorOp));
        if (Api::kResendsEveryStage) {
            mDevice->SetTextureStageState(stage, D3DTSS_COLORARG1, D3DTA_CURRENT);
            mDevice->SetTextureStageState(stage, D3DTSS_COLORARG2, D3DTA_TEXTURE);
        }
        if (D3DTables::IsTextureOp(cache.alphaOp))
            mDevice->SetTextureStageState(stage, D3DTSS_ALPHAOP,
                                          D3DTables::TextureOp(cache.alphaOp));
        if (Api::kResendsEveryStage) {
            mDevice->SetTextureStageState(stage, D3DTSS_ALPHAARG1, D3DTA_CURRENT);
            mDevice->SetTextureStageState(stage, D3DTSS_ALPHAARG2, D3DTA_TEXTURE);
            mDevice->SetTexture(stage, cache.texture);
        }
    }
    // After the stage loop come the material, the blend factors, the fill mode (sent as the code
    // plus one, so a code of 2 goes out as 3), the blend constant where the API has one, and the
    // enable flags and alpha test. Culling is always sent as none.
    mDevice->SetMaterial(mMaterial);
    mDevice->SetRenderState(D3DRS_SRCBLEND, Api::Blend(mSourceBlend));
    mDevice->SetRenderState(D3DRS_DESTBLEND, Api::Blend(mDestinationBlend));
    mDevice->SetRenderState(D3DRS_FILLMODE, static_cast<DWORD>(mFillMode + 1));
    if (Api::kHasBlendConstant) mDevice->SetRenderState(D3DRS_BLENDFACTOR, mBlendConstant);
    mDevice->SetRenderState(D3DRS_ALPHABLENDENABLE, static_cast<DWORD>(mBlending));
    mDevice->SetRenderState(D3DRS_LIGHTING, static_cast<DWORD>(mLighting));
    mDevice->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
    mDevice->SetRenderState(D3DRS_ALPHATESTENABLE, static_cast<DWORD>(mAlphaTest));
    mDevice->SetRenderState(D3DRS_ALPHAREF, static_cast<DWORD>(mAlphaRef));
    mDevice->SetRenderState(D3DRS_ALPHAFUNC, D3DTables::Compare(mAlphaFunc));
    Api::SendVertexFormat(mDevice, mVertexFormat);
}

// Resets the device with new present parameters and keeps the state cache, the transforms and the
// render-target textures consistent across it; all of it runs under the device lock.
template <class Api>
void D3DRendererOf<Api>::ResetWithParameters(const PresentParameters& parameters) {
    if (mDevice == nullptr) return;
    // Our own lock: the reset must exclude the texture work of any thread.
    LockDevice();
    // Default-pool objects must all be gone before the device resets.
    for (auto it = mRenderTextures.begin(); it != mRenderTextures.end();) {
        if (const std::shared_ptr<Texture> texture = it->lock()) {
            texture->ReleaseIfRenderTarget();
            ++it;
        } else {
            it = mRenderTextures.erase(it);
        }
    }
    // A render-target texture still bound to a stage would keep itself alive
    // in the device and make the reset fail.
    for (int s = 0; s < GetStageCount(); ++s) {
        mDevice->SetTexture(static_cast<DWORD>(s), nullptr);
        mStages[s].texture = nullptr;
    }

    // The parameters are stored before the reset, so the device keeps reporting the requested mode
    // even when the reset fails.
    mParameters = parameters;
    HRESULT hr = mDevice->Reset(&mParameters);
    // Only a failed full-screen reset gets a second, windowed attempt. The saved copy is restored
    // afterwards, so the next reset tries full screen again.
    if (FAILED(hr) && !mParameters.Windowed) {
        // Retried in a window; the stored parameters keep saying full screen.
        const PresentParameters saved = mParameters;
        Api::MakeWindowed(mParameters);
        hr = mDevice->Reset(&mParameters);
        mParameters = saved;
    }
    // Whether the reset succeeded or not, no stage texture is considered bound any more.
    for (int s = 0; s < GetStageCount(); ++s) mStages[s].texture = nullptr;
    if (SUCCEEDED(hr)) {
        // A reset returns every device state to its default: make the cache
        // say so, send it, and put the transforms back.
        InitDefaultStates();
        // The transforms are sent from the stored copies: the view, the top of the world stack and
        // the current projection.
        SendTransform(D3DTS_VIEW, mView);
        SendTransform(D3DTS_WORLD, mWorldStack[mWorldTop]);
        SendTransform(D3DTS_PROJECTION, mCurrentProjection);
    }
    // Render textures are recreated whether or not the reset succeeded.
    for (const std::weak_ptr<Texture>& entry : mRenderTextures)
        if (const std::shared_ptr<Texture> texture = entry.lock())
            texture->RecreateIfRenderTarget();
    UnlockDevice();
}

// Resets with the current parameters; EndFrame uses the same path for a device that reports it
// needs a reset.
template <class Api>
void D3DRendererOf<Api>::ResetDevice() {
    if (mDevice == nullptr) return;
    ResetWithParameters(mParameters);
}

// Changes the back-buffer size and the windowed flag on a copy of the current parameters, then
// resets with that copy; nothing happens without a device.
template <class Api>
void D3DRendererOf<Api>::SetDisplayMode(bool fullscreen, int width, int height) {
    if (mDevice == nullptr) return;
    PresentParameters parameters = mParameters;
    parameters.BackBufferWidth = static_cast<UINT>(width);
    parameters.BackBufferHeight = static_cast<UINT>(height);
    parameters.Windowed = fullscreen ? FALSE : TRUE;
    // A window takes only the presentation values a windowed device accepts
    // (version 8 refuses a full-screen interval there).
    if (!fullscreen) Api::MakeWindowed(parameters);
    ResetWithParameters(parameters);
}

// mVSync records the request before the reset, so it holds even if the reset fails. The interval
// itself is set by the traits on a copy of the parameters.
template <class Api>
void D3DRendererOf<Api>::SetVSync(bool on) {
    if (mDevice == nullptr) return;
    mVSync = on ? 1 : 0;
    PresentParameters parameters = mParameters;
    Api::SetInterval(parameters, on);
    ResetWithParameters(parameters);
}

// Keeps a weak list of textures that own default-pool render surfaces, so that a reset can release
// and recreate them. Expired pointers are ignored.
template <class Api>
void D3DRendererOf<Api>::RegisterRenderTexture(const std::weak_ptr<Texture>& texture) {
    if (texture.expired()) return;
    // Runs before the append, so that one earlier entry is erased first (see
    // UnregisterRenderTexture for which one).
    UnregisterRenderTexture(texture);
    mRenderTextures.push_back(texture);
}

// Walks the list in order and erases the first entry that is either expired or the same texture,
// then stops. Only that one entry is erased per call.
template <class Api>
void D3DRendererOf<Api>::UnregisterRenderTexture(const std::weak_ptr<Texture>& texture) {
    const std::shared_ptr<Texture> target = texture.lock();
    if (!target) return;
    for (auto it = mRenderTextures.begin(); it != mRenderTextures.end(); ++it) {
        const std::shared_ptr<Texture> entry = it->lock();
        if (!entry || entry == target) {
            mRenderTextures.erase(it);
            return;
        }
    }
}

// ---- frames ----

template <class Api>
bool D3DRendererOf<Api>::BeginFrame() {
    // Frames do not nest: a second BeginFrame before EndFrame returns false. The lock is taken
    // before anything else and is held until EndFrame.
    if (mDevice == nullptr || mInFrame) return false;
    LockDevice();
    mInFrame = true;
    // The target is locked into a strong pointer for the whole frame, so it cannot be destroyed
    // mid-frame even if the caller drops it.
    mFrameTarget = mRenderTarget.lock();
    bool ok;
    int x = 0, y = 0, width = 0, height = 0;
    // A render-target frame covers the whole image from 0,0 at its pixel size. A back-buffer frame
    // uses the viewport stored by SetViewport or CreateDevice.
    if (mFrameTarget) {
        ok = mFrameTarget->BeginRenderTarget();
        width = mFrameTarget->GetPixelWidth();
        height = mFrameTarget->GetPixelHeight();
    } else {
        ok = CheckD3DResult(mDevice->BeginScene(), Api::kRendererName, __LINE__);
        x = mViewportX;
        y = mViewportY;
        width = mViewportWidth;
        height = mViewportHeight;
    }
    // Without success the lock stays held: EndFrame releases it.
    if (!ok) return false;
    // The viewport and projections are sent for the chosen surface, the colour buffer is cleared,
    // and the full state is re-sent only on the first frame after SetRenderTarget.
    SendViewportAndProjections(x, y, width, height);
    ClearColorBuffer();
    if (mTargetChanged) {
        ApplyRenderState();
        mTargetChanged = 0;
    }
    return true;
}

// Ends the frame started by BeginFrame, presents the back buffer when the device is usable,
// releases the lock and, if needed, resets the device.
template <class Api>
bool D3DRendererOf<Api>::EndFrame() {
    if (mDevice == nullptr || !mInFrame) return false;
    // The cooperative level is checked before the scene ends. Any status other than D3D_OK marks
    // the device lost, which silences the cached setters and most draw calls.
    const HRESULT status = mDevice->TestCooperativeLevel();
    mDeviceLost = status != D3D_OK ? 1 : 0;
    // The frame state is cleared before any early return, so a failed EndFrame still allows the
    // next BeginFrame.
    const std::shared_ptr<D3DImage> target = std::move(mFrameTarget);
    mFrameTarget.reset();
    mInFrame = false;
    if (target) {
        if (!target->EndRenderTarget()) {
            UnlockDevice();
            return false;
        }
    } else {
        // When the device is not OK, a failed EndScene is not reported, and Present is skipped
        // without an error.
        const HRESULT ended = mDevice->EndScene();
        if (FAILED(ended) && status == D3D_OK) {
            UnlockDevice();
            return false;
        }
        if (SUCCEEDED(ended) && status == D3D_OK)
            mDevice->Present(nullptr, nullptr, nullptr, nullptr);
    }
    UnlockDevice();
    // A device waiting for its reset gets it at the end of every frame in
    // that state.
    if (status == D3DERR_DEVICENOTRESET) ResetWithParameters(mParameters);
    // Counts only frames that ended without an early failure. SetMaterial passes this count to
    // AccountTextureUse.
    ++mFrameCounter;
    return true;
}

// Null selects the back buffer. Otherwise the image must be a D3DImage whose texture is this API's
// Texture type and which can hand out a shared pointer to itself, as images from CreateImage can.
// The change takes effect at the next BeginFrame.
template <class Api>
bool D3DRendererOf<Api>::SetRenderTarget(Image* image) {
    // The target of a frame in progress cannot change under it.
    if (mInFrame) return false;
    if (image == nullptr) {
        mRenderTarget.reset();
        mTargetChanged = 1;
        return true;
    }
    auto* target = dynamic_cast<D3DImage*>(image);
    if (target == nullptr || dynamic_cast<Texture*>(target->GetD3DTexture()) == nullptr)
        return false;
    std::shared_ptr<D3DImage> held = target->GetSelf();
    if (!held) return false;
    mRenderTarget = held;
    mTargetChanged = 1;
    return true;
}

// Negative values are clamped at zero for the viewport; for example, x = -10 is sent as 0. The
// ortho and perspective sizes are rebuilt from the width and height, and the active projection is
// then applied again.
template <class Api>
void D3DRendererOf<Api>::SendViewportAndProjections(int x, int y, int width, int height) {
    using namespace D3DRendererDetail;
    typename Api::Viewport viewport;
    viewport.X = static_cast<DWORD>(std::max(x, 0));
    viewport.Y = static_cast<DWORD>(std::max(y, 0));
    viewport.Width = static_cast<DWORD>(std::max(width, 0));
    viewport.Height = static_cast<DWORD>(std::max(height, 0));
    viewport.MinZ = 0.0f;
    viewport.MaxZ = 1.0f;
    mDevice->SetViewport(&viewport);
    SetOrthoSize(static_cast<float>(width), static_cast<float>(height));
    SetPerspectiveSize(kFieldOfView, static_cast<float>(width), static_cast<float>(height));
    ReapplyProjection();
}

// The rectangle is stored so that back-buffer frames started later by BeginFrame use it, and it is
// also sent at once.
template <class Api>
void D3DRendererOf<Api>::SetViewport(int x, int y, int width, int height) {
    if (mDevice == nullptr) return;
    mViewportX = x;
    mViewportY = y;
    mViewportWidth = width;
    mViewportHeight = height;
    SendViewportAndProjections(x, y, width, height);
}

// Clears only the colour target, with the stored clear colour. BeginFrame calls this on every
// frame.
template <class Api>
void D3DRendererOf<Api>::ClearColorBuffer() {
    if (mDevice == nullptr) return;
    mDevice->Clear(0, nullptr, D3DCLEAR_TARGET, mClearColor, 1.0f, 0);
}

// Clears depth to 1.0, the far end of the viewport's 0 to 1 depth range.
template <class Api>
void D3DRendererOf<Api>::ClearDepthBuffer() {
    if (mDevice == nullptr) return;
    mDevice->Clear(0, nullptr, D3DCLEAR_ZBUFFER, 0, 1.0f, 0);
}

// ---- cached states ----
//
// Rule for every setter: nothing without a device, when the value equals the
// cache (for stage states: the cache of the active stage), or while the
// device is lost; otherwise the value is cached and sent. Codes outside the
// translation table are ignored, never looked up.

template <class Api>
void D3DRendererOf<Api>::SetCachedRenderState(int& cache, D3DRENDERSTATETYPE state, int value,
                                              DWORD sent) {
    // Compares in the renderer's own codes and sends the translated value. A call skipped because
    // the device is lost leaves the cache as it was, so the same value is sent once the state can
    // be set again.
    if (!MaySetState() || cache == value) return;
    cache = value;
    mDevice->SetRenderState(state, sent);
}

template <class Api>
void D3DRendererOf<Api>::SetBlendConstant(uint32_t color) {
    // Version 8 has no blend constant: the cache stays 0.
    if (!Api::kHasBlendConstant || !MaySetState() || mBlendConstant == color) return;
    mBlendConstant = color;
    mDevice->SetRenderState(D3DRS_BLENDFACTOR, color);
}

template <class Api>
void D3DRendererOf<Api>::SetAlphaTestFunc(int compare) {
    // Comparison codes outside the table are rejected before they reach the cache.
    if (!D3DTables::IsCompare(compare)) return;
    SetCachedRenderState(mAlphaFunc, D3DRS_ALPHAFUNC, compare, D3DTables::Compare(compare));
}

template <class Api>
void D3DRendererOf<Api>::SetAlphaTestRef(uint8_t reference) {
    // The reference goes into the cache and to the device unchanged, so its range is 0 to 255.
    SetCachedRenderState(mAlphaRef, D3DRS_ALPHAREF, reference, reference);
}

template <class Api>
void D3DRendererOf<Api>::SetLightingEnabled(bool on) {
    SetCachedRenderState(mLighting, D3DRS_LIGHTING, on ? 1 : 0, on ? TRUE : FALSE);
}

template <class Api>
void D3DRendererOf<Api>::SetBlendingEnabled(bool on) {
    SetCachedRenderState(mBlending, D3DRS_ALPHABLENDENABLE, on ? 1 : 0, on ? TRUE : FALSE);
}

template <class Api>
void D3DRendererOf<Api>::SetAlphaTestEnabled(bool on) {
    SetCachedRenderState(mAlphaTest, D3DRS_ALPHATESTENABLE, on ? 1 : 0, on ? TRUE : FALSE);
}

// Both factors are validated before either is stored. Each one is sent only if it changed, and
// both are cached afterwards.
template <class Api>
void D3DRendererOf<Api>::SetBlendFactors(int source, int destination) {
    if (!D3DTables::IsBlend(source) || !D3DTables::IsBlend(destination)) return;
    if (!MaySetState()) return;
    if (source != mSourceBlend) mDevice->SetRenderState(D3DRS_SRCBLEND, Api::Blend(source));
    if (destination != mDestinationBlend)
        mDevice->SetRenderState(D3DRS_DESTBLEND, Api::Blend(destination));
    mSourceBlend = source;
    mDestinationBlend = destination;
}

// Either pointer may be null, and only the non-null ones are written.
template <class Api>
void D3DRendererOf<Api>::GetBlendFactors(int* source, int* destination) const {
    if (source != nullptr) *source = mSourceBlend;
    if (destination != nullptr) *destination = mDestinationBlend;
}

template <class Api>
void D3DRendererOf<Api>::SetFillMode(int mode) {
    // Accepts only codes from kFillPoints to kFillSolid; the sent value is the code plus one, as
    // in ApplyRenderState.
    if (mode < kFillPoints || mode > kFillSolid) return;
    SetCachedRenderState(mFillMode, D3DRS_FILLMODE, mode, static_cast<DWORD>(mode + 1));
}

// Later stage setters and texture binds use this index, so it is kept within GetStageCount. A
// stage outside it returns false and leaves the active stage unchanged.
template <class Api>
bool D3DRendererOf<Api>::SetActiveTextureStage(int stage) {
    if (stage < 0 || stage >= GetStageCount()) return false;
    mActiveStage = stage;
    return true;
}

// The member pointer selects which field of the active stage's cache is compared and updated; the
// sampler call itself is left to the traits, since version 8 and version 9 send sampling
// differently.
template <class Api>
void D3DRendererOf<Api>::SetCachedSampling(int StageCache::*field, D3DSampling which, int value,
                                           DWORD sent) {
    int& cache = mStages[mActiveStage].*field;
    if (!MaySetState() || cache == value) return;
    cache = value;
    Api::SendSampling(mDevice, static_cast<DWORD>(mActiveStage), which, sent);
}

template <class Api>
void D3DRendererOf<Api>::SetMinFilter(int filter) {
    if (!D3DTables::IsFilter(filter)) return;
    SetCachedSampling(&StageCache::minFilter, D3DSampling::kMinFilter, filter,
                      D3DTables::Filter(filter));
}

template <class Api>
void D3DRendererOf<Api>::SetMagFilter(int filter) {
    if (!D3DTables::IsFilter(filter)) return;
    SetCachedSampling(&StageCache::magFilter, D3DSampling::kMagFilter, filter,
                      D3DTables::Filter(filter));
}

template <class Api>
void D3DRendererOf<Api>::SetWrapU(int wrap) {
    if (!D3DTables::IsWrap(wrap)) return;
    SetCachedSampling(&StageCache::wrapU, D3DSampling::kAddressU, wrap, D3DTables::Wrap(wrap));
}

template <class Api>
void D3DRendererOf<Api>::SetWrapV(int wrap) {
    if (!D3DTables::IsWrap(wrap)) return;
    SetCachedSampling(&StageCache::wrapV, D3DSampling::kAddressV, wrap, D3DTables::Wrap(wrap));
}

// A code outside the table is cached but not sent, so the next valid code
// is always sent.
template <class Api>
void D3DRendererOf<Api>::SetColorOp(int op) {
    int& cache = mStages[mActiveStage].colorOp;
    if (!MaySetState() || cache == op) return;
    cache = op;
    if (D3DTables::IsTextureOp(op))
        mDevice->SetTextureStageState(static_cast<DWORD>(mActiveStage), D3DTSS_COLOROP,
                                      D3DTables::TextureOp(op));
}

template <class Api>
void D3DRendererOf<Api>::SetAlphaOp(int op) {
    int& cache = mStages[mActiveStage].alphaOp;
    if (!MaySetState() || cache == op) return;
    cache = op;
    if (D3DTables::IsTextureOp(op))
        mDevice->SetTextureStageState(static_cast<DWORD>(mActiveStage), D3DTSS_ALPHAOP,
                                      D3DTables::TextureOp(op));
}

template <class Api>
void D3DRendererOf<Api>::SetTexCoordIndex(int index) {
    int& cache = mStages[mActiveStage].texCoordIndex;
    // A negative index is ignored rather than cast to DWORD.
    if (index < 0 || !MaySetState() || cache == index) return;
    cache = index;
    mDevice->SetTextureStageState(static_cast<DWORD>(mActiveStage), D3DTSS_TEXCOORDINDEX,
                                  static_cast<DWORD>(index));
}

// ---- materials and textures ----

template <class Api>
void D3DRendererOf<Api>::SetMaterial(Material* material) {
    // Binds the texture of a D3DImage material to the active stage. Any other material binds no
    // texture at all.
    BaseTexture* deviceTexture = nullptr;
    if (auto* image = dynamic_cast<D3DImage*>(material)) {
        // Texture use is counted before any early return, so a material is counted even when
        // nothing is sent.
        image->AccountTextureUse(mFrameCounter, mFrameStatA, mFrameStatB);
        const std::shared_ptr<ImageTexture> texture = image->GetTexture();
        if (auto* own = dynamic_cast<Texture*>(texture.get()))
            deviceTexture = own->GetDeviceTexture();
    }
    // Version 8 binds also while the device is lost.
    if (mDevice == nullptr || deviceTexture == mStages[mActiveStage].texture ||
        (mDeviceLost && !Api::kBindsWhileLost))
        return;
    // The wrap mode follows the image's wrapped flag on both axes, through the cached setters.
    // This runs only when the bound texture actually changes.
    if (auto* image = dynamic_cast<Image*>(material)) {
        const int wrap = image->IsWrapped() ? kWrapRepeat : kWrapClamp;
        SetWrapU(wrap);
        SetWrapV(wrap);
    }
    mStages[mActiveStage].texture = deviceTexture;
    mDevice->SetTexture(static_cast<DWORD>(mActiveStage), deviceTexture);
}

// Binds a raw device texture to the active stage through the cache, with no wrap handling.
template <class Api>
void D3DRendererOf<Api>::SetStageTexture(BaseTexture* texture) {
    StageCache& cache = mStages[mActiveStage];
    if (!MaySetState() || cache.texture == texture) return;
    cache.texture = texture;
    mDevice->SetTexture(static_cast<DWORD>(mActiveStage), texture);
}

// Unbinds every stage from the given one upward, and a negative start counts as 0. Stages whose
// cache already holds null are not sent again.
template <class Api>
void D3DRendererOf<Api>::UnbindTexturesFrom(int stage) {
    if (stage >= GetStageCount() || !MaySetState()) return;
    for (int s = std::max(stage, 0); s < GetStageCount(); ++s) {
        if (mStages[s].texture == nullptr) continue;
        mStages[s].texture = nullptr;
        mDevice->SetTexture(static_cast<DWORD>(s), nullptr);
    }
}

// The default material is recognised by its address, so a copy of it held elsewhere would not
// compare equal.
template <class Api>
void D3DRendererOf<Api>::ApplyDefaultMaterial() {
    if (mDevice == nullptr || mMaterial == &Api::kDefaultMaterial) return;
    if (mDeviceLost && !Api::kDefaultMaterialWhileLost) return;
    mMaterial = &Api::kDefaultMaterial;
    mDevice->SetMaterial(mMaterial);
}

// SetSelf gives the image a weak reference to itself, which SetRenderTarget needs through GetSelf.
template <class Api>
std::shared_ptr<Image> D3DRendererOf<Api>::CreateImage() {
    auto image = std::make_shared<typename Api::Image>();
    image->SetSelf(image);
    return image;
}

template <class Api>
std::shared_ptr<Combiner> D3DRendererOf<Api>::CreateCombiner() {
    return std::make_shared<typename Api::Combiner>();
}

// Textures get the same self reference as images.
template <class Api>
std::shared_ptr<ImageTexture> D3DRendererOf<Api>::CreateTexture() {
    auto texture = std::make_shared<typename Api::Texture>();
    texture->SetSelf(texture);
    return texture;
}

// Returns the smaller of the two limits; for example, a 4096 by 2048 limit gives 2048. It is 0 if
// the caps query failed.
template <class Api>
int D3DRendererOf<Api>::GetMaxTextureSize() const {
    return static_cast<int>(std::min(mCaps.MaxTextureWidth, mCaps.MaxTextureHeight));
}

// Returns true only when the device sets neither the power-of-two bit nor the conditional
// non-power-of-two bit.
template <class Api>
bool D3DRendererOf<Api>::SupportsNonPowerOfTwo() const {
    return (mCaps.TextureCaps & (D3DPTEXTURECAPS_POW2 | D3DPTEXTURECAPS_NONPOW2CONDITIONAL)) == 0;
}

// ---- transforms ----

template <class Api>
void D3DRendererOf<Api>::SendTransform(D3DTRANSFORMSTATETYPE state, const Matrix4& matrix) {
    if (mDevice == nullptr) return;
    D3DMATRIX sent;
    static_assert(sizeof sent == sizeof matrix.m, "both are 4 x 4 floats, row after row");
    std::memcpy(&sent, matrix.m, sizeof sent);
    mDevice->SetTransform(state, &sent);
}

template <class Api>
void D3DRendererOf<Api>::SetViewMatrix(const Matrix4* matrix) {
    if (mDevice == nullptr || matrix == nullptr) return;
    mView = *matrix;
    SendTransform(D3DTS_VIEW, mView);
}

// RendererCommon stores the matrix, and mCurrentProjection is what gets sent, which is also what
// ResetWithParameters sends again after a reset.
template <class Api>
void D3DRendererOf<Api>::SetProjectionMatrix(const Matrix4* matrix) {
    if (mDevice == nullptr || matrix == nullptr) return;
    RendererCommon::SetProjectionMatrix(matrix);
    SendTransform(D3DTS_PROJECTION, mCurrentProjection);
}

// Replaces the top of the world stack rather than pushing a new entry.
template <class Api>
void D3DRendererOf<Api>::SetWorldMatrix(const Matrix4* matrix) {
    if (mDevice == nullptr || matrix == nullptr) return;
    mWorldStack[mWorldTop] = *matrix;
    SendTransform(D3DTS_WORLD, mWorldStack[mWorldTop]);
}

// The new top is a copy of the one below, so there is nothing to send. At the bound (top equal to
// kWorldStackSize - 1) the push is silently ignored.
template <class Api>
void D3DRendererOf<Api>::PushWorldMatrix() {
    if (mWorldTop + 1 >= kWorldStackSize) return;
    ++mWorldTop;
    mWorldStack[mWorldTop] = mWorldStack[mWorldTop - 1];
}

// The bottom entry is never popped. The restored matrix is sent at once.
template <class Api>
void D3DRendererOf<Api>::PopWorldMatrix() {
    if (mWorldTop == 0) return;
    --mWorldTop;
    SendTransform(D3DTS_WORLD, mWorldStack[mWorldTop]);
}

// ---- submission ----

template <class Api>
void D3DRendererOf<Api>::SetDrawScale(float sx, float sy) {
    mDrawScaleX = sx;
    mDrawScaleY = sy;
}

template <class Api>
void D3DRendererOf<Api>::SetVertexFormat(DWORD fvf) {
    // The vertex format is cached like the other states and is not sent while the device is lost.
    if (mDevice == nullptr || mVertexFormat == fvf || mDeviceLost) return;
    mVertexFormat = fvf;
    Api::SendVertexFormat(mDevice, fvf);
}

template <class Api>
void D3DRendererOf<Api>::DrawTriangleList(const QuadVertex* vertices, int count) {
    // Vertices are copied into a member buffer so the caller's array is left untouched. The
    // primitive count is count / 3, so for 7 vertices 2 triangles are drawn and the last vertex is
    // ignored.
    if (mDevice == nullptr || vertices == nullptr || count < 3) return;
    mSubmitVertices.assign(vertices, vertices + count);
    for (QuadVertex& vertex : mSubmitVertices) {
        // Each position is scaled, then moved back half a pixel so that texels line up with
        // Direct3D's pixel centres; for example, x = 10 at scale 2 becomes 19.5.
        vertex.x = vertex.x * mDrawScaleX - 0.5f;
        vertex.y = vertex.y * mDrawScaleY - 0.5f;
    }
    SetVertexFormat(D3DRendererDetail::kTriangleFormat);
    mDevice->DrawPrimitiveUP(D3DPT_TRIANGLELIST, static_cast<UINT>(count / 3),
                             mSubmitVertices.data(), sizeof(QuadVertex));
}

// Draws count / 2 separate segments from a copy of the input, with no texture bound. For example,
// 5 vertices give 2 lines.
template <class Api>
void D3DRendererOf<Api>::DrawLines(const LineVertex* vertices, int count, bool scale) {
    if (mDevice == nullptr || vertices == nullptr || count < 2) return;
    mSubmitLines.assign(vertices, vertices + count);
    if (scale) {
        for (LineVertex& vertex : mSubmitLines) {
            vertex.x *= mDrawScaleX;
            vertex.y *= mDrawScaleY;
        }
    }
    SetVertexFormat(D3DRendererDetail::kLineFormat);
    UnbindTexturesFrom(0);
    mDevice->DrawPrimitiveUP(D3DPT_LINELIST, static_cast<UINT>(count / 2), mSubmitLines.data(),
                             sizeof(LineVertex));
}

template <class Api>
void D3DRendererOf<Api>::DrawLines2D(const LineVertex* vertices, int count) {
    DrawLines(vertices, count, true);
}

template <class Api>
void D3DRendererOf<Api>::DrawLines3D(const LineVertex* vertices, int count) {
    DrawLines(vertices, count, false);
}

// This and the other Device* draws below do nothing while the device is lost; otherwise
// RendererCommon does the drawing.
template <class Api>
void D3DRendererOf<Api>::DeviceFillRect(float x, float y, float width, float height,
                                        uint32_t color) {
    if (mDeviceLost) return;
    RendererCommon::DeviceFillRect(x, y, width, height, color);
}

template <class Api>
void D3DRendererOf<Api>::DeviceFillRectWithMatrix(const Matrix3* matrix, float width, float height,
                                                  uint32_t color) {
    if (mDeviceLost) return;
    RendererCommon::DeviceFillRectWithMatrix(matrix, width, height, color);
}

template <class Api>
void D3DRendererOf<Api>::DeviceDrawQuad(Image* image, float x, float y, float width, float height,
                                        uint32_t color, const Quad* texCoords) {
    if (mDeviceLost) return;
    RendererCommon::DeviceDrawQuad(image, x, y, width, height, color, texCoords);
}

template <class Api>
void D3DRendererOf<Api>::DeviceDrawQuadWithMatrix(Image* image, const Matrix3* matrix, float width,
                                                  float height, uint32_t color,
                                                  const Quad* texCoords) {
    if (mDeviceLost) return;
    RendererCommon::DeviceDrawQuadWithMatrix(image, matrix, width, height, color, texCoords);
}

template <class Api>
void D3DRendererOf<Api>::DeviceDrawInstances(const Quad* texCoords, const ImageInstance* instances,
                                             int count) {
    if (mDeviceLost) return;
    RendererCommon::DeviceDrawInstances(texCoords, instances, count);
}

template <class Api>
void D3DRendererOf<Api>::DeviceDrawImageQuads(const Quad* texCoords, const ImageQuad* quads,
                                              int count) {
    if (mDeviceLost) return;
    RendererCommon::DeviceDrawImageQuads(texCoords, quads, count);
}

// Version 9 draws combiner quads also while the device is lost.
template <class Api>
void D3DRendererOf<Api>::DeviceDrawCombinerQuad(float x, float y, float width, float height,
                                                uint32_t color, const Quad* texCoords, int) {
    if (mDeviceLost && !Api::kCombinerQuadsWhileLost) return;
    WriteQuad(mScratchQuad, Quad(x, y, width, height), TexCoordsOrDefault(texCoords), color);
    DrawTriangleList(mScratchQuad, 6);
}

template <class Api>
void D3DRendererOf<Api>::DeviceDrawCombinerQuadWithMatrix(const Matrix3* matrix, float width,
                                                          float height, uint32_t color,
                                                          const Quad* texCoords, int) {
    // A null matrix is ignored. The corners are centred on the matrix's origin before the quad is
    // written.
    if (matrix == nullptr || (mDeviceLost && !Api::kCombinerQuadsWhileLost)) return;
    WriteQuad(mScratchQuad, CentredCorners(*matrix, width, height), TexCoordsOrDefault(texCoords),
              color);
    DrawTriangleList(mScratchQuad, 6);
}

}  // namespace Engine
