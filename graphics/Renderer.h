#pragma once
// The abstract drawing device. Exactly one exists per process; every draw of
// the drawing context ends in one of these operations. Devices: the null
// renderer and the real devices built on RendererCommon.
//
// Threading: drawing happens on the main thread. The device lock is a
// re-entrant critical section: BeginFrame takes it and EndFrame releases it,
// so a whole frame holds it, and texture work on any thread runs inside a
// RendererLock and so waits for the end of the frame.
#include <cstdint>
#include <memory>

#include "foundation/FloatRect.h"
#include "foundation/Matrix3.h"
#include "foundation/Matrix4.h"
#include "foundation/Vector2.h"
#include "foundation/Vector3.h"
#include "graphics/RendererRecords.h"

namespace Engine {

class Combiner;
class Image;
class ImageTexture;
class Material;
class OsData;  // the main window's data, from the application layer

class Renderer {
public:
    Renderer() = default;
    virtual ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // Re-sends every cached state to the device (after creation or a reset).
    virtual void ApplyRenderState() {}
    virtual void Reserved() {}
    // A scale pair that only GetSecondaryScale reads back.
    virtual void SetSecondaryScale(float x, float y) = 0;
    // Scale of 2-D drawing: x and y of DrawLines2D vertices are multiplied by it.
    virtual void SetDrawScale(float sx, float sy) = 0;
    virtual Vector2 GetSecondaryScale() const = 0;
    virtual Vector2 GetDrawScale() const = 0;
    // Screen rotation in quarter turns, modulo 4.
    virtual void SetOrientation(int quarterTurns) = 0;
    // Also rebuilds the standard projections.
    virtual void SetViewport(int x, int y, int width, int height) = 0;
    virtual void GetViewport(int* x, int* y, int* width, int* height) const = 0;
    virtual void SetDisplayMode(bool fullscreen, int width, int height) = 0;
    virtual bool IsFullscreen() const = 0;
    virtual bool IsVSyncEnabled() const = 0;
    virtual void SetVSync(bool on) = 0;
    virtual bool IsPixelSnapping() const { return false; }
    virtual void SetPixelSnapping(bool) {}
    virtual void SetClipRect(FloatRect rect) = 0;
    virtual FloatRect GetClipRect() const = 0;
    virtual void ResetClipRect() = 0;
    // Takes the device lock and starts a frame; false, without the lock,
    // when no frame can begin.
    virtual bool BeginFrame() = 0;
    // Ends and presents the frame and releases the device lock.
    virtual bool EndFrame() = 0;
    virtual bool CreateDevice(OsData* window, int width, int height) = 0;
    virtual bool DestroyDevice() = 0;

    // `count` vertices taken as pairs, one line each; x and y only.
    virtual void DrawLines2D(const LineVertex* vertices, int count) = 0;
    virtual void DrawLine(float x1, float y1, float x2, float y2, uint32_t color) = 0;
    virtual void DrawLineBetween(Vector2 a, Vector2 b, uint32_t color) = 0;
    virtual void DrawLines3D(const LineVertex* vertices, int count) = 0;
    virtual void DrawLine3D(float x1, float y1, float z1, float x2, float y2, float z2,
                            uint32_t color) = 0;
    virtual void DrawLine3DBetween(Vector3 a, Vector3 b, uint32_t color) = 0;
    // Rectangles placed by a matrix are centred on its origin.
    virtual void OutlineRectWithMatrix(const Matrix3* matrix, float width, float height,
                                       uint32_t color) = 0;
    virtual void OutlineRect(float x, float y, float width, float height, uint32_t color) = 0;
    virtual void FillRectWithMatrix(const Matrix3* matrix, float width, float height,
                                    uint32_t color) = 0;
    virtual void FillRect(float x, float y, float width, float height, uint32_t color) = 0;
    // Image draws do nothing for a null or hidden image.
    virtual void DrawImageInstances(Image* image, const ImageInstance* instances, int count) = 0;
    virtual void DrawImageQuads(Image* image, const ImageQuad* quads, int count) = 0;
    virtual void DrawImageWithMatrix(Image* image, const Matrix3* matrix, uint32_t color) = 0;
    virtual void DrawImageWithOptions(Image* image, const Matrix3* matrix,
                                      const ImageDrawOptions* options) = 0;
    virtual void DrawImageAt(Image* image, float x, float y, uint32_t color) = 0;
    virtual void DrawImageAtWithOptions(Image* image, float x, float y,
                                        const ImageDrawOptions* options) = 0;
    virtual void DrawCombinerWithMatrix(Combiner* combiner, const Matrix3* matrix,
                                        uint32_t color) = 0;
    virtual void DrawCombinerAt(Combiner* combiner, float x, float y, uint32_t color) = 0;
    // Null draws into the back buffer; false when the image cannot be a target.
    virtual bool SetRenderTarget(Image* image) = 0;
    virtual void DrawDebugGrid() = 0;

    virtual uint32_t GetClearColor() const = 0;
    virtual void SetClearColor(uint32_t color) = 0;
    virtual void ClearColorBuffer() = 0;
    virtual void ClearDepthBuffer() = 0;
    // The colour of blend factors 10 and 11.
    virtual void SetBlendConstant(uint32_t color) = 0;
    virtual uint32_t GetBlendConstant() const = 0;
    virtual void SetAlphaTestFunc(int compare) = 0;
    virtual void SetAlphaTestRef(uint8_t reference) = 0;
    virtual uint8_t GetAlphaTestRef() const = 0;
    virtual void SetLightingEnabled(bool on) = 0;
    virtual void SetBlendingEnabled(bool on) = 0;
    virtual void SetAlphaTestEnabled(bool on) = 0;
    // BlendFactor indices; a pair with either index above 11 is ignored.
    virtual void SetBlendFactors(int source, int destination) = 0;
    virtual void GetBlendFactors(int* source, int* destination) const = 0;
    virtual void SetFillMode(int mode) = 0;
    // The stage the filter, wrap, op and material calls address; false when
    // the device has no such stage.
    virtual bool SetActiveTextureStage(int stage) = 0;
    virtual void SetMinFilter(int filter) = 0;
    virtual void SetMagFilter(int filter) = 0;
    virtual void SetWrapU(int wrap) = 0;
    virtual void SetWrapV(int wrap) = 0;
    virtual void SetColorOp(int op) = 0;
    virtual void SetAlphaOp(int op) = 0;
    virtual void SetForceLinearFiltering(bool on) = 0;
    // Binds the material's texture to the active stage; null binds none.
    virtual void SetMaterial(Material* material) = 0;
    // Unbinds this stage and all above it; 0 leaves drawing untextured.
    virtual void UnbindTexturesFrom(int stage) = 0;
    virtual void PopWorldMatrix() = 0;
    virtual void PushWorldMatrix() = 0;
    virtual const Matrix4* GetViewMatrix() const = 0;
    virtual const Matrix4* GetProjectionMatrix() const = 0;
    virtual const Matrix4* GetWorldMatrix() const = 0;
    virtual void SetViewMatrix(const Matrix4* matrix) = 0;
    virtual void SetProjectionMatrix(const Matrix4* matrix) = 0;
    virtual void SetWorldMatrix(const Matrix4* matrix) = 0;

    virtual std::shared_ptr<Image> CreateImage() = 0;
    virtual std::shared_ptr<Combiner> CreateCombiner() = 0;
    // May be empty.
    virtual std::shared_ptr<ImageTexture> CreateTexture() = 0;
    // A new image of the device, texture-current and hidden.
    virtual std::shared_ptr<Image> CreateHiddenImage();

    virtual int GetApiKind() const = 0;
    virtual int GetFillMode() const = 0;
    // Pixels per side.
    virtual int GetMaxTextureSize() const = 0;
    // Texture bytes counted this frame.
    virtual int GetFrameStatA() const = 0;
    // Shared textures counted this frame.
    virtual int GetFrameStatB() const = 0;
    virtual void ResetFrameStats() = 0;
    virtual bool SupportsNonPowerOfTwo() const = 0;
    virtual bool SupportsRenderTargets() const = 0;
    virtual void ResetDevice() = 0;
    // Enter and leave the device's re-entrant critical section.
    virtual void LockDevice() = 0;
    virtual void UnlockDevice() = 0;
};

}  // namespace Engine
