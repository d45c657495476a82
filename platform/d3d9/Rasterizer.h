#pragma once
// Draws user-pointer primitives into a 32-bit render target as the Direct3D 9
// fixed-function pipeline defines it: world x view x projection for XYZ
// vertices (XYZRHW ones are already on screen), clipping, the viewport, the
// top-left fill rule with pixel centres on integer coordinates, one-pixel
// lines, the texture stages, the alpha test and blending.
#include <cstdint>

#include "platform/d3d9/PipelineState.h"
#include "platform/d3d9/PixelSurface.h"
#include "platform/d3d9/TextureSampler.h"

namespace SoftD3D {

struct VertexLayout {
    bool pretransformed = false;
    UINT size = 0;
    int diffuseOffset = -1;
    int texOffset = -1;
    UINT texSets = 0;
};

class Rasterizer {
public:
    // False for vertex formats the device does not draw: no position, more
    // than one weight-free position kind, or texture coordinates other than
    // two floats per set.
    static bool ParseFvf(DWORD fvf, VertexLayout* layout);

    // textures[stage] is the level-0 surface bound to each stage, or null.
    // Only target rows firstRow up to endRow are drawn: the band of a thread.
    Rasterizer(const PipelineState& state, PixelSurface& target,
               const PixelSurface* const (&textures)[kMaxStages], int firstRow = 0,
               int endRow = INT32_MAX);

    // The target rows, firstRow up to endRow, that `vertices` vertices from
    // `data` may draw into under `state`; false when that cannot be told
    // (a vertex behind the eye or not a number).
    static bool RowBounds(const PipelineState& state, const void* data, size_t vertices,
                          UINT stride, int* firstRow, int* endRow);

    // Triangle and line lists only; the caller has validated the arguments.
    void Draw(D3DPRIMITIVETYPE type, UINT primitiveCount, const void* data, UINT stride);

    // Whether Draw writes every pixel of [x0, x1) x [y0, y1) with a value
    // that does not depend on what the pixel held: its first two triangles
    // make an axis-aligned rectangle over all of it, inside the viewport,
    // not alpha-tested, and not blended or blended from an opaque source.
    // False whenever that cannot be told. For a rasteriser of all rows.
    bool Overwrites(D3DPRIMITIVETYPE type, UINT primitiveCount, const void* data, UINT stride,
                    LONG x0, LONG y0, LONG x1, LONG y1) const;

private:
    // Clip-space position (screen position once projected), colour channels
    // a, r, g, b in 0..255, and the texture-coordinate sets.
    struct Vertex {
        double x, y, z, w;
        double color[4];
        double uv[8][2];
    };
    struct Stage {
        DWORD colorOp, colorArg1, colorArg2;
        DWORD alphaOp, alphaArg1, alphaArg2;
        UINT texSet;
        bool readsTexture;
        DWORD minFilter, magFilter;
        const PixelSurface* texture;  // level 0 of the stage's texture, or null
        TextureSampler sampler;
    };

    // The common 2-D case drawn span by span with the shading resolved once
    // per draw: one stage at most once the no-op stages are left out,
    // selecting or modulating the diffuse colour and a 32-bit texture. It
    // covers the same pixels and shades them with the same arithmetic as the
    // general path; only texture positions are stepped along the span (in
    // fixed point, 2^-40 texel) instead of being recomputed for each pixel.
    struct FastShade {
        enum Source { kDiffuse, kTexel, kModulate };
        enum BlendKind { kWrite, kAlphaBlend, kOtherBlend };
        bool enabled = false;
        Source color = kDiffuse;
        Source alpha = kDiffuse;
        bool readsTexture = false;
        UINT texSet = 0;
        BlendKind blend = kWrite;
        bool alphaTest = false;
        DWORD alphaFunc = D3DCMP_ALWAYS;
        int alphaRef = 0;
        bool opaqueTarget = false;
    };

    void Prepare(int firstRow, int endRow);
    // Two triangles that together make an axis-aligned rectangle drawn 1:1
    // from a texture, drawn as one: the same pixels, shaded the same, with
    // one set-up per rectangle instead of one per triangle row. False, with
    // nothing drawn, when the pair is anything else (see
    // RasterizerRectangles.cpp).
    // A span of an untextured draw of one colour (not a general blend):
    // every pixel takes the same colour, so the row is filled, or blended
    // with that colour, without per-pixel set-up.
    void FillFlatSpan(uint32_t* out, int64_t count, uint32_t diffuse) const;
    bool DrawRectangle(const Vertex (&fetched)[6]);
    // The corners of a pair of triangles on the screen, into `v`, and the
    // rectangle they make (left, top, right, bottom); false, when they make
    // none no clip plane cuts, or one of them is culled.
    bool RectangleOnScreen(const Vertex (&fetched)[6], Vertex (&v)[6], double (&bounds)[4]) const;
    // The pixels px0..px1 x py0..py1 (clipped) of a rectangle drawn texel
    // for pixel, and the texel (tx, ty) the first of them takes; the others
    // take the texels that follow, one for one.
    struct TexelMapping {
        int64_t px0, px1, py0, py1, tx, ty;
    };
    // The mapping of the rectangle `v` with `bounds` (RectangleOnScreen) of
    // stage 0's texture; false when it is not drawn texel for pixel, or its
    // positions lie too near a rounding boundary to tell.
    bool MapTexelForPixel(const Vertex (&v)[6], const double (&bounds)[4],
                          TexelMapping* out) const;
    // Whether every texel stage 0 may read for the rectangle has alpha 255.
    bool ReadsOpaqueTexels(const Vertex (&v)[6], const double (&bounds)[4]) const;
    // Whether a projected polygon is culled or has no area.
    bool Culled(const Vertex* poly, int count) const;
    // True for a stage whose colour and alpha operations give back the
    // current colour and alpha for every pixel; it can be left out.
    static bool IsNoOpStage(const Stage& st);
    void PrepareFast();
    void FillSpans(const Vertex* const (&v)[3], const int64_t (&rowStart)[3],
                   const int64_t (&stepX)[3], const int64_t (&stepY)[3], const int64_t (&bias)[3],
                   int64_t px0, int64_t px1, int64_t py0, int64_t py1, double invArea, bool minify);
    Vertex Fetch(const uint8_t* v) const;
    static void WorldViewProjection(const PipelineState& state, double (&m)[4][4]);
    // A vertex's row on the screen, fractional; false when unknown.
    static bool ScreenRow(const uint8_t* vertex, bool pretransformed, const double (&columns)[4][2],
                          const D3DVIEWPORT9& viewport, double* y);
    // True when `count` vertices from `data` lie all above or all below this
    // rasteriser's band of rows, so that nothing they make can reach it.
    bool OutsideBand(const uint8_t* data, int count, UINT stride) const;
    void DrawTriangle(const Vertex& a, const Vertex& b, const Vertex& c);
    void DrawLine(const Vertex& a, const Vertex& b, bool lastPixel);
    void FillTriangle(const Vertex& a, const Vertex& b, const Vertex& c);
    void Project(Vertex& v) const;
    // Signed distance to clip plane 0..6 (near, far, w > 0, guard band);
    // negative is outside.
    static double PlaneDistance(const Vertex& v, int plane);
    static Vertex Lerp(const Vertex& p, const Vertex& q, double t);
    void ShadeAndWrite(int x, int y, const double (&color)[4], const double (&uv)[8][2],
                       const bool (&minify)[kMaxStages]);
    uint32_t Blend(uint32_t src, uint32_t dst) const;

    const PipelineState& state_;
    PixelSurface& target_;
    const PixelSurface* const (&textures_)[kMaxStages];
    VertexLayout layout_;
    double transform_[4][4];
    double rowColumns_[4][2];  // the y and w columns of transform_
    int clipX0_ = 0, clipY0_ = 0, clipX1_ = 0, clipY1_ = 0;
    Stage stages_[kMaxStages];
    FastShade fast_;
    bool rectangles_ = false;  // DrawRectangle may apply to this draw
    bool banded_ = false;      // drawing one band of the target's rows
    int stageCount_ = 0;
    bool lighting_ = false;
};

}  // namespace SoftD3D
