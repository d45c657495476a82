#pragma once
// The shared base of the real devices. It turns the high-level draws (lines,
// outlines, rectangles, images, image lists, combiners) into a fixed sequence
// of state calls followed by a device primitive, keeps the viewport, the clip
// rectangle, the projections, the batch buffer, the frame counter and the
// frame statistics, and offers the matrix builders. It never talks to a
// graphics library: a device adds its state calls and DrawTriangleList.
//
// State sequences (before every rectangle or image primitive):
//   untextured: ApplyDefaultMaterial, Use2DProjection, SetActiveTextureStage(0),
//               SetColorOp(0), SetAlphaOp(0), SetMaterial(null), SetBlendingEnabled(true)
//   textured:   ApplyDefaultMaterial, Use2DProjection, UnbindTexturesFrom(1),
//               SetActiveTextureStage(0), SetMaterial(image), SetColorOp(0),
//               SetAlphaOp(0), SetBlendingEnabled(true or the option byte)
// State calls are made unconditionally; devices filter unchanged values.
//
// Main thread only: the scratch quad, batch buffer, grid lines and clipper
// lists are shared without locks.
#include <cstdint>
#include <memory>
#include <vector>

#include "foundation/Locks.h"
#include "foundation/Quad.h"
#include "foundation/Vector3.h"
#include "graphics/Renderer.h"
#include "graphics/TriangleClipper.h"

namespace Engine {

class RendererCommon : public Renderer {
public:
    // Vertices in the batch buffer: 192 quads of six vertices.
    static constexpr int kBatchCapacity = 1152;
    static constexpr int kGridVertices = 512;

    RendererCommon();
    ~RendererCommon() override;

    void GetViewport(int* x, int* y, int* width, int* height) const override;
    // Clipping is off exactly when the rectangle, truncated to ints, is the
    // whole game area.
    void SetClipRect(FloatRect rect) override;
    FloatRect GetClipRect() const override { return mClipRect; }
    void ResetClipRect() override;
    void DrawLine(float x1, float y1, float x2, float y2, uint32_t color) override;
    void DrawLineBetween(Vector2 a, Vector2 b, uint32_t color) override;
    void DrawLine3D(float x1, float y1, float z1, float x2, float y2, float z2,
                    uint32_t color) override;
    void DrawLine3DBetween(Vector3 a, Vector3 b, uint32_t color) override;
    void OutlineRectWithMatrix(const Matrix3* matrix, float width, float height,
                               uint32_t color) override;
    void OutlineRect(float x, float y, float width, float height, uint32_t color) override;
    void FillRectWithMatrix(const Matrix3* matrix, float width, float height,
                            uint32_t color) override;
    void FillRect(float x, float y, float width, float height, uint32_t color) override;
    void DrawImageInstances(Image* image, const ImageInstance* instances, int count) override;
    void DrawImageQuads(Image* image, const ImageQuad* quads, int count) override;
    void DrawImageWithMatrix(Image* image, const Matrix3* matrix, uint32_t color) override;
    void DrawImageWithOptions(Image* image, const Matrix3* matrix,
                              const ImageDrawOptions* options) override;
    void DrawImageAt(Image* image, float x, float y, uint32_t color) override;
    void DrawImageAtWithOptions(Image* image, float x, float y,
                                const ImageDrawOptions* options) override;
    void DrawCombinerWithMatrix(Combiner* combiner, const Matrix3* matrix, uint32_t color) override;
    void DrawCombinerAt(Combiner* combiner, float x, float y, uint32_t color) override;
    void DrawDebugGrid() override;
    // Devices extend this by loading the matrix into their library.
    void SetProjectionMatrix(const Matrix4* matrix) override;
    int GetFrameStatA() const override { return mFrameStatA; }
    int GetFrameStatB() const override { return mFrameStatB; }
    void ResetFrameStats() override;
    void ResetDevice() override {}
    // The device lock: a critical section, re-entrant for its holder.
    void LockDevice() override;
    void UnlockDevice() override;

    // Called first by every rectangle, image and combiner draw.
    virtual void ApplyDefaultMaterial() {}
    // One untextured quad with the default texture quad, as six vertices.
    virtual void DeviceFillRect(float x, float y, float width, float height, uint32_t color);
    virtual void DeviceFillRectWithMatrix(const Matrix3* matrix, float width, float height,
                                          uint32_t color);
    virtual void DeviceDrawQuad(Image* image, float x, float y, float width, float height,
                                uint32_t color, const Quad* texCoords);
    virtual void DeviceDrawQuadWithMatrix(Image* image, const Matrix3* matrix, float width,
                                          float height, uint32_t color, const Quad* texCoords);
    // Batched: at most 191 records per submitted triangle list.
    virtual void DeviceDrawInstances(const Quad* texCoords, const ImageInstance* instances,
                                     int count);
    virtual void DeviceDrawImageQuads(const Quad* texCoords, const ImageQuad* quads, int count);
    // One quad through the combiner's stages (texture coordinates per stage
    // are the device's business).
    virtual void DeviceDrawCombinerQuad(float x, float y, float width, float height, uint32_t color,
                                        const Quad* texCoords, int stageCount) = 0;
    virtual void DeviceDrawCombinerQuadWithMatrix(const Matrix3* matrix, float width, float height,
                                                  uint32_t color, const Quad* texCoords,
                                                  int stageCount) = 0;

    void Use2DProjection();
    void Use3DProjection();
    // Re-sends the current projection; the next 2-D draw installs the 2-D one.
    void ReapplyProjection();
    void SetOrthoSize(float width, float height);
    // Keeps the old projection when `height` is 0 (no aspect ratio).
    void SetPerspectiveSize(float fieldOfView, float width, float height);

    // Each writes `out` only on success.
    static bool BuildOrthoMatrix(float width, float height, float nearZ, float farZ, Matrix4& out);
    // Field of view in radians.
    static bool BuildPerspectiveMatrix(float fieldOfView, float aspect, float nearZ, float farZ,
                                       Matrix4& out);
    static bool BuildLookAtMatrix(const Vector3& eye, const Vector3& target, const Vector3& up,
                                  Matrix4& out);
    // The unit-space rectangle's corners mapped onto the image's texture quad.
    static void MapSourceRect(const Quad& imageTexCoords, const FloatRect& source, Quad& out);
    // 0xAARRGGBB <-> 0xAABBGGRR
    static uint32_t SwapRedBlue(uint32_t color);
    // Alpha, red, green, blue, each byte / 255.
    static void ColorToFloats(uint32_t color, float out[4]);
    // Exactly the identity apart from the translation row.
    static bool IsTranslationOnly(const Matrix3& matrix);

    // Clips triangles against the clip rectangle into `output`.
    bool ClipTriangles(const QuadVertex* vertices, int triangleCount,
                       std::vector<QuadVertex>& output);
    bool IsClipping() const { return mClipping; }
    int GetProjectionKind() const { return mProjectionKind; }
    int GetFrameCounter() const { return mFrameCounter; }

protected:
    enum ProjectionKind { kProjectionOther = 0, kProjection2D = 1, kProjection3D = 2 };

    // The device's raw draw of a triangle list, after the clipping rule.
    virtual void DrawTriangleList(const QuadVertex* vertices, int count) = 0;
    // The submission rule every device follows: unchanged while clipping is
    // off; otherwise whole triangles only, clipped, drawn when not empty.
    void SubmitTriangles(const QuadVertex* vertices, int count);

    void ApplyUntexturedState();
    void ApplyTexturedState(Image* image, bool blend);
    // Writes the two triangles of a quad (corners p0 p1 p3, p1 p2 p3).
    static void WriteQuad(QuadVertex* out, const Quad& corners, const Quad& texCoords,
                          uint32_t color);
    static Quad CentredCorners(const Matrix3& matrix, float width, float height);
    const Quad& TexCoordsOrDefault(const Quad* texCoords) const {
        return texCoords != nullptr ? *texCoords : mDefaultTexCoords;
    }

    Matrix4 mProjection2D;
    Matrix4 mProjection3D;
    Matrix4 mCurrentProjection;
    int mProjectionKind = kProjectionOther;
    bool mClipping = false;
    bool mInFrame = false;  // kept by the OpenGL device around a frame
    FloatRect mClipRect;
    int mViewportWidth = 0;
    int mViewportHeight = 0;
    int mViewportX = 0;
    int mViewportY = 0;
    int mBatchCapacity = kBatchCapacity;
    int mFrameStatA = 0;
    int mFrameStatB = 0;
    int mFrameCounter = 0;
    Quad mDefaultTexCoords{0.0f, 0.0f, 1.0f, 1.0f};
    QuadVertex mScratchQuad[6];
    LineVertex mGridLines[kGridVertices];
    std::unique_ptr<QuadVertex[]> mBatch;
    TriangleClipper mClipper;
    std::vector<QuadVertex> mClipOutput;

private:
    void DrawOptions(Image* image, const Matrix3* matrix, float x, float y,
                     const ImageDrawOptions* options);

    CRITICAL_SECTION mDeviceLock;
};

}  // namespace Engine
