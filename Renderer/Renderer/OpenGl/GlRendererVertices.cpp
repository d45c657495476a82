// Vertex submission of the OpenGL renderer: quads built as two triangles,
// the draw scale and pixel snapping, clipping, batches and lines, all sent
// from client memory with one glDrawArrays per primitive or batch. Array
// switches and pointers are cached, so consecutive draws from the same
// buffers make no state calls.
#include <cmath>
#include <cstddef>

#include "Renderer/Renderer/OpenGl/GlRenderer.h"
#include "graphics/FloatToInt.h"
#include "graphics/Image.h"
#include "graphics/ImageRes.h"

namespace Engine {

namespace {

// Whole-struct strides let the pointers to the first vertex's fields step through the interleaved
// array.
constexpr int kQuadStride = static_cast<int>(sizeof(QuadVertex));
constexpr int kLineStride = static_cast<int>(sizeof(LineVertex));
// The snapped size takes the cell size when it is this close to it.
constexpr float kSnapTolerance = 0.9f;

// x + 0.5 truncated toward zero; 0 for values beyond an int.
float SnapCoordinate(float value) {
    // With truncation, 3.4 gives 3 and 3.6 gives 4, but -1.6 gives -1.1, which truncates to -1.
    return static_cast<float>(TruncateOr(value + 0.5f, 0));
}

// The image's cell: its pixel size divided by its record's columns and rows.
void CellSize(Image* image, int& width, int& height) {
    // For example, 256 x 128 pixels with 4 columns and 2 rows gives a 64 x 64 cell; integer
    // division drops remainders (100 / 3 = 33), and a count of 0 or less leaves that side whole.
    width = image->GetPixelWidth();
    height = image->GetPixelHeight();
    if (const ImageRes* record = image->GetResourceRecord()) {
        if (record->mCols > 0) width /= record->mCols;
        if (record->mRows > 0) height /= record->mRows;
    }
}

}  // namespace

void GlRenderer::EnableClientArray(GLenum array, uint8_t& enabled, bool on) {
    // The flag is shared with ApplyRenderState, which zeroes it as it disables each array.
    if ((enabled != 0) == on) return;
    enabled = on ? 1 : 0;
    if (on)
        gGl.EnableClientState(array);
    else
        gGl.DisableClientState(array);
}

void GlRenderer::SetColorPointer(const void* pointer, int stride) {
    // Cached by address and stride only, because client arrays are read when glDrawArrays runs:
    // refilling the same buffer needs no new call.
    if (pointer == mColorPointer && stride == mColorStride) return;
    mColorPointer = pointer;
    mColorStride = stride;
    gGl.ColorPointer(4, GL_UNSIGNED_BYTE, stride, pointer);
}

void GlRenderer::SetVertexPointer(const void* pointer, int stride, int components) {
    if (pointer == mVertexPointer && stride == mVertexStride && components == mVertexComponents)
        return;
    mVertexPointer = pointer;
    mVertexStride = stride;
    mVertexComponents = components;
    gGl.VertexPointer(components, GL_FLOAT, stride, pointer);
}

// Stages outside the unit count are ignored; the active stage is switched for the call and
// restored afterwards.
void GlRenderer::SetTexCoordPointer(const void* pointer, int stride, int stage) {
    if (stage < 0 || stage >= mUnitCount) return;
    Stage& cache = mStages[stage];
    if (pointer == cache.texCoordPointer && stride == cache.texCoordStride) return;
    const int active = mActiveStage;
    SetActiveTextureStage(stage);
    cache.texCoordPointer = pointer;
    cache.texCoordStride = stride;
    gGl.TexCoordPointer(2, GL_FLOAT, stride, pointer);
    SetActiveTextureStage(active);
}

const QuadVertex* GlRenderer::ScaledCopy(const QuadVertex* vertices, int count) {
    // With no scale, the caller's array is drawn directly.
    if (!mScaled) return vertices;
    // The copy lives in a member buffer that the next scaled draw overwrites.
    mScaledVertices.assign(vertices, vertices + count);
    for (QuadVertex& vertex : mScaledVertices) {
        vertex.x *= mDrawScale.x;
        vertex.y *= mDrawScale.y;
    }
    return mScaledVertices.data();
}

void GlRenderer::DrawLines2D(const LineVertex* vertices, int count) {
    if (vertices == nullptr || count <= 0) return;
    // Lines are never snapped, and a stale snapped rectangle must not outlive the quad it was made
    // for.
    mSnapActive = false;
    Use2DProjection();
    // Lines take their colour from the vertices alone, so every texture unit is unbound and
    // texture coordinates are switched off.
    UnbindTexturesFrom(0);
    EnableClientArray(GL_TEXTURE_COORD_ARRAY, mTexCoordArray, false);
    EnableClientArray(GL_COLOR_ARRAY, mColorArray, true);
    EnableClientArray(GL_VERTEX_ARRAY, mVertexArray, true);
    // The caller's vertices are const: a scaled copy is drawn instead.
    const LineVertex* drawn = vertices;
    if (mScaled) {
        mScaledLines.assign(vertices, vertices + count);
        for (LineVertex& vertex : mScaledLines) {
            vertex.x *= mDrawScale.x;
            vertex.y *= mDrawScale.y;
        }
        drawn = mScaledLines.data();
    }
    SetColorPointer(&drawn->swappedColor, kLineStride);
    SetVertexPointer(&drawn->x, kLineStride, 2);
    gGl.DrawArrays(GL_LINES, 0, count);
}

void GlRenderer::DrawLines3D(const LineVertex* vertices, int count) {
    if (vertices == nullptr || count <= 0) return;
    // 3D lines get no draw scale or copy and use three components per position.
    Use3DProjection();
    UnbindTexturesFrom(0);
    EnableClientArray(GL_TEXTURE_COORD_ARRAY, mTexCoordArray, false);
    EnableClientArray(GL_COLOR_ARRAY, mColorArray, true);
    EnableClientArray(GL_VERTEX_ARRAY, mVertexArray, true);
    SetColorPointer(&vertices->swappedColor, kLineStride);
    SetVertexPointer(&vertices->x, kLineStride, 3);
    gGl.DrawArrays(GL_LINES, 0, count);
}

void GlRenderer::DeviceFillRect(float x, float y, float width, float height, uint32_t color) {
    // Fills are never snapped, so any snap left by an earlier quad is cancelled.
    mSnapActive = false;
    WriteQuad(mScratchQuad, Quad(x, y, width, height), mDefaultTexCoords, color);
    SubmitTriangles(mScratchQuad, 6);
}

void GlRenderer::DeviceFillRectWithMatrix(const Matrix3* matrix, float width, float height,
                                          uint32_t color) {
    if (matrix == nullptr) return;
    mSnapActive = false;
    WriteQuad(mScratchQuad, CentredCorners(*matrix, width, height), mDefaultTexCoords, color);
    SubmitTriangles(mScratchQuad, 6);
}

void GlRenderer::DeviceDrawQuad(Image* image, float x, float y, float width, float height,
                                uint32_t color, const Quad* texCoords) {
    // SnapQuad only records a replacement rectangle; DrawTriangles uses it if snapping is still
    // active when the six vertices arrive.
    SnapQuad(image, x, y, width, height);
    WriteQuad(mScratchQuad, Quad(x, y, width, height), TexCoordsOrDefault(texCoords), color);
    SubmitTriangles(mScratchQuad, 6);
}

void GlRenderer::DeviceDrawQuadWithMatrix(Image* image, const Matrix3* matrix, float width,
                                          float height, uint32_t color, const Quad* texCoords) {
    if (matrix == nullptr) return;
    SnapTransformedQuad(image, *matrix, width, height);
    WriteQuad(mScratchQuad, CentredCorners(*matrix, width, height), TexCoordsOrDefault(texCoords),
              color);
    SubmitTriangles(mScratchQuad, 6);
}

void GlRenderer::DeviceDrawInstances(const Quad* texCoords, const ImageInstance* instances,
                                     int count) {
    // DrawTriangles substitutes the snapped rectangle for any 6-vertex draw while snapping is
    // active, so batches turn it off first.
    mSnapActive = false;
    RendererCommon::DeviceDrawInstances(texCoords, instances, count);
}

void GlRenderer::DeviceDrawImageQuads(const Quad* texCoords, const ImageQuad* quads, int count) {
    mSnapActive = false;
    RendererCommon::DeviceDrawImageQuads(texCoords, quads, count);
}

void GlRenderer::DeviceDrawCombinerQuad(float x, float y, float width, float height, uint32_t color,
                                        const Quad* texCoords, int stageCount) {
    // Combiner quads are neither snapped nor clipped.
    WriteQuad(mScratchQuad, Quad(x, y, width, height), TexCoordsOrDefault(texCoords), color);
    DrawCombinerTriangles(mScratchQuad, stageCount);
}

void GlRenderer::DeviceDrawCombinerQuadWithMatrix(const Matrix3* matrix, float width, float height,
                                                  uint32_t color, const Quad* texCoords,
                                                  int stageCount) {
    if (matrix == nullptr) return;
    WriteQuad(mScratchQuad, CentredCorners(*matrix, width, height), TexCoordsOrDefault(texCoords),
              color);
    DrawCombinerTriangles(mScratchQuad, stageCount);
}

void GlRenderer::SnapQuad(Image* image, float x, float y, float width, float height) {
    // Snapping needs a draw scale other than 1 and pixel snapping switched on.
    mSnapActive = mScaled && mPixelSnapping;
    if (!mSnapActive) return;
    // Positions are rounded in scaled pixels; sizes are only pulled to the cell size. With scale
    // 2, x = 10.3 gives 20.6 and snaps to 21, while a width of 15.8 gives 31.6 and becomes 32
    // against a 32-pixel cell.
    mSnappedPosition = Vector2(SnapCoordinate(x * mDrawScale.x), SnapCoordinate(y * mDrawScale.y));
    mSnappedWidth = width * mDrawScale.x;
    mSnappedHeight = height * mDrawScale.y;
    if (image == nullptr) return;
    int cellWidth = 0;
    int cellHeight = 0;
    CellSize(image, cellWidth, cellHeight);
    if (std::fabs(mSnappedWidth - static_cast<float>(cellWidth)) < kSnapTolerance)
        mSnappedWidth = static_cast<float>(cellWidth);
    if (std::fabs(mSnappedHeight - static_cast<float>(cellHeight)) < kSnapTolerance)
        mSnappedHeight = static_cast<float>(cellHeight);
}

void GlRenderer::SnapTransformedQuad(Image* image, const Matrix3& matrix, float width,
                                     float height) {
    // Only translation matrices are snapped, because the snapped rectangle stays axis-aligned.
    mSnapActive = mScaled && mPixelSnapping && IsTranslationOnly(matrix);
    if (!mSnapActive) return;
    // The matrix gives the quad's centre, so its translation row is scaled here and then moved by
    // half the size.
    const float x = matrix.m[2][0] * mDrawScale.x;
    const float y = matrix.m[2][1] * mDrawScale.y;
    mSnappedWidth = width * mDrawScale.x;
    mSnappedHeight = height * mDrawScale.y;
    if (image != nullptr) {
        int cellWidth = 0;
        int cellHeight = 0;
        CellSize(image, cellWidth, cellHeight);
        if (std::fabs(mSnappedWidth - static_cast<float>(cellWidth)) < kSnapTolerance)
            mSnappedWidth = static_cast<float>(cellWidth);
        if (std::fabs(mSnappedHeight - static_cast<float>(cellHeight)) < kSnapTolerance)
            mSnappedHeight = static_cast<float>(cellHeight);
    }
    // The size is adjusted before the corner is derived: a centre of 100 with width 32 gives 100 -
    // 16 = 84.
    mSnappedPosition =
        Vector2(SnapCoordinate(x - mSnappedWidth / 2), SnapCoordinate(y - mSnappedHeight / 2));
}

void GlRenderer::SubmitTriangles(const QuadVertex* vertices, int count) {
    if (!mClipping) {
        DrawTriangles(vertices, count);
        return;
    }
    // A count that is not a multiple of 3 draws nothing while clipping is on.
    if (count % 3 != 0) return;
    // Cut geometry is drawn as cut, not as the snapped rectangle.
    if (ClipTriangles(vertices, count / 3, mClipOutput)) mSnapActive = false;
    // A triangle set that is clipped away entirely draws nothing.
    if (!mClipOutput.empty())
        DrawTriangles(mClipOutput.data(), static_cast<int>(mClipOutput.size()));
}

void GlRenderer::DrawTriangleList(const QuadVertex* vertices, int count) {
    DrawTriangles(vertices, count);
}

void GlRenderer::DrawTriangles(const QuadVertex* vertices, int count) {
    if (vertices == nullptr || count <= 0) return;
    EnableClientArray(GL_TEXTURE_COORD_ARRAY, mTexCoordArray, true);
    EnableClientArray(GL_COLOR_ARRAY, mColorArray, true);
    EnableClientArray(GL_VERTEX_ARRAY, mVertexArray, true);
    const QuadVertex* drawn = vertices;
    // Only a single 6-vertex quad is replaced. Colours and texture coordinates stay, and the
    // positions become two triangles, (p, p+w, p+h) and (p+w, p+w+h, p+h).
    if (mSnapActive && count == 6) {
        // Already in scaled pixels.
        const Vector2 p = mSnappedPosition;
        const float w = mSnappedWidth;
        const float h = mSnappedHeight;
        const Vector2 corners[6] = {p,
                                    p + Vector2(w, 0.0f),
                                    p + Vector2(0.0f, h),
                                    p + Vector2(w, 0.0f),
                                    p + Vector2(w, h),
                                    p + Vector2(0.0f, h)};
        for (int i = 0; i < 6; ++i) {
            mSnappedQuad[i] = vertices[i];
            mSnappedQuad[i].x = corners[i].x;
            mSnappedQuad[i].y = corners[i].y;
        }
        drawn = mSnappedQuad;
    } else {
        // Positions that are not snapped still need the draw scale.
        drawn = ScaledCopy(vertices, count);
    }
    SetColorPointer(&drawn->swappedColor, kQuadStride);
    SetVertexPointer(&drawn->x, kQuadStride, 2);
    SetTexCoordPointer(&drawn->u, kQuadStride, 0);
    gGl.DrawArrays(GL_TRIANGLES, 0, count);
}

// Always draws exactly 6 vertices, with no clipping or snapping.
void GlRenderer::DrawCombinerTriangles(const QuadVertex* vertices, int stageCount) {
    EnableClientArray(GL_TEXTURE_COORD_ARRAY, mTexCoordArray, true);
    EnableClientArray(GL_COLOR_ARRAY, mColorArray, true);
    EnableClientArray(GL_VERTEX_ARRAY, mVertexArray, true);
    const QuadVertex* drawn = ScaledCopy(vertices, 6);
    SetColorPointer(&drawn->swappedColor, kQuadStride);
    SetVertexPointer(&drawn->x, kQuadStride, 2);
    // Every stage reads the same coordinates; stages past the unit count are skipped by
    // SetTexCoordPointer.
    for (int stage = 0; stage < stageCount; ++stage)
        SetTexCoordPointer(&drawn->u, kQuadStride, stage);
    gGl.DrawArrays(GL_TRIANGLES, 0, 6);
}

}  // namespace Engine
