/*
 * Implements the drawing half of Renderer once for the real devices, ending each draw in
 * DrawTriangleList, DrawLines2D or DrawLines3D. Line and outline calls build LineVertex pairs and
 * forward them to the line methods. Fills, image draws and combiner draws first set texture, blend
 * and projection state, then turn each rectangle into two triangles with WriteQuad and pass them
 * to SubmitTriangles. SubmitTriangles sends the triangles straight on, or through mClipper against
 * mClipRect while mClipping is set. Image records go through the shared mBatch buffer in
 * fixed-size chunks. mProjectionKind caches which projection is current, so Use2DProjection and
 * Use3DProjection resend a matrix only when the projection changes.
 */
#include "graphics/RendererCommon.h"

#include <cmath>

#include "graphics/Combiner.h"
#include "graphics/FloatToInt.h"
#include "graphics/GraphicsServices.h"
#include "graphics/Image.h"

namespace Engine {

namespace {

constexpr uint32_t kWhite = 0xFFFFFFFFu;
constexpr uint32_t kGridColor = 0xFF0000A0u;

// Fills both colour fields, the given value and its SwapRedBlue form, so either channel order is
// ready; 2-D callers pass z = 0.
LineVertex MakeLineVertex(float x, float y, float z, uint32_t color) {
    LineVertex vertex;
    vertex.x = x;
    vertex.y = y;
    vertex.z = z;
    vertex.color = color;
    vertex.swappedColor = RendererCommon::SwapRedBlue(color);
    return vertex;
}

// Four lines around the corners p0 -> p1 -> p2 -> p3 -> p0.
void WriteOutline(LineVertex* out, const Quad& corners, uint32_t color) {
    // For i = 3 the end corner wraps to 0 via % 4, closing the outline; eight vertices are
    // written, so out must hold 8.
    for (unsigned i = 0; i < 4; ++i) {
        const Vector2 from = corners.GetCorner(i);
        const Vector2 to = corners.GetCorner((i + 1) % 4);
        out[2 * i] = MakeLineVertex(from.x, from.y, 0.0f, color);
        out[2 * i + 1] = MakeLineVertex(to.x, to.y, 0.0f, color);
    }
}

// A source coordinate in pixels as a fraction of the image's size; an image
// of no size maps everything to 0 rather than dividing by zero.
float Fraction(float value, float size) {
    // Example: 16 pixels of a 64-pixel side give 0.25.
    return size != 0.0f ? value / size : 0.0f;
}

}  // namespace

// The batch buffer is allocated once here and reused by both batched draws; the lock is
// initialised before any LockDevice can use it.
RendererCommon::RendererCommon() : mBatch(new QuadVertex[kBatchCapacity]) {
    InitLock(&mDeviceLock);
    // Nothing clips at first, and the rectangle says so: a caller that saves
    // it and sets it back (the font's pixel-aligned text) leaves clipping off.
    ResetClipRect();
}

RendererCommon::~RendererCommon() {
    DestroyLock(&mDeviceLock);
}

// Each null pointer skips its own field, so a caller may ask for only some of the four values.
void RendererCommon::GetViewport(int* x, int* y, int* width, int* height) const {
    if (x != nullptr) *x = mViewportX;
    if (y != nullptr) *y = mViewportY;
    if (width != nullptr) *width = mViewportWidth;
    if (height != nullptr) *height = mViewportHeight;
}

// The rectangle is kept even when it turns clipping off. Example: with an 800 x 600 game area, (0,
// 0, 800, 600) clears mClipping, while (0, 0, 800, 599) sets it, and SubmitTriangles then clips.
void RendererCommon::SetClipRect(FloatRect rect) {
    mClipRect = rect;
    // Values that do not fit an int (NaN included) cannot be the game area.
    int x = 0, y = 0, width = 0, height = 0;
    // && stops at the first field that fails to convert, leaving fits false, so clipping stays on.
    const bool fits = TruncateToInt(rect.x, x) && TruncateToInt(rect.y, y) &&
                      TruncateToInt(rect.width, width) && TruncateToInt(rect.height, height);
    const bool wholeArea =
        fits && x == 0 && y == 0 && width == GetGameWidth() && height == GetGameHeight();
    mClipping = !wholeArea;
}

// The size is read from the game area now; a later change of that area does not update mClipRect.
void RendererCommon::ResetClipRect() {
    mClipRect = FloatRect(0.0f, 0.0f, static_cast<float>(GetGameWidth()),
                          static_cast<float>(GetGameHeight()));
    mClipping = false;
}

// Goes through DrawLineBetween to DrawLines2D, so the device's 2-D line path, with its draw scale,
// handles single lines too.
void RendererCommon::DrawLine(float x1, float y1, float x2, float y2, uint32_t color) {
    DrawLineBetween(Vector2(x1, y1), Vector2(x2, y2), color);
}

void RendererCommon::DrawLineBetween(Vector2 a, Vector2 b, uint32_t color) {
    const LineVertex vertices[2] = {MakeLineVertex(a.x, a.y, 0.0f, color),
                                    MakeLineVertex(b.x, b.y, 0.0f, color)};
    DrawLines2D(vertices, 2);
}

void RendererCommon::DrawLine3D(float x1, float y1, float z1, float x2, float y2, float z2,
                                uint32_t color) {
    DrawLine3DBetween(Vector3(x1, y1, z1), Vector3(x2, y2, z2), color);
}

void RendererCommon::DrawLine3DBetween(Vector3 a, Vector3 b, uint32_t color) {
    const LineVertex vertices[2] = {MakeLineVertex(a.x, a.y, a.z, color),
                                    MakeLineVertex(b.x, b.y, b.z, color)};
    DrawLines3D(vertices, 2);
}

// Drawn as lines, so unlike FillRect no untextured state is applied first.
void RendererCommon::OutlineRect(float x, float y, float width, float height, uint32_t color) {
    LineVertex vertices[8];
    WriteOutline(vertices, Quad(x, y, width, height), color);
    DrawLines2D(vertices, 8);
}

void RendererCommon::OutlineRectWithMatrix(const Matrix3* matrix, float width, float height,
                                           uint32_t color) {
    if (matrix == nullptr) return;
    LineVertex vertices[8];
    WriteOutline(vertices, CentredCorners(*matrix, width, height), color);
    DrawLines2D(vertices, 8);
}

void RendererCommon::FillRect(float x, float y, float width, float height, uint32_t color) {
    // State comes first, so stage 0 has no texture and blending is on before the quad reaches the
    // device.
    ApplyUntexturedState();
    DeviceFillRect(x, y, width, height, color);
}

void RendererCommon::FillRectWithMatrix(const Matrix3* matrix, float width, float height,
                                        uint32_t color) {
    if (matrix == nullptr) return;
    ApplyUntexturedState();
    DeviceFillRectWithMatrix(matrix, width, height, color);
}

void RendererCommon::DrawImageInstances(Image* image, const ImageInstance* instances, int count) {
    // The early return comes before any state change, so a skipped draw leaves device state as it
    // was.
    if (image == nullptr || image->IsHidden()) return;
    ApplyTexturedState(image, true);
    const Quad texCoords = image->GetTexCoords();
    DeviceDrawInstances(&texCoords, instances, count);
}

void RendererCommon::DrawImageQuads(Image* image, const ImageQuad* quads, int count) {
    if (image == nullptr || image->IsHidden()) return;
    ApplyTexturedState(image, true);
    const Quad texCoords = image->GetTexCoords();
    DeviceDrawImageQuads(&texCoords, quads, count);
}

void RendererCommon::DrawImageWithMatrix(Image* image, const Matrix3* matrix, uint32_t color) {
    if (image == nullptr || image->IsHidden() || matrix == nullptr) return;
    // Size comes from the image's scaled dimensions; the matrix then places the quad centred on
    // its origin.
    const float width = image->GetScaledWidth();
    const float height = image->GetScaledHeight();
    ApplyTexturedState(image, true);
    const Quad texCoords = image->GetTexCoords();
    DeviceDrawQuadWithMatrix(image, matrix, width, height, color, &texCoords);
}

void RendererCommon::DrawImageAt(Image* image, float x, float y, uint32_t color) {
    if (image == nullptr || image->IsHidden()) return;
    const float width = image->GetScaledWidth();
    const float height = image->GetScaledHeight();
    ApplyTexturedState(image, true);
    const Quad texCoords = image->GetTexCoords();
    DeviceDrawQuad(image, x, y, width, height, color, &texCoords);
}

void RendererCommon::DrawImageWithOptions(Image* image, const Matrix3* matrix,
                                          const ImageDrawOptions* options) {
    // Returns here because DrawOptions reads a null matrix as the choice to draw at x and y, which
    // would put the image at (0, 0).
    if (matrix == nullptr) return;
    DrawOptions(image, matrix, 0.0f, 0.0f, options);
}

void RendererCommon::DrawImageAtWithOptions(Image* image, float x, float y,
                                            const ImageDrawOptions* options) {
    DrawOptions(image, nullptr, x, y, options);
}

// Starts from the image's own size, its texture coordinates, kWhite and blending on, then lets
// each flag in options replace one of these.
void RendererCommon::DrawOptions(Image* image, const Matrix3* matrix, float x, float y,
                                 const ImageDrawOptions* options) {
    if (image == nullptr || image->IsHidden()) return;
    float width = image->GetScaledWidth();
    float height = image->GetScaledHeight();
    const Quad imageTexCoords = image->GetTexCoords();
    Quad texCoords = imageTexCoords;
    uint32_t color = kWhite;
    bool blend = true;
    if (options != nullptr) {
        const int flags = options->flags;
        const FloatRect& rect = options->rect;
        // Checked before kTexCoords, so kSourceRect wins when both are set. Example: rect (16, 0,
        // 32, 32) on a 64 x 64 image gives the unit rectangle (0.25, 0, 0.5, 0.5).
        if (flags & ImageDrawOptions::kSourceRect) {
            // Measured in the image's own size, before the options replace it.
            const FloatRect unit(Fraction(rect.x, width), Fraction(rect.y, height),
                                 Fraction(rect.width, width), Fraction(rect.height, height));
            MapSourceRect(imageTexCoords, unit, texCoords);
        } else if (flags & ImageDrawOptions::kTexCoords) {
            // Raw texture coordinates that replace the image's own instead of being mapped inside
            // them.
            texCoords = Quad(rect.x, rect.y, rect.width, rect.height);
        }
        if (flags & ImageDrawOptions::kWidth) width = options->width;
        if (flags & ImageDrawOptions::kHeight) height = options->height;
        if (flags & ImageDrawOptions::kColor) color = options->color;
        if (flags & ImageDrawOptions::kBlend) blend = options->blendEnable != 0;
    }
    // Applied after the options are read, so the kBlend choice reaches SetBlendingEnabled.
    ApplyTexturedState(image, blend);
    if (matrix != nullptr) {
        DeviceDrawQuadWithMatrix(image, matrix, width, height, color, &texCoords);
    } else {
        DeviceDrawQuad(image, x, y, width, height, color, &texCoords);
    }
}

void RendererCommon::DrawCombinerWithMatrix(Combiner* combiner, const Matrix3* matrix,
                                            uint32_t color) {
    if (combiner == nullptr || matrix == nullptr) return;
    const float width = combiner->GetScaledWidth();
    const float height = combiner->GetScaledHeight();
    ApplyDefaultMaterial();
    Use2DProjection();
    // The combiner binds its own textures from stage 0 instead of going through SetMaterial, and
    // its stage count goes to the device with the quad.
    combiner->ApplyToStage(0);
    const Quad texCoords = combiner->GetTexCoords();
    DeviceDrawCombinerQuadWithMatrix(matrix, width, height, color, &texCoords,
                                     combiner->GetStageCount());
}

void RendererCommon::DrawCombinerAt(Combiner* combiner, float x, float y, uint32_t color) {
    if (combiner == nullptr) return;
    const float width = combiner->GetScaledWidth();
    const float height = combiner->GetScaledHeight();
    ApplyDefaultMaterial();
    Use2DProjection();
    combiner->ApplyToStage(0);
    const Quad texCoords = combiner->GetTexCoords();
    DeviceDrawCombinerQuad(x, y, width, height, color, &texCoords, combiner->GetStageCount());
}

void RendererCommon::DrawDebugGrid() {
    // The push and the identity matrix make the grid ignore the current world transform;
    // PopWorldMatrix at the end restores it, so the two calls must stay paired.
    PushWorldMatrix();
    const Matrix4 identity;
    SetWorldMatrix(&identity);

    // The cube from -512 to 512: the four edges along y, then the squares at
    // y = 512 and y = -512.
    const float e = 512.0f;
    // Corners are listed around the square, so i to (i + 1) % 4 follows its edges: 4 vertical
    // edges and 8 square edges, 12 lines in all.
    const float cornerX[4] = {-e, e, e, -e};
    const float cornerZ[4] = {-e, -e, e, e};
    for (int i = 0; i < 4; ++i)
        DrawLine3D(cornerX[i], -e, cornerZ[i], cornerX[i], e, cornerZ[i], kWhite);
    for (float y : {e, -e}) {
        for (int i = 0; i < 4; ++i) {
            const int j = (i + 1) % 4;
            DrawLine3D(cornerX[i], y, cornerZ[i], cornerX[j], y, cornerZ[j], kWhite);
        }
    }

    // 128 lines along z at x = 8i, then 128 along x at z = 8i, on y = 0.
    int n = 0;
    // i runs from -64 to 63, so lines lie at -512 through 504 in steps of 8, with none at +512.
    for (int i = -64; i < 64; ++i) {
        const float x = 8.0f * static_cast<float>(i);
        mGridLines[n++] = MakeLineVertex(x, 0.0f, -e, kGridColor);
        mGridLines[n++] = MakeLineVertex(x, 0.0f, e, kGridColor);
    }
    for (int i = -64; i < 64; ++i) {
        const float z = 8.0f * static_cast<float>(i);
        mGridLines[n++] = MakeLineVertex(-e, 0.0f, z, kGridColor);
        mGridLines[n++] = MakeLineVertex(e, 0.0f, z, kGridColor);
    }
    // n has reached 4 * 128 = 512 vertices; kGridVertices must match that count and fit
    // mGridLines.
    DrawLines3D(mGridLines, kGridVertices);
    PopWorldMatrix();
}

// A null matrix is ignored. Any matrix set here marks the kind as other, so the next
// Use2DProjection or Use3DProjection resends its own matrix.
void RendererCommon::SetProjectionMatrix(const Matrix4* matrix) {
    if (matrix == nullptr) return;
    mProjectionKind = kProjectionOther;
    mCurrentProjection = *matrix;
}

void RendererCommon::ResetFrameStats() {
    mFrameStatA = 0;
    mFrameStatB = 0;
}

// The lock is re-entrant, so nested calls are allowed, but each one must be matched by
// UnlockDevice.
void RendererCommon::LockDevice() {
    AcquireLock(&mDeviceLock);
}

void RendererCommon::UnlockDevice() {
    ReleaseLock(&mDeviceLock);
}

void RendererCommon::DeviceFillRect(float x, float y, float width, float height, uint32_t color) {
    // mScratchQuad receives the six vertices of one quad with the default texture coordinates, as
    // FillRect has bound no texture.
    WriteQuad(mScratchQuad, Quad(x, y, width, height), mDefaultTexCoords, color);
    SubmitTriangles(mScratchQuad, 6);
}

void RendererCommon::DeviceFillRectWithMatrix(const Matrix3* matrix, float width, float height,
                                              uint32_t color) {
    if (matrix == nullptr) return;
    WriteQuad(mScratchQuad, CentredCorners(*matrix, width, height), mDefaultTexCoords, color);
    SubmitTriangles(mScratchQuad, 6);
}

void RendererCommon::DeviceDrawQuad(Image*, float x, float y, float width, float height,
                                    uint32_t color, const Quad* texCoords) {
    WriteQuad(mScratchQuad, Quad(x, y, width, height), TexCoordsOrDefault(texCoords), color);
    SubmitTriangles(mScratchQuad, 6);
}

void RendererCommon::DeviceDrawQuadWithMatrix(Image*, const Matrix3* matrix, float width,
                                              float height, uint32_t color, const Quad* texCoords) {
    if (matrix == nullptr) return;
    WriteQuad(mScratchQuad, CentredCorners(*matrix, width, height), TexCoordsOrDefault(texCoords),
              color);
    SubmitTriangles(mScratchQuad, 6);
}

// Batching: records fill the batch buffer six vertices each; a batch is
// submitted once 6 + 6 * records reaches the capacity (191 records) or the
// records run out. Zero records still submit one empty list.
void RendererCommon::DeviceDrawInstances(const Quad* texCoords, const ImageInstance* instances,
                                         int count) {
    // A null array or a negative count is treated as zero, so the do-while still submits one empty
    // list.
    if (instances == nullptr || count < 0) count = 0;
    const Quad& imageTexCoords = TexCoordsOrDefault(texCoords);
    int next = 0;
    do {
        int written = 0;
        while (next < count) {
            const ImageInstance& record = instances[next++];
            Quad recordTexCoords;
            MapSourceRect(imageTexCoords, record.source, recordTexCoords);
            // Record k of a batch fills mBatch[6k] to mBatch[6k + 5], centred on the record's
            // matrix.
            WriteQuad(&mBatch[written * 6],
                      CentredCorners(record.matrix, record.width, record.height), recordTexCoords,
                      record.color);
            ++written;
            // Checked after each write: the next record is written only while 6 + 6 * written
            // stays below mBatchCapacity, so its six vertices end inside the buffer.
            if (6 + 6 * written >= mBatchCapacity) break;
        }
        // Each chunk is submitted as soon as it fills; the state set by the caller stays in force
        // for all chunks.
        SubmitTriangles(mBatch.get(), written * 6);
    } while (next < count);
}

void RendererCommon::DeviceDrawImageQuads(const Quad* texCoords, const ImageQuad* quads,
                                          int count) {
    if (quads == nullptr || count < 0) count = 0;
    const Quad& imageTexCoords = TexCoordsOrDefault(texCoords);
    int next = 0;
    do {
        int written = 0;
        while (next < count) {
            const ImageQuad& record = quads[next++];
            Quad recordTexCoords;
            MapSourceRect(imageTexCoords, record.source, recordTexCoords);
            WriteQuad(&mBatch[written * 6], Quad(record.x, record.y, record.width, record.height),
                      recordTexCoords, record.color);
            ++written;
            if (6 + 6 * written >= mBatchCapacity) break;
        }
        SubmitTriangles(mBatch.get(), written * 6);
    } while (next < count);
}

void RendererCommon::Use2DProjection() {
    if (mProjectionKind == kProjection2D) return;
    SetProjectionMatrix(&mProjection2D);
    // Set after SetProjectionMatrix, which marks the kind as other; in the reverse order every
    // later call would resend the matrix.
    mProjectionKind = kProjection2D;
}

void RendererCommon::Use3DProjection() {
    if (mProjectionKind == kProjection3D) return;
    SetProjectionMatrix(&mProjection3D);
    mProjectionKind = kProjection3D;
}

void RendererCommon::ReapplyProjection() {
    // A copy, so the argument stays valid if SetProjectionMatrix overwrites mCurrentProjection
    // before reading it. The kind becomes other, so the next Use2DProjection resends its matrix.
    const Matrix4 current = mCurrentProjection;
    SetProjectionMatrix(&current);
}

void RendererCommon::SetOrthoSize(float width, float height) {
    // Near plane 0 and far plane 1; the result is ignored, so an invalid size leaves mProjection2D
    // unchanged.
    BuildOrthoMatrix(width, height, 0.0f, 1.0f, mProjection2D);
}

void RendererCommon::SetPerspectiveSize(float fieldOfView, float width, float height) {
    // A zero height would divide by zero in the aspect; other invalid values leave mProjection3D
    // as it was.
    if (height == 0.0f) return;
    BuildPerspectiveMatrix(fieldOfView, width / height, 0.0f, 1.0f, mProjection3D);
}

bool RendererCommon::BuildOrthoMatrix(float width, float height, float nearZ, float farZ,
                                      Matrix4& out) {
    // Written so that NaN sizes fail too; equal planes would divide by zero.
    if (!(width > 0.0f) || !(height > 0.0f) || nearZ == farZ) return false;
    // Maps x from 0..width to -1..1 and y from 0..height to 1..-1, with the translation in row 3.
    // Example: width 800 sends x = 0 to 0 * 2 / 800 - 1 = -1 and x = 800 to 1.
    Matrix4 m;
    m.m[0][0] = 2.0f / width;
    m.m[1][1] = -2.0f / height;
    m.m[2][2] = 1.0f / (nearZ - farZ);
    m.m[3][0] = -1.0f;
    m.m[3][1] = 1.0f;
    m.m[3][2] = nearZ / (nearZ - farZ);
    m.m[3][3] = 1.0f;
    out = m;
    return true;
}

bool RendererCommon::BuildPerspectiveMatrix(float fieldOfView, float aspect, float nearZ,
                                            float farZ, Matrix4& out) {
    // s near zero means a field of view near 0 or a full turn, whose cotangent would blow up; that
    // case, equal planes or a zero aspect return false and leave out unchanged.
    const float s = std::sin(fieldOfView * 0.5f);
    if (std::fabs(s) < 0.001f || farZ - nearZ == 0.0f || aspect == 0.0f) return false;
    // c is the cotangent of half the field of view. Example: a quarter turn (pi / 2) gives c = 1,
    // so m[0][0] is 1 / aspect.
    const float c = std::cos(fieldOfView * 0.5f) / s;
    Matrix4 m;
    m.m[0][0] = c / aspect;
    m.m[1][1] = c;
    m.m[2][2] = farZ / (farZ - nearZ);
    m.m[2][3] = 1.0f;
    m.m[3][2] = -nearZ * farZ / (farZ - nearZ);
    m.m[3][3] = 0.0f;
    out = m;
    return true;
}

bool RendererCommon::BuildLookAtMatrix(const Vector3& eye, const Vector3& target, const Vector3& up,
                                       Matrix4& out) {
    // z points from eye to target, x = up cross z and y = z cross x; the translation row puts the
    // eye at the origin. Always returns true.
    Vector3 z = target.Subtract(eye);
    z.Normalize();
    Vector3 x = up.Cross(z);
    x.Normalize();
    const Vector3 y = z.Cross(x);
    Matrix4 m;
    m.m[0][0] = x.x;
    m.m[0][1] = y.x;
    m.m[0][2] = z.x;
    m.m[1][0] = x.y;
    m.m[1][1] = y.y;
    m.m[1][2] = z.y;
    m.m[2][0] = x.z;
    m.m[2][1] = y.z;
    m.m[2][2] = z.z;
    m.m[3][0] = -x.Dot(eye);
    m.m[3][1] = -y.Dot(eye);
    m.m[3][2] = -z.Dot(eye);
    m.m[3][3] = 1.0f;
    out = m;
    return true;
}

void RendererCommon::MapSourceRect(const Quad& imageTexCoords, const FloatRect& source, Quad& out) {
    // source is in fractions of the image, as DrawOptions builds it with Fraction, and MapQuad
    // places it inside the image's texture quad.
    out = imageTexCoords.MapQuad(Quad(source.x, source.y, source.width, source.height));
}

uint32_t RendererCommon::SwapRedBlue(uint32_t color) {
    // Example: 0x11223344 becomes 0x11443322; bytes 3 and 1 stay, bytes 2 and 0 trade places.
    return (color & 0xFF00FF00u) | ((color >> 16) & 0xFFu) | ((color & 0xFFu) << 16);
}

void RendererCommon::ColorToFloats(uint32_t color, float out[4]) {
    // out[0] takes the top byte and out[3] the bottom one. Example: 0xFF000080 gives 1, 0, 0 and
    // 128 / 255, about 0.502.
    out[0] = static_cast<float>((color >> 24) & 0xFFu) / 255.0f;
    out[1] = static_cast<float>((color >> 16) & 0xFFu) / 255.0f;
    out[2] = static_cast<float>((color >> 8) & 0xFFu) / 255.0f;
    out[3] = static_cast<float>(color & 0xFFu) / 255.0f;
}

bool RendererCommon::IsTranslationOnly(const Matrix3& m) {
    // Exact compares: every entry except the translation m[2][0] and m[2][1] must equal the
    // identity's, so 0.9999 in m[0][0] fails.
    return m.m[0][0] == 1.0f && m.m[0][1] == 0.0f && m.m[0][2] == 0.0f && m.m[1][0] == 0.0f &&
           m.m[1][1] == 1.0f && m.m[1][2] == 0.0f && m.m[2][2] == 1.0f;
}

bool RendererCommon::ClipTriangles(const QuadVertex* vertices, int triangleCount,
                                   std::vector<QuadVertex>& output) {
    return mClipper.Clip(mClipRect, vertices, triangleCount, output);
}

void RendererCommon::SubmitTriangles(const QuadVertex* vertices, int count) {
    // Without clipping the count is passed on as it is, whether or not it is a multiple of 3.
    if (!mClipping) {
        DrawTriangleList(vertices, count);
        return;
    }
    // Clipping needs whole triangles: a count that is not a multiple of 3 drops the draw.
    if (count % 3 != 0) return;
    ClipTriangles(vertices, count / 3, mClipOutput);
    // mClipOutput is a member reused by every clipped submit; an empty result, everything clipped
    // away, draws nothing.
    if (!mClipOutput.empty())
        DrawTriangleList(mClipOutput.data(), static_cast<int>(mClipOutput.size()));
}

void RendererCommon::ApplyUntexturedState() {
    ApplyDefaultMaterial();
    Use2DProjection();
    SetActiveTextureStage(0);
    SetColorOp(kOpModulate);
    SetAlphaOp(kOpModulate);
    // A null material binds no texture on stage 0, so only the vertex colour is drawn.
    SetMaterial(nullptr);
    SetBlendingEnabled(true);
}

void RendererCommon::ApplyTexturedState(Image* image, bool blend) {
    ApplyDefaultMaterial();
    Use2DProjection();
    // Stages 1 and up are unbound first, so textures left there by earlier draws do not join the
    // image. Stage 0 is selected before SetMaterial, which binds to the active stage.
    UnbindTexturesFrom(1);
    SetActiveTextureStage(0);
    SetMaterial(image);
    SetColorOp(kOpModulate);
    SetAlphaOp(kOpModulate);
    SetBlendingEnabled(blend);
}

void RendererCommon::WriteQuad(QuadVertex* out, const Quad& corners, const Quad& texCoords,
                               uint32_t color) {
    // Two triangles: top-left, top-right, bottom-left; top-right,
    // bottom-right, bottom-left.
    static const unsigned kOrder[6] = {0, 1, 3, 1, 2, 3};
    // Computed once for all six vertices; vertices 1 and 3 are shared by both triangles.
    const uint32_t swapped = SwapRedBlue(color);
    for (int i = 0; i < 6; ++i) {
        const Vector2 position = corners.GetCorner(kOrder[i]);
        const Vector2 uv = texCoords.GetCorner(kOrder[i]);
        QuadVertex& vertex = out[i];
        vertex.x = position.x;
        vertex.y = position.y;
        vertex.z = 0.0f;
        vertex.color = color;
        vertex.u = uv.x;
        vertex.v = uv.y;
        vertex.swappedColor = swapped;
    }
}

Quad RendererCommon::CentredCorners(const Matrix3& matrix, float width, float height) {
    // Example: width 40 and height 20 give (-20, -10), (20, -10), (20, 10), (-20, 10) before the
    // matrix moves them, in WriteQuad's corner order.
    const float hw = width * 0.5f;
    const float hh = height * 0.5f;
    Quad corners;
    corners.p0 = matrix.TransformPoint(Vector2(-hw, -hh));
    corners.p1 = matrix.TransformPoint(Vector2(hw, -hh));
    corners.p2 = matrix.TransformPoint(Vector2(hw, hh));
    corners.p3 = matrix.TransformPoint(Vector2(-hw, hh));
    return corners;
}

}  // namespace Engine
