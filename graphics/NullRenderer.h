/*
 * Implements the Renderer interface without storing anything. Setters, draws and clears have empty
 * bodies, getters return fixed values that ignore anything set, and device, frame and target calls
 * report success. So a setter followed by its getter never round-trips: SetClearColor then
 * GetClearColor returns the same constant as before. The base class's CreateHiddenImage still
 * works, calling CreateImage here and flagging the NullImage it gets. LockDevice and UnlockDevice
 * are empty, so BeginFrame and EndFrame neither take nor release a lock.
 */
#pragma once
// The renderer used when no graphics device is wanted or available
// ("-null_renderer", or the last fallback of the renderer choice). It has no
// state: every draw is accepted and dropped, frames always begin and end, and
// images and combiners exist without pixels.
#include "graphics/Renderer.h"

namespace Engine {

class NullRenderer : public Renderer {
public:
    void SetSecondaryScale(float, float) override {}
    void SetDrawScale(float, float) override {}
    // Both scales read back as 1 whatever SetSecondaryScale or SetDrawScale received.
    Vector2 GetSecondaryScale() const override { return Vector2(1.0f, 1.0f); }
    Vector2 GetDrawScale() const override { return Vector2(1.0f, 1.0f); }
    void SetOrientation(int) override {}
    void SetViewport(int, int, int, int) override {}
    // Leaves the caller's variables as they were.
    void GetViewport(int*, int*, int*, int*) const override {}
    void SetDisplayMode(bool, int, int) override {}
    bool IsFullscreen() const override { return false; }
    bool IsVSyncEnabled() const override { return false; }
    void SetVSync(bool) override {}
    void SetClipRect(FloatRect) override {}
    // A default FloatRect, not the rectangle last set, so code that saves and restores the clip
    // gets this value back.
    FloatRect GetClipRect() const override { return FloatRect(); }
    void ResetClipRect() override {}
    // True with no lock taken; EndFrame has none to release.
    bool BeginFrame() override { return true; }
    bool EndFrame() override { return true; }
    // Succeeds without touching the window; DestroyDevice likewise succeeds in any order or number
    // of calls.
    bool CreateDevice(OsData*, int, int) override { return true; }
    bool DestroyDevice() override { return true; }

    // Each draw below is empty and reads none of its arguments, so null pointers and any count are
    // accepted.
    void DrawLines2D(const LineVertex*, int) override {}
    void DrawLine(float, float, float, float, uint32_t) override {}
    void DrawLineBetween(Vector2, Vector2, uint32_t) override {}
    void DrawLines3D(const LineVertex*, int) override {}
    void DrawLine3D(float, float, float, float, float, float, uint32_t) override {}
    void DrawLine3DBetween(Vector3, Vector3, uint32_t) override {}
    void OutlineRectWithMatrix(const Matrix3*, float, float, uint32_t) override {}
    void OutlineRect(float, float, float, float, uint32_t) override {}
    void FillRectWithMatrix(const Matrix3*, float, float, uint32_t) override {}
    void FillRect(float, float, float, float, uint32_t) override {}
    void DrawImageInstances(Image*, const ImageInstance*, int) override {}
    void DrawImageQuads(Image*, const ImageQuad*, int) override {}
    void DrawImageWithMatrix(Image*, const Matrix3*, uint32_t) override {}
    void DrawImageWithOptions(Image*, const Matrix3*, const ImageDrawOptions*) override {}
    void DrawImageAt(Image*, float, float, uint32_t) override {}
    void DrawImageAtWithOptions(Image*, float, float, const ImageDrawOptions*) override {}
    void DrawCombinerWithMatrix(Combiner*, const Matrix3*, uint32_t) override {}
    void DrawCombinerAt(Combiner*, float, float, uint32_t) override {}
    // Reports success for any image, null included, though SupportsRenderTargets says false.
    bool SetRenderTarget(Image*) override { return true; }
    void DrawDebugGrid() override {}

    // Fixed value that SetClearColor does not change; GetBlendConstant returns the same constant.
    uint32_t GetClearColor() const override { return 0xFFFFFFFFu; }
    void SetClearColor(uint32_t) override {}
    void ClearColorBuffer() override {}
    void ClearDepthBuffer() override {}
    void SetBlendConstant(uint32_t) override {}
    uint32_t GetBlendConstant() const override { return 0xFFFFFFFFu; }
    void SetAlphaTestFunc(int) override {}
    void SetAlphaTestRef(uint8_t) override {}
    // 255 whatever SetAlphaTestRef received.
    uint8_t GetAlphaTestRef() const override { return 255; }
    void SetLightingEnabled(bool) override {}
    void SetBlendingEnabled(bool) override {}
    void SetAlphaTestEnabled(bool) override {}
    void SetBlendFactors(int, int) override {}
    // Leaves the caller's variables as they were.
    void GetBlendFactors(int*, int*) const override {}
    void SetFillMode(int) override {}
    // True for any stage number, negative included.
    bool SetActiveTextureStage(int) override { return true; }
    void SetMinFilter(int) override {}
    void SetMagFilter(int) override {}
    void SetWrapU(int) override {}
    void SetWrapV(int) override {}
    void SetColorOp(int) override {}
    void SetAlphaOp(int) override {}
    void SetForceLinearFiltering(bool) override {}
    void SetMaterial(Material*) override {}
    void UnbindTexturesFrom(int) override {}
    void PopWorldMatrix() override {}
    void PushWorldMatrix() override {}
    // All three matrix getters return the address of the one shared IdentityMatrix4, never null;
    // the setters and the push and pop calls leave it as it is.
    const Matrix4* GetViewMatrix() const override { return &IdentityMatrix4; }
    const Matrix4* GetProjectionMatrix() const override { return &IdentityMatrix4; }
    const Matrix4* GetWorldMatrix() const override { return &IdentityMatrix4; }
    void SetViewMatrix(const Matrix4*) override {}
    void SetProjectionMatrix(const Matrix4*) override {}
    void SetWorldMatrix(const Matrix4*) override {}

    // Defined in NullRenderer.cpp; each call makes a new object.
    std::shared_ptr<Image> CreateImage() override;
    std::shared_ptr<Combiner> CreateCombiner() override;
    // Empty, as Renderer permits for CreateTexture.
    std::shared_ptr<ImageTexture> CreateTexture() override { return nullptr; }

    int GetApiKind() const override { return kApiNone; }
    int GetFillMode() const override { return kFillSolid; }
    // A fixed limit, reported although a NullImage never holds pixels.
    int GetMaxTextureSize() const override { return 2048; }
    // Both frame counters stay 0 because nothing is drawn or uploaded, and ResetFrameStats has
    // nothing to clear.
    int GetFrameStatA() const override { return 0; }
    int GetFrameStatB() const override { return 0; }
    void ResetFrameStats() override {}
    // True with no check, since no texture is ever made.
    bool SupportsNonPowerOfTwo() const override { return true; }
    // So the application never makes a back render target.
    bool SupportsRenderTargets() const override { return false; }
    void ResetDevice() override {}
    // No lock: texture work under a RendererLock never waits for a frame.
    void LockDevice() override {}
    void UnlockDevice() override {}
};

}  // namespace Engine
