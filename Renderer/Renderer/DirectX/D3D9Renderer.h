#pragma once
// The Direct3D 9 device: the fixed-function pipeline with user-pointer draws
// (textured triangles as QuadVertex lists, lines as LineVertex lists) on top
// of the common renderer. Every render, sampler and texture-stage state it
// sends is cached, so a setter reaches the device only when the value changes.
//
// Threading: the main thread draws. The device lock (the common renderer's
// re-entrant critical section) is held from BeginFrame to EndFrame and by
// every texture operation (through RendererLock), so the loader thread's
// texture work never overlaps a frame. The device itself is created
// multithreaded.
//
// Device loss: EndFrame reads the cooperative level. While the device is lost
// the state setters, material binding, fills, quads and batches do nothing;
// lines and combiner quads are still sent. A device waiting for a reset is
// reset at the end of the frame.
#include <memory>
#include <vector>

#include "graphics/RendererCommon.h"
#include "platform/d3d9/D3D9.h"

namespace Engine {

class D3DImage;
class D3D9Texture;

class D3D9Renderer : public RendererCommon {
public:
    // The fixed-function pipeline's texture stages; loops over stages stop at
    // the smaller of this and the device's MaxSimultaneousTextures.
    static constexpr int kMaxStages = 8;
    static constexpr int kWorldStackSize = 64;

    D3D9Renderer();
    // Releases a device that DestroyDevice did not.
    ~D3D9Renderer() override;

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
    // that has no texture. The image is held weakly: when it dies the back
    // buffer is drawn into again.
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
    // Without clipping, and also while the device is lost.
    void DeviceDrawCombinerQuad(float x, float y, float width, float height, uint32_t color,
                                const Quad* texCoords, int stageCount) override;
    void DeviceDrawCombinerQuadWithMatrix(const Matrix3* matrix, float width, float height,
                                          uint32_t color, const Quad* texCoords,
                                          int stageCount) override;

    // Device-only operations of this renderer.
    void SetStageTexture(IDirect3DBaseTexture9* texture);
    void SetTexCoordIndex(int index);
    // Fills the state caches with the defaults, sends them and re-sends them
    // all through ApplyRenderState.
    void InitDefaultStates();
    // Releases the render-target textures and unbinds every stage, resets the
    // device with `parameters` (once more windowed when a full-screen reset
    // fails) and rebuilds the render-target textures, empty.
    void ResetWithParameters(const D3DPRESENT_PARAMETERS& parameters);
    // Render-target textures are released before a reset and rebuilt after it.
    void RegisterRenderTexture(const std::weak_ptr<D3D9Texture>& texture);
    void UnregisterRenderTexture(const std::weak_ptr<D3D9Texture>& texture);

    // The device, for the textures and frame buffers of this renderer; null
    // before CreateDevice and after DestroyDevice.
    IDirect3DDevice9* GetDevice() const { return mDevice; }
    bool IsDeviceLost() const { return mDeviceLost != 0; }
    int GetActiveStage() const { return mActiveStage; }
    int GetStageCount() const;
    // The render-target list (tests).
    size_t GetRenderTextureCount() const { return mRenderTextures.size(); }

protected:
    // Scales and shifts a copy of the vertices by half a pixel, as Direct3D 9
    // rasterises, and draws them as a triangle list.
    void DrawTriangleList(const QuadVertex* vertices, int count) override;

private:
    // A stage state, sampler state or render state through the cache rule:
    // nothing without a device, when unchanged, or while the device is lost.
    bool MaySetState() const { return mDevice != nullptr && !mDeviceLost; }
    void SetCachedRenderState(int& cache, D3DRENDERSTATETYPE state, int value, DWORD sent);
    void SetVertexFormat(DWORD fvf);
    void DrawLines(const LineVertex* vertices, int count, bool scale);
    void SendTransform(D3DTRANSFORMSTATETYPE state, const Matrix4& matrix);
    void SendViewportAndProjections(int x, int y, int width, int height);
    void ClearStageCaches();
    void ReleaseDevice();

    // A stage operation the cache does not know (the device's own default).
    static constexpr int kUnknownOp = -1;

    struct StageCache {
        int minFilter = 1;
        int magFilter = 1;
        int texCoordIndex = 0;
        int colorOp = 0;
        int alphaOp = 0;
        IDirect3DBaseTexture9* texture = nullptr;  // not owned: the device holds the binding
        int wrapU = 1;
        int wrapV = 1;
    };

    float mDrawScaleX = 1.0f;
    float mDrawScaleY = 1.0f;
    IDirect3D9* mDirect3D = nullptr;
    IDirect3DDevice9* mDevice = nullptr;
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
    const D3DMATERIAL9* mMaterial = nullptr;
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
    D3DPRESENT_PARAMETERS mParameters{};
    D3DCAPS9 mCaps{};
    std::vector<std::weak_ptr<D3D9Texture>> mRenderTextures;
    // Scaled and shifted copies of what is drawn (the callers' vertices are
    // const); main thread only.
    std::vector<QuadVertex> mSubmitVertices;
    std::vector<LineVertex> mSubmitLines;
};

// The current renderer when it is a Direct3D 9 renderer; empty otherwise.
std::shared_ptr<D3D9Renderer> GetCurrentD3D9Renderer();

}  // namespace Engine
