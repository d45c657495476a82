#pragma once
// A Direct3D device: the fixed-function pipeline with user-pointer draws
// (textured triangles as QuadVertex lists, lines as LineVertex lists) on top
// of the common renderer. Every render, sampler and texture-stage state it
// sends is cached, so a setter reaches the device only when the value
// changes. One copy for the Direct3D 9 and Direct3D 8 devices: `Api`
// (D3D9Api, D3D8Api) names the interfaces, the creation values and the few
// steps in which the two versions differ. The members are defined in
// D3DRendererOfImpl.h and instantiated once per device.
//
// Threading: the main thread draws. The device lock (the common renderer's
// re-entrant critical section) is held from BeginFrame to EndFrame and by
// every texture operation (through RendererLock), so the loader thread's
// texture work never overlaps a frame. The device itself is created
// multithreaded.
//
// Device loss: EndFrame reads the cooperative level. While the device is lost
// the state setters, fills, quads and batches do nothing; lines are still
// sent (what else still reaches the device is the Api's choice). A device
// waiting for a reset is reset at the end of the frame.
#include <memory>
#include <vector>

#include "Renderer/Renderer/DirectXCommon/D3DRenderer.h"
#include "Renderer/Renderer/DirectXCommon/D3DSampling.h"
#include "graphics/GraphicsServices.h"
#include "platform/d3d9/D3D9Types.h"

namespace Engine {

class D3DImage;
template <class Api>
class D3DTextureOf;

template <class Api>
class D3DRendererOf : public D3DRenderer {
public:
    using Direct3D = typename Api::Direct3D;
    using Device = typename Api::Device;
    using BaseTexture = typename Api::BaseTexture;
    using PresentParameters = typename Api::PresentParameters;
    using Texture = D3DTextureOf<Api>;

    // The fixed-function pipeline's texture stages; loops over stages stop at
    // the smaller of this and the device's MaxSimultaneousTextures.
    static constexpr int kMaxStages = 8;
    static constexpr int kWorldStackSize = 64;

    D3DRendererOf();
    // Releases a device that DestroyDevice did not.
    ~D3DRendererOf() override;

    void ApplyRenderState() override;
    void SetSecondaryScale(float, float) override {}
    void SetDrawScale(float sx, float sy) override;
    Vector2 GetSecondaryScale() const override { return Vector2(0.0f, 0.0f); }
    Vector2 GetDrawScale() const override { return Vector2(mDrawScaleX, mDrawScaleY); }
    void SetOrientation(int) override {}
    void SetViewport(int x, int y, int width, int height) override;
    void SetDisplayMode(bool fullscreen, int width, int height) override;
    bool IsFullscreen() const override { return !mParameters.Windowed; }
    bool IsVSyncEnabled() const override { return mVSync != 0; }
    void SetVSync(bool on) override;
    bool BeginFrame() override;
    bool EndFrame() override;
    // Needs an OsWinData with a window handle.
    bool CreateDevice(OsData* window, int width, int height) override;
    bool DestroyDevice() override;

    void DrawLines2D(const LineVertex* vertices, int count) override;
    void DrawLines3D(const LineVertex* vertices, int count) override;
    // Refused inside a frame, and for an image this renderer did not make or
    // that has no texture of this device. The image is held weakly: when it
    // dies the back buffer is drawn into again.
    bool SetRenderTarget(Image* image) override;

    uint32_t GetClearColor() const override { return mClearColor; }
    void SetClearColor(uint32_t color) override { mClearColor = color; }
    void ClearColorBuffer() override;
    void ClearDepthBuffer() override;
    void SetBlendConstant(uint32_t color) override;
    uint32_t GetBlendConstant() const override { return mBlendConstant; }
    void SetAlphaTestFunc(int compare) override;
    void SetAlphaTestRef(uint8_t reference) override;
    uint8_t GetAlphaTestRef() const override { return static_cast<uint8_t>(mAlphaRef); }
    void SetLightingEnabled(bool on) override;
    void SetBlendingEnabled(bool on) override;
    void SetAlphaTestEnabled(bool on) override;
    void SetBlendFactors(int source, int destination) override;
    void GetBlendFactors(int* source, int* destination) const override;
    void SetFillMode(int mode) override;
    bool SetActiveTextureStage(int stage) override;
    void SetMinFilter(int filter) override;
    void SetMagFilter(int filter) override;
    void SetWrapU(int wrap) override;
    void SetWrapV(int wrap) override;
    void SetColorOp(int op) override;
    void SetAlphaOp(int op) override;
    void SetForceLinearFiltering(bool) override {}
    void SetMaterial(Material* material) override;
    void UnbindTexturesFrom(int stage) override;
    void PopWorldMatrix() override;
    void PushWorldMatrix() override;
    const Matrix4* GetViewMatrix() const override { return &mView; }
    const Matrix4* GetProjectionMatrix() const override { return &mCurrentProjection; }
    const Matrix4* GetWorldMatrix() const override { return &mWorldStack[mWorldTop]; }
    void SetViewMatrix(const Matrix4* matrix) override;
    void SetProjectionMatrix(const Matrix4* matrix) override;
    void SetWorldMatrix(const Matrix4* matrix) override;

    std::shared_ptr<Image> CreateImage() override;
    std::shared_ptr<Combiner> CreateCombiner() override;
    std::shared_ptr<ImageTexture> CreateTexture() override;

    int GetApiKind() const override { return kApiDirect3D; }
    int GetFillMode() const override { return mFillMode; }
    int GetMaxTextureSize() const override;
    bool SupportsNonPowerOfTwo() const override;
    bool SupportsRenderTargets() const override { return true; }
    void ResetDevice() override;

    void ApplyDefaultMaterial() override;
    void DeviceFillRect(float x, float y, float width, float height, uint32_t color) override;
    void DeviceFillRectWithMatrix(const Matrix3* matrix, float width, float height,
                                  uint32_t color) override;
    void DeviceDrawQuad(Image* image, float x, float y, float width, float height, uint32_t color,
                        const Quad* texCoords) override;
    void DeviceDrawQuadWithMatrix(Image* image, const Matrix3* matrix, float width, float height,
                                  uint32_t color, const Quad* texCoords) override;
    void DeviceDrawInstances(const Quad* texCoords, const ImageInstance* instances,
                             int count) override;
    void DeviceDrawImageQuads(const Quad* texCoords, const ImageQuad* quads, int count) override;
    // Without clipping.
    void DeviceDrawCombinerQuad(float x, float y, float width, float height, uint32_t color,
                                const Quad* texCoords, int stageCount) override;
    void DeviceDrawCombinerQuadWithMatrix(const Matrix3* matrix, float width, float height,
                                          uint32_t color, const Quad* texCoords,
                                          int stageCount) override;

    // Device-only operations of this renderer.
    void SetStageTexture(BaseTexture* texture);
    void SetTexCoordIndex(int index) override;
    // Fills the state caches with the defaults and sends them.
    void InitDefaultStates();
    // Releases the render-target textures and unbinds every stage, resets the
    // device with `parameters` (once more windowed when a full-screen reset
    // fails) and rebuilds the render-target textures, empty.
    void ResetWithParameters(const PresentParameters& parameters);
    // Render-target textures are released before a reset and rebuilt after it.
    void RegisterRenderTexture(const std::weak_ptr<Texture>& texture);
    void UnregisterRenderTexture(const std::weak_ptr<Texture>& texture);

    // The device, for the textures and frame buffers of this renderer; null
    // before CreateDevice and after DestroyDevice.
    Device* GetDevice() const { return mDevice; }
    bool IsDeviceLost() const { return mDeviceLost != 0; }
    int GetActiveStage() const { return mActiveStage; }
    int GetStageCount() const;
    // The stored present parameters and the render-target list (tests).
    const PresentParameters& GetPresentParameters() const { return mParameters; }
    size_t GetRenderTextureCount() const { return mRenderTextures.size(); }

protected:
    // Scales and shifts a copy of the vertices by half a pixel, as Direct3D
    // rasterises, and draws them as a triangle list.
    void DrawTriangleList(const QuadVertex* vertices, int count) override;

private:
    // A stage operation the cache does not know (the device's own default).
    static constexpr int kUnknownOp = -1;

    struct StageCache {
        int minFilter = 1;
        int magFilter = 1;
        int texCoordIndex = 0;
        int colorOp = 0;
        int alphaOp = 0;
        BaseTexture* texture = nullptr;  // not owned: the device holds the binding
        int wrapU = 1;
        int wrapV = 1;
    };

    // A stage state, sampler state or render state through the cache rule:
    // nothing without a device, when unchanged, or while the device is lost.
    bool MaySetState() const { return mDevice != nullptr && !mDeviceLost; }
    void SetCachedRenderState(int& cache, D3DRENDERSTATETYPE state, int value, DWORD sent);
    void SetCachedSampling(int StageCache::*field, D3DSampling which, int value, DWORD sent);
    void SetVertexFormat(DWORD fvf);
    void DrawLines(const LineVertex* vertices, int count, bool scale);
    void SendTransform(D3DTRANSFORMSTATETYPE state, const Matrix4& matrix);
    void SendViewportAndProjections(int x, int y, int width, int height);
    void ClearStageCaches();
    void ReleaseDevice();

    float mDrawScaleX = 1.0f;
    float mDrawScaleY = 1.0f;
    Direct3D* mDirect3D = nullptr;
    Device* mDevice = nullptr;
    // The image drawn into by the next frame; empty = the back buffer.
    std::weak_ptr<D3DImage> mRenderTarget;
    // The target of the frame in progress, kept alive until EndFrame.
    std::shared_ptr<D3DImage> mFrameTarget;
    uint8_t mVSync = 0;
    uint8_t mTargetChanged = 0;
    int16_t mWorldTop = 0;
    uint32_t mClearColor = 0xFF000000u;
    Matrix4 mView;
    Matrix4 mWorldStack[kWorldStackSize];
    StageCache mStages[kMaxStages];
    const typename Api::Material* mMaterial = nullptr;
    int mSourceBlend = kBlendSrcAlpha;
    int mDestinationBlend = kBlendInvSrcAlpha;
    int mFillMode = kFillSolid;
    int mBlending = 1;
    int mLighting = 0;
    int mAlphaTest = 0;
    uint8_t mDeviceLost = 0;
    int mActiveStage = 0;
    uint32_t mBlendConstant = 0;
    DWORD mVertexFormat = 0x142;
    int mAlphaRef = 0;
    int mAlphaFunc = kCompareAlways;
    PresentParameters mParameters{};
    typename Api::Caps mCaps{};
    std::vector<std::weak_ptr<Texture>> mRenderTextures;
    // Scaled and shifted copies of what is drawn (the callers' vertices are
    // const); main thread only.
    std::vector<QuadVertex> mSubmitVertices;
    std::vector<LineVertex> mSubmitLines;
};

// The current renderer when it is a renderer of this device; empty otherwise.
template <class Api>
std::shared_ptr<D3DRendererOf<Api>> CurrentRendererOf() {
    return std::dynamic_pointer_cast<D3DRendererOf<Api>>(GetCurrentRenderer());
}

}  // namespace Engine
