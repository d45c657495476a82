#include "Renderer/Renderer/DirectX/D3D9Renderer.h"

#include <algorithm>
#include <cstring>

#include "Renderer/Renderer/DirectX/CheckD3DResult.h"
#include "Renderer/Renderer/DirectX/D3D9Combiner.h"
#include "Renderer/Renderer/DirectX/D3D9Image.h"
#include "Renderer/Renderer/DirectX/D3D9Texture.h"
#include "Renderer/Renderer/DirectX/D3DTables.h"
#include "Renderer/Renderer/DirectX/Direct3DLibrary.h"
#include "app/win32/OsWinData.h"
#include "graphics/GraphicsServices.h"
#include "platform/win32/WinModules.h"
#include "platform/win32/WinWindow.h"

namespace Engine {

namespace {

constexpr float kFieldOfView = 45.0f;
constexpr DWORD kTriangleFormat = D3DFVF_XYZ | D3DFVF_DIFFUSE | D3DFVF_TEX1;  // 0x142
constexpr DWORD kLineFormat = D3DFVF_XYZ | D3DFVF_DIFFUSE;                    // 0x42

static_assert(sizeof(QuadVertex) == 28, "triangles are drawn with a 28-byte stride");
static_assert(sizeof(LineVertex) == 20, "lines are drawn with a 20-byte stride");

// The lighting material every instance shares: white diffuse and ambient.
const D3DMATERIAL9 kDefaultMaterial = {
    {1.0f, 1.0f, 1.0f, 1.0f}, {1.0f, 1.0f, 1.0f, 1.0f}, {0, 0, 0, 0}, {0, 0, 0, 0}, 0.0f};

// A device that reports it must be reset is reset at the end of every frame
// in that state: the countdown starts at 1 and is shared by all instances.
int gResetCountdown = 1;

using Direct3DCreate9Function = IDirect3D9* (*)(UINT);

}  // namespace

std::shared_ptr<D3D9Renderer> GetCurrentD3D9Renderer() {
    return std::dynamic_pointer_cast<D3D9Renderer>(GetCurrentRenderer());
}

D3D9Renderer::D3D9Renderer() {
    // Until a device exists the renderer reports a window, not full screen.
    mParameters.Windowed = TRUE;
}

D3D9Renderer::~D3D9Renderer() {
    if (mDirect3D != nullptr) DestroyDevice();
}

int D3D9Renderer::GetStageCount() const {
    return static_cast<int>(std::min<DWORD>(mCaps.MaxSimultaneousTextures, kMaxStages));
}

// ---- device life ----

bool D3D9Renderer::CreateDevice(OsData* window, int width, int height) {
    const auto* windows = dynamic_cast<OsWinData*>(window);
    if (windows == nullptr || windows->mWindow == nullptr || mDirect3D != nullptr) return false;
    SetFocus(windows->mWindow);
    HMODULE module = GetDirect3DLibrary();
    if (module == nullptr) return false;
    auto create =
        reinterpret_cast<Direct3DCreate9Function>(GetProcAddress(module, "Direct3DCreate9"));
    if (create == nullptr) {
        FreeDirect3DLibrary();
        return false;
    }
    mDirect3D = create(D3D_SDK_VERSION);
    if (mDirect3D == nullptr) {
        FreeDirect3DLibrary();
        return false;
    }

    D3DPRESENT_PARAMETERS parameters;
    std::memset(&parameters, 0, sizeof parameters);
    parameters.BackBufferWidth = static_cast<UINT>(width);
    parameters.BackBufferHeight = static_cast<UINT>(height);
    parameters.BackBufferFormat = D3DFMT_X8R8G8B8;
    parameters.BackBufferCount = 0;
    parameters.MultiSampleType = D3DMULTISAMPLE_NONE;
    parameters.SwapEffect = D3DSWAPEFFECT_FLIP;
    parameters.hDeviceWindow = windows->mWindow;
    parameters.Windowed = TRUE;
    parameters.EnableAutoDepthStencil = TRUE;
    parameters.AutoDepthStencilFormat = D3DFMT_D24S8;
    parameters.PresentationInterval = D3DPRESENT_INTERVAL_IMMEDIATE;
    mParameters = parameters;
    mVSync = 0;

    const HRESULT hr = mDirect3D->CreateDevice(
        D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, windows->mWindow,
        D3DCREATE_SOFTWARE_VERTEXPROCESSING | D3DCREATE_MULTITHREADED, &mParameters, &mDevice);
    if (!CheckD3DResult(hr, "D3D9Renderer", __LINE__) || mDevice == nullptr) {
        mDevice = nullptr;
        mDirect3D->Release();
        mDirect3D = nullptr;
        FreeDirect3DLibrary();
        return false;
    }

    mViewportWidth = width;
    mViewportHeight = height;
    mDevice->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
    SetOrthoSize(static_cast<float>(width), static_cast<float>(height));
    SetPerspectiveSize(kFieldOfView, static_cast<float>(width), static_cast<float>(height));
    // A second device starts from the 2-D projection too.
    mProjectionKind = kProjectionOther;
    Use2DProjection();
    mWorldStack[0] = Matrix4();
    mWorldTop = 0;
    const Matrix4 identity;
    SetWorldMatrix(&identity);
    SetViewMatrix(&identity);
    mDevice->SetRenderState(D3DRS_LIGHTING, FALSE);
    std::memset(&mCaps, 0, sizeof mCaps);
    CheckD3DResult(mDirect3D->GetDeviceCaps(0, D3DDEVTYPE_HAL, &mCaps), "D3D9Renderer", __LINE__);
    InitDefaultStates();
    return true;
}

bool D3D9Renderer::DestroyDevice() {
    if (mDirect3D == nullptr) return false;
    ReleaseDevice();
    FreeDirect3DLibrary();
    return true;
}

void D3D9Renderer::ReleaseDevice() {
    // A frame cut short by the device's end gives its lock back.
    if (mInFrame) {
        mInFrame = false;
        UnlockDevice();
    }
    mFrameTarget.reset();
    if (mDevice != nullptr) mDevice->Release();
    mDevice = nullptr;
    if (mDirect3D != nullptr) mDirect3D->Release();
    mDirect3D = nullptr;
    for (StageCache& stage : mStages) stage.texture = nullptr;
}

void D3D9Renderer::InitDefaultStates() {
    ClearStageCaches();
    if (mDevice != nullptr) {
        for (int s = 0; s < GetStageCount(); ++s) {
            const DWORD stage = static_cast<DWORD>(s);
            mDevice->SetSamplerState(stage, D3DSAMP_MAGFILTER, D3DTEXF_POINT);
            mDevice->SetSamplerState(stage, D3DSAMP_MINFILTER, D3DTEXF_POINT);
            mDevice->SetSamplerState(stage, D3DSAMP_ADDRESSU, D3DTADDRESS_CLAMP);
            mDevice->SetSamplerState(stage, D3DSAMP_ADDRESSV, D3DTADDRESS_CLAMP);
            mDevice->SetTextureStageState(stage, D3DTSS_TEXCOORDINDEX, 0);
            mDevice->SetTextureStageState(stage, D3DTSS_COLORARG1, D3DTA_CURRENT);
            mDevice->SetTextureStageState(stage, D3DTSS_COLORARG2, D3DTA_TEXTURE);
            mDevice->SetTextureStageState(stage, D3DTSS_ALPHAARG1, D3DTA_CURRENT);
            mDevice->SetTextureStageState(stage, D3DTSS_ALPHAARG2, D3DTA_TEXTURE);
            mDevice->SetTexture(stage, nullptr);
        }
    }
    mBlendConstant = 0;
    mAlphaTest = 0;
    mDeviceLost = 0;
    mAlphaRef = 0;
    mMaterial = &kDefaultMaterial;
    mSourceBlend = kBlendSrcAlpha;
    mDestinationBlend = kBlendInvSrcAlpha;
    mFillMode = kFillSolid;
    mBlending = 1;
    mLighting = 0;
    mActiveStage = 0;
    mAlphaFunc = kCompareAlways;
    mVertexFormat = kTriangleFormat;
    ApplyRenderState();
}

void D3D9Renderer::ClearStageCaches() {
    for (StageCache& stage : mStages) stage = StageCache();
    // The device starts the stages above 0 disabled, which no operation code
    // names: their first operation must be sent whatever it is.
    for (int s = 1; s < kMaxStages; ++s) {
        mStages[s].colorOp = kUnknownOp;
        mStages[s].alphaOp = kUnknownOp;
    }
}

void D3D9Renderer::ApplyRenderState() {
    if (!MaySetState()) return;
    // Stage 0 only; the other stages keep what was last sent to them.
    for (int s = 0; s < std::min(GetStageCount(), 1); ++s) {
        const StageCache& cache = mStages[s];
        const DWORD stage = static_cast<DWORD>(s);
        mDevice->SetSamplerState(stage, D3DSAMP_MINFILTER, D3DTables::Filter(cache.minFilter));
        mDevice->SetSamplerState(stage, D3DSAMP_MAGFILTER, D3DTables::Filter(cache.magFilter));
        mDevice->SetSamplerState(stage, D3DSAMP_ADDRESSU, D3DTables::Wrap(cache.wrapU));
        mDevice->SetSamplerState(stage, D3DSAMP_ADDRESSV, D3DTables::Wrap(cache.wrapV));
        if (D3DTables::IsTextureOp(cache.colorOp))
            mDevice->SetTextureStageState(stage, D3DTSS_COLOROP,
                                          D3DTables::TextureOp(cache.colorOp));
        if (D3DTables::IsTextureOp(cache.alphaOp))
            mDevice->SetTextureStageState(stage, D3DTSS_ALPHAOP,
                                          D3DTables::TextureOp(cache.alphaOp));
    }
    mDevice->SetMaterial(mMaterial);
    mDevice->SetRenderState(D3DRS_SRCBLEND, D3DTables::Blend(mSourceBlend));
    mDevice->SetRenderState(D3DRS_DESTBLEND, D3DTables::Blend(mDestinationBlend));
    mDevice->SetRenderState(D3DRS_FILLMODE, static_cast<DWORD>(mFillMode + 1));
    mDevice->SetRenderState(D3DRS_BLENDFACTOR, mBlendConstant);
    mDevice->SetRenderState(D3DRS_ALPHABLENDENABLE, static_cast<DWORD>(mBlending));
    mDevice->SetRenderState(D3DRS_LIGHTING, static_cast<DWORD>(mLighting));
    mDevice->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
    mDevice->SetRenderState(D3DRS_ALPHATESTENABLE, static_cast<DWORD>(mAlphaTest));
    mDevice->SetRenderState(D3DRS_ALPHAREF, static_cast<DWORD>(mAlphaRef));
    mDevice->SetRenderState(D3DRS_ALPHAFUNC, D3DTables::Compare(mAlphaFunc));
    mDevice->SetFVF(mVertexFormat);
}

void D3D9Renderer::ResetWithParameters(const D3DPRESENT_PARAMETERS& parameters) {
    if (mDevice == nullptr) return;
    // Our own lock: the reset must exclude the texture work of any thread.
    LockDevice();
    // Default-pool objects must all be gone before the device resets.
    for (auto it = mRenderTextures.begin(); it != mRenderTextures.end();) {
        if (const std::shared_ptr<D3D9Texture> texture = it->lock()) {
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

    mParameters = parameters;
    HRESULT hr = mDevice->Reset(&mParameters);
    if (FAILED(hr) && !mParameters.Windowed) {
        // Retried in a window; the stored parameters keep saying full screen.
        const D3DPRESENT_PARAMETERS saved = mParameters;
        mParameters.Windowed = TRUE;
        hr = mDevice->Reset(&mParameters);
        mParameters = saved;
    }
    for (int s = 0; s < GetStageCount(); ++s) mStages[s].texture = nullptr;
    if (SUCCEEDED(hr)) {
        // A reset returns every device state to its default: make the cache
        // say so, send it, and put the transforms back.
        InitDefaultStates();
        SendTransform(D3DTS_VIEW, mView);
        SendTransform(D3DTS_WORLD, mWorldStack[mWorldTop]);
        SendTransform(D3DTS_PROJECTION, mCurrentProjection);
    }
    for (const std::weak_ptr<D3D9Texture>& entry : mRenderTextures)
        if (const std::shared_ptr<D3D9Texture> texture = entry.lock())
            texture->RecreateIfRenderTarget();
    UnlockDevice();
}

void D3D9Renderer::ResetDevice() {
    if (mDevice == nullptr) return;
    ResetWithParameters(mParameters);
}

void D3D9Renderer::SetDisplayMode(bool fullscreen, int width, int height) {
    if (mDevice == nullptr) return;
    D3DPRESENT_PARAMETERS parameters = mParameters;
    parameters.BackBufferWidth = static_cast<UINT>(width);
    parameters.BackBufferHeight = static_cast<UINT>(height);
    parameters.Windowed = fullscreen ? FALSE : TRUE;
    ResetWithParameters(parameters);
}

void D3D9Renderer::SetVSync(bool on) {
    if (mDevice == nullptr) return;
    mVSync = on ? 1 : 0;
    D3DPRESENT_PARAMETERS parameters = mParameters;
    parameters.PresentationInterval = on ? D3DPRESENT_INTERVAL_ONE : D3DPRESENT_INTERVAL_IMMEDIATE;
    ResetWithParameters(parameters);
}

void D3D9Renderer::RegisterRenderTexture(const std::weak_ptr<D3D9Texture>& texture) {
    if (texture.expired()) return;
    UnregisterRenderTexture(texture);
    mRenderTextures.push_back(texture);
}

void D3D9Renderer::UnregisterRenderTexture(const std::weak_ptr<D3D9Texture>& texture) {
    const std::shared_ptr<D3D9Texture> target = texture.lock();
    if (!target) return;
    for (auto it = mRenderTextures.begin(); it != mRenderTextures.end(); ++it) {
        const std::shared_ptr<D3D9Texture> entry = it->lock();
        if (!entry || entry == target) {
            mRenderTextures.erase(it);
            return;
        }
    }
}

// ---- frames ----

bool D3D9Renderer::BeginFrame() {
    if (mDevice == nullptr || mInFrame) return false;
    LockDevice();
    mInFrame = true;
    mFrameTarget = mRenderTarget.lock();
    bool ok;
    int x = 0, y = 0, width = 0, height = 0;
    if (mFrameTarget) {
        ok = mFrameTarget->BeginRenderTarget();
        width = mFrameTarget->GetPixelWidth();
        height = mFrameTarget->GetPixelHeight();
    } else {
        ok = CheckD3DResult(mDevice->BeginScene(), "D3D9Renderer", __LINE__);
        x = mViewportX;
        y = mViewportY;
        width = mViewportWidth;
        height = mViewportHeight;
    }
    // Without success the lock stays held: EndFrame releases it.
    if (!ok) return false;
    SendViewportAndProjections(x, y, width, height);
    ClearColorBuffer();
    if (mTargetChanged) {
        ApplyRenderState();
        mTargetChanged = 0;
    }
    return true;
}

bool D3D9Renderer::EndFrame() {
    if (mDevice == nullptr || !mInFrame) return false;
    const HRESULT status = mDevice->TestCooperativeLevel();
    mDeviceLost = status != D3D_OK ? 1 : 0;
    const std::shared_ptr<D3DImage> target = std::move(mFrameTarget);
    mFrameTarget.reset();
    mInFrame = false;
    if (target) {
        if (!target->EndRenderTarget()) {
            UnlockDevice();
            return false;
        }
    } else {
        const HRESULT ended = mDevice->EndScene();
        if (FAILED(ended) && status == D3D_OK) {
            UnlockDevice();
            return false;
        }
        if (SUCCEEDED(ended) && status == D3D_OK)
            mDevice->Present(nullptr, nullptr, nullptr, nullptr);
    }
    UnlockDevice();
    if (status == D3DERR_DEVICENOTRESET && --gResetCountdown < 1) {
        ResetWithParameters(mParameters);
        gResetCountdown = 1;
    }
    ++mFrameCounter;
    return true;
}

bool D3D9Renderer::SetRenderTarget(Image* image) {
    // The target of a frame in progress cannot change under it.
    if (mInFrame) return false;
    if (image == nullptr) {
        mRenderTarget.reset();
        mTargetChanged = 1;
        return true;
    }
    auto* target = dynamic_cast<D3DImage*>(image);
    if (target == nullptr || !target->HasTexture()) return false;
    std::shared_ptr<D3DImage> held = target->GetSelf();
    if (!held) return false;
    mRenderTarget = held;
    mTargetChanged = 1;
    return true;
}

void D3D9Renderer::SendViewportAndProjections(int x, int y, int width, int height) {
    D3DVIEWPORT9 viewport;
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

void D3D9Renderer::SetViewport(int x, int y, int width, int height) {
    if (mDevice == nullptr) return;
    mViewportX = x;
    mViewportY = y;
    mViewportWidth = width;
    mViewportHeight = height;
    SendViewportAndProjections(x, y, width, height);
}

void D3D9Renderer::ClearColorBuffer() {
    if (mDevice == nullptr) return;
    mDevice->Clear(0, nullptr, D3DCLEAR_TARGET, mClearColor, 1.0f, 0);
}

void D3D9Renderer::ClearDepthBuffer() {
    if (mDevice == nullptr) return;
    mDevice->Clear(0, nullptr, D3DCLEAR_ZBUFFER, 0, 1.0f, 0);
}

// ---- materials and textures ----

void D3D9Renderer::SetMaterial(Material* material) {
    IDirect3DBaseTexture9* deviceTexture = nullptr;
    if (auto* image = dynamic_cast<D3DImage*>(material)) {
        image->AccountTextureUse(mFrameCounter, mFrameStatA, mFrameStatB);
        const std::shared_ptr<ImageTexture> texture = image->GetTexture();
        if (auto* own = dynamic_cast<D3D9Texture*>(texture.get()))
            deviceTexture = own->GetDeviceTexture();
    }
    if (mDevice == nullptr || deviceTexture == mStages[mActiveStage].texture || mDeviceLost) return;
    if (auto* image = dynamic_cast<Image*>(material)) {
        const int wrap = image->IsWrapped() ? kWrapRepeat : kWrapClamp;
        SetWrapU(wrap);
        SetWrapV(wrap);
    }
    mStages[mActiveStage].texture = deviceTexture;
    mDevice->SetTexture(static_cast<DWORD>(mActiveStage), deviceTexture);
}

void D3D9Renderer::SetStageTexture(IDirect3DBaseTexture9* texture) {
    StageCache& cache = mStages[mActiveStage];
    if (!MaySetState() || cache.texture == texture) return;
    cache.texture = texture;
    mDevice->SetTexture(static_cast<DWORD>(mActiveStage), texture);
}

void D3D9Renderer::UnbindTexturesFrom(int stage) {
    if (stage >= GetStageCount() || !MaySetState()) return;
    for (int s = std::max(stage, 0); s < GetStageCount(); ++s) {
        if (mStages[s].texture == nullptr) continue;
        mStages[s].texture = nullptr;
        mDevice->SetTexture(static_cast<DWORD>(s), nullptr);
    }
}

void D3D9Renderer::ApplyDefaultMaterial() {
    if (mDevice == nullptr || mMaterial == &kDefaultMaterial) return;
    mMaterial = &kDefaultMaterial;
    mDevice->SetMaterial(mMaterial);
}

std::shared_ptr<Image> D3D9Renderer::CreateImage() {
    auto image = std::make_shared<D3D9Image>();
    image->SetSelf(image);
    return image;
}

std::shared_ptr<Combiner> D3D9Renderer::CreateCombiner() {
    return std::make_shared<D3D9Combiner>();
}

std::shared_ptr<ImageTexture> D3D9Renderer::CreateTexture() {
    auto texture = std::make_shared<D3D9Texture>();
    texture->SetSelf(texture);
    return texture;
}

int D3D9Renderer::GetMaxTextureSize() const {
    return static_cast<int>(std::min(mCaps.MaxTextureWidth, mCaps.MaxTextureHeight));
}

bool D3D9Renderer::SupportsNonPowerOfTwo() const {
    return (mCaps.TextureCaps & (D3DPTEXTURECAPS_POW2 | D3DPTEXTURECAPS_NONPOW2CONDITIONAL)) == 0;
}

// ---- transforms ----

void D3D9Renderer::SendTransform(D3DTRANSFORMSTATETYPE state, const Matrix4& matrix) {
    if (mDevice == nullptr) return;
    D3DMATRIX sent;
    static_assert(sizeof sent == sizeof matrix.m, "both are 4 x 4 floats, row after row");
    std::memcpy(&sent, matrix.m, sizeof sent);
    mDevice->SetTransform(state, &sent);
}

void D3D9Renderer::SetViewMatrix(const Matrix4* matrix) {
    if (mDevice == nullptr || matrix == nullptr) return;
    mView = *matrix;
    SendTransform(D3DTS_VIEW, mView);
}

void D3D9Renderer::SetProjectionMatrix(const Matrix4* matrix) {
    if (mDevice == nullptr || matrix == nullptr) return;
    RendererCommon::SetProjectionMatrix(matrix);
    SendTransform(D3DTS_PROJECTION, mCurrentProjection);
}

void D3D9Renderer::SetWorldMatrix(const Matrix4* matrix) {
    if (mDevice == nullptr || matrix == nullptr) return;
    mWorldStack[mWorldTop] = *matrix;
    SendTransform(D3DTS_WORLD, mWorldStack[mWorldTop]);
}

void D3D9Renderer::PushWorldMatrix() {
    if (mWorldTop + 1 >= kWorldStackSize) return;
    ++mWorldTop;
    mWorldStack[mWorldTop] = mWorldStack[mWorldTop - 1];
}

void D3D9Renderer::PopWorldMatrix() {
    if (mWorldTop == 0) return;
    --mWorldTop;
    SendTransform(D3DTS_WORLD, mWorldStack[mWorldTop]);
}

// ---- submission ----

void D3D9Renderer::SetDrawScale(float sx, float sy) {
    mDrawScaleX = sx;
    mDrawScaleY = sy;
}

void D3D9Renderer::SetVertexFormat(DWORD fvf) {
    if (mDevice == nullptr || mVertexFormat == fvf || mDeviceLost) return;
    mVertexFormat = fvf;
    mDevice->SetFVF(fvf);
}

void D3D9Renderer::DrawTriangleList(const QuadVertex* vertices, int count) {
    if (mDevice == nullptr || vertices == nullptr || count < 3) return;
    mSubmitVertices.assign(vertices, vertices + count);
    for (QuadVertex& vertex : mSubmitVertices) {
        vertex.x = vertex.x * mDrawScaleX - 0.5f;
        vertex.y = vertex.y * mDrawScaleY - 0.5f;
    }
    SetVertexFormat(kTriangleFormat);
    mDevice->DrawPrimitiveUP(D3DPT_TRIANGLELIST, static_cast<UINT>(count / 3),
                             mSubmitVertices.data(), sizeof(QuadVertex));
}

void D3D9Renderer::DrawLines(const LineVertex* vertices, int count, bool scale) {
    if (mDevice == nullptr || vertices == nullptr || count < 2) return;
    mSubmitLines.assign(vertices, vertices + count);
    if (scale) {
        for (LineVertex& vertex : mSubmitLines) {
            vertex.x *= mDrawScaleX;
            vertex.y *= mDrawScaleY;
        }
    }
    SetVertexFormat(kLineFormat);
    UnbindTexturesFrom(0);
    mDevice->DrawPrimitiveUP(D3DPT_LINELIST, static_cast<UINT>(count / 2), mSubmitLines.data(),
                             sizeof(LineVertex));
}

void D3D9Renderer::DrawLines2D(const LineVertex* vertices, int count) {
    DrawLines(vertices, count, true);
}

void D3D9Renderer::DrawLines3D(const LineVertex* vertices, int count) {
    DrawLines(vertices, count, false);
}

void D3D9Renderer::DeviceFillRect(float x, float y, float width, float height, uint32_t color) {
    if (mDeviceLost) return;
    RendererCommon::DeviceFillRect(x, y, width, height, color);
}

void D3D9Renderer::DeviceFillRectWithMatrix(const Matrix3* matrix, float width, float height,
                                            uint32_t color) {
    if (mDeviceLost) return;
    RendererCommon::DeviceFillRectWithMatrix(matrix, width, height, color);
}

void D3D9Renderer::DeviceDrawQuad(Image* image, float x, float y, float width, float height,
                                  uint32_t color, const Quad* texCoords) {
    if (mDeviceLost) return;
    RendererCommon::DeviceDrawQuad(image, x, y, width, height, color, texCoords);
}

void D3D9Renderer::DeviceDrawQuadWithMatrix(Image* image, const Matrix3* matrix, float width,
                                            float height, uint32_t color, const Quad* texCoords) {
    if (mDeviceLost) return;
    RendererCommon::DeviceDrawQuadWithMatrix(image, matrix, width, height, color, texCoords);
}

void D3D9Renderer::DeviceDrawInstances(const Quad* texCoords, const ImageInstance* instances,
                                       int count) {
    if (mDeviceLost) return;
    RendererCommon::DeviceDrawInstances(texCoords, instances, count);
}

void D3D9Renderer::DeviceDrawImageQuads(const Quad* texCoords, const ImageQuad* quads, int count) {
    if (mDeviceLost) return;
    RendererCommon::DeviceDrawImageQuads(texCoords, quads, count);
}

void D3D9Renderer::DeviceDrawCombinerQuad(float x, float y, float width, float height,
                                          uint32_t color, const Quad* texCoords, int) {
    WriteQuad(mScratchQuad, Quad(x, y, width, height), TexCoordsOrDefault(texCoords), color);
    DrawTriangleList(mScratchQuad, 6);
}

void D3D9Renderer::DeviceDrawCombinerQuadWithMatrix(const Matrix3* matrix, float width,
                                                    float height, uint32_t color,
                                                    const Quad* texCoords, int) {
    if (matrix == nullptr) return;
    WriteQuad(mScratchQuad, CentredCorners(*matrix, width, height), TexCoordsOrDefault(texCoords),
              color);
    DrawTriangleList(mScratchQuad, 6);
}

}  // namespace Engine
