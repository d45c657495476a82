// The rasteriser's rectangle path: sprites and glyphs arrive as two
// triangles each, drawn texel for pixel. Drawn as one rectangle they cover
// exactly the pixels the two triangles cover (the top-left rule gives each
// pixel of the shared diagonal to one of them) and take the same texels, so
// the picture is the same; only the per-row set-up of the triangles is saved.
#include <algorithm>
#include <cmath>

#include "platform/d3d9/PixelMath.h"
#include "platform/d3d9/Rasterizer.h"
#include "platform/d3d9/SpanShading.h"

namespace SoftD3D {
namespace {

// The whole number nearest below `value + 0.5`, in 1/256 texel: the
// rounding the triangle path applies to a texture position. False when
// `value` lies so near a rounding boundary that the triangle path's own
// floating-point steps could round it the other way.
bool RoundedPosition(double value, int64_t* rounded) {
    const double shifted = value + 0.5;
    const double whole = std::floor(shifted);
    if (!(std::fabs(shifted) < 1.0e12) || shifted - whole < 1.0e-6 || whole + 1 - shifted < 1.0e-6)
        return false;
    *rounded = int64_t(whole);
    return true;
}

}  // namespace

bool Rasterizer::RectangleOnScreen(const Vertex (&fetched)[6], Vertex (&v)[6],
                                   double (&bounds)[4]) const {
    for (int k = 0; k < 6; ++k) {
        v[k] = fetched[k];
        if (!layout_.pretransformed) {
            // Only rectangles no clip plane cuts.
            for (int plane = 0; plane < 7; ++plane)
                if (!(PlaneDistance(v[k], plane) >= 0)) return false;
            Project(v[k]);
        }
        if (!UsableScreenPosition(v[k].x) || !UsableScreenPosition(v[k].y)) return false;
    }
    if (Culled(v, 3) || Culled(v + 3, 3)) return false;

    // Two distinct x and two distinct y among the six corners.
    double x0 = v[0].x, x1 = v[0].x, y0 = v[0].y, y1 = v[0].y;
    for (const Vertex& corner : v) {
        x0 = std::min(x0, corner.x);
        x1 = std::max(x1, corner.x);
        y0 = std::min(y0, corner.y);
        y1 = std::max(y1, corner.y);
    }
    int missing[2] = {6, 6};  // the corner each triangle leaves out
    for (int k = 0; k < 6; ++k) {
        const bool right = v[k].x == x1, bottom = v[k].y == y1;
        if ((!right && v[k].x != x0) || (!bottom && v[k].y != y0)) return false;
        missing[k / 3] -= int(right) | int(bottom) << 1;
    }
    // Non-degenerate triangles have three different corners each, so the
    // sums above name the corners they leave out; those must be opposite.
    if ((missing[0] ^ missing[1]) != 3) return false;
    bounds[0] = x0;
    bounds[1] = y0;
    bounds[2] = x1;
    bounds[3] = y1;
    return true;
}

bool Rasterizer::ReadsOpaqueTexels(const Vertex (&v)[6], const double (&bounds)[4]) const {
    const PixelSurface* texture = stages_[0].texture;
    if (!fast_.readsTexture || !texture) return false;
    // Drawn texel for pixel, it reads the texels the mapping names; drawn
    // any other way, it may read any.
    TexelMapping m;
    if (MapTexelForPixel(v, bounds, &m) && m.px0 <= m.px1 && m.py0 <= m.py1)
        return texture->Opaque(UINT(m.tx), UINT(m.ty), UINT(m.tx + m.px1 - m.px0 + 1),
                               UINT(m.ty + m.py1 - m.py0 + 1));
    return texture->Opaque(0, 0, texture->Width(), texture->Height());
}

bool Rasterizer::Overwrites(D3DPRIMITIVETYPE type, UINT primitiveCount, const void* data,
                            UINT stride, LONG x0, LONG y0, LONG x1, LONG y1) const {
    if (type != D3DPT_TRIANGLELIST || primitiveCount < 2 ||
        state_.Render(D3DRS_FILLMODE) != D3DFILL_SOLID || state_.Render(D3DRS_ALPHATESTENABLE))
        return false;
    if (x0 < clipX0_ || y0 < clipY0_ || x1 > clipX1_ || y1 > clipY1_) return false;
    const uint8_t* bytes = static_cast<const uint8_t*>(data);
    Vertex fetched[6], v[6];
    for (int k = 0; k < 6; ++k) fetched[k] = Fetch(bytes + size_t(k) * stride);
    double bounds[4];
    if (!RectangleOnScreen(fetched, v, bounds)) return false;
    // Blended, every pixel must take the source alone: alpha 255 from the
    // diffuse colour and from every texel the draw may read.
    if (state_.Render(D3DRS_ALPHABLENDENABLE)) {
        if (!fast_.enabled || fast_.blend == FastShade::kOtherBlend) return false;
        if (fast_.blend == FastShade::kAlphaBlend) {
            if (fast_.alpha != FastShade::kTexel)
                for (const Vertex& corner : v)
                    if (corner.color[0] != 255.0) return false;
            if (fast_.alpha != FastShade::kDiffuse && !ReadsOpaqueTexels(v, bounds)) return false;
        }
    }
    // The pixels whose centres lie from the left edge up to, not on, the
    // right edge, and the same down (see DrawRectangle).
    const int64_t left = std::llround(bounds[0] * 256.0), right = std::llround(bounds[2] * 256.0);
    const int64_t top = std::llround(bounds[1] * 256.0), bottom = std::llround(bounds[3] * 256.0);
    return CeilDiv(left, 256) <= x0 && CeilDiv(right, 256) >= x1 && CeilDiv(top, 256) <= y0 &&
           CeilDiv(bottom, 256) >= y1;
}

bool Rasterizer::MapTexelForPixel(const Vertex (&v)[6], const double (&bounds)[4],
                                  TexelMapping* out) const {
    const double x0 = bounds[0], y0 = bounds[1], x1 = bounds[2], y1 = bounds[3];
    const UINT set = fast_.texSet;
    double u[2] = {0, 0}, w[2] = {0, 0};  // at x0 and x1; at y0 and y1
    for (const Vertex& corner : v) {
        u[corner.x == x1] = corner.uv[set][0];
        w[corner.y == y1] = corner.uv[set][1];
    }
    // u follows x alone and v follows y alone.
    for (const Vertex& corner : v)
        if (corner.uv[set][0] != u[corner.x == x1] || corner.uv[set][1] != w[corner.y == y1])
            return false;

    // The triangles are set up from their corners in 1/256 pixel, and their
    // texture positions interpolated between those.
    const int64_t left = std::llround(x0 * 256.0), right = std::llround(x1 * 256.0);
    const int64_t top = std::llround(y0 * 256.0), bottom = std::llround(y1 * 256.0);
    // Texel for pixel: one texel per pixel across and down, unmirrored.
    const TextureSampler& sampler = stages_[0].sampler;
    const int texWidth = int(sampler.Width()), texHeight = int(sampler.Height());
    if (256.0 * double(texWidth) * (u[1] - u[0]) != double(right - left) ||
        256.0 * double(texHeight) * (w[1] - w[0]) != double(bottom - top))
        return false;
    const bool wrapOk =
        (sampler.AddressU() != D3DTADDRESS_WRAP || (texWidth & (texWidth - 1)) == 0) &&
        (sampler.AddressV() != D3DTADDRESS_WRAP || (texHeight & (texHeight - 1)) == 0);
    if (!wrapOk) return false;

    // The pixels: centres from the left edge up to, not on, the right edge,
    // and from the top edge up to, not on, the bottom edge.
    TexelMapping& m = *out;
    m.px0 = std::max<int64_t>(CeilDiv(left, 256), clipX0_);
    m.px1 = std::min<int64_t>(CeilDiv(right, 256) - 1, clipX1_ - 1);
    m.py0 = std::max<int64_t>(CeilDiv(top, 256), clipY0_);
    m.py1 = std::min<int64_t>(CeilDiv(bottom, 256) - 1, clipY1_ - 1);
    m.tx = m.ty = 0;
    if (m.px0 > m.px1 || m.py0 > m.py1) return true;

    // Texture positions in 1/256 texel at pixel centre (px, py):
    // 256 * width * u0 + 256 * px - left, and the same down.
    int64_t fu0, fv0;
    if (!RoundedPosition(256.0 * double(texWidth) * u[0] - double(left), &fu0) ||
        !RoundedPosition(256.0 * double(texHeight) * w[0] - double(top), &fv0))
        return false;
    const int64_t fu = fu0 + 256 * m.px0, fv = fv0 + 256 * m.py0;
    const bool linear = stages_[0].magFilter == D3DTEXF_LINEAR;
    // Bilinear reads at texel centres take that texel alone.
    if (linear && ((fu & 255) != 128 || (fv & 255) != 128)) return false;
    m.tx = fu >> 8;
    m.ty = fv >> 8;
    return m.tx >= 0 && m.tx + (m.px1 - m.px0) < texWidth && m.ty >= 0 &&
           m.ty + (m.py1 - m.py0) < texHeight;
}

bool Rasterizer::DrawRectangle(const Vertex (&fetched)[6]) {
    Vertex v[6];
    double bounds[4];
    if (!RectangleOnScreen(fetched, v, bounds)) return false;
    // One colour.
    for (const Vertex& corner : v)
        for (int i = 0; i < 4; ++i)
            if (corner.color[i] != v[0].color[i]) return false;
    TexelMapping m;
    if (!MapTexelForPixel(v, bounds, &m)) return false;
    const int64_t px0 = m.px0, px1 = m.px1, py0 = m.py0, py1 = m.py1, tx = m.tx, ty = m.ty;
    if (px0 > px1 || py0 > py1) return true;

    int c[4];
    for (int i = 0; i < 4; ++i) c[i] = std::clamp(int(std::floor(v[0].color[i] + 0.5)), 0, 255);
    const PixelSurface* texture = stages_[0].texture;
    TexturedSpan span{};
    span.forcedAlpha = texture->Format() == D3DFMT_X8R8G8B8 ? 0xFF000000u : 0u;
    span.diffuse = Pack(c);
    span.modulate = fast_.color == FastShade::kModulate && span.diffuse != 0xFFFFFFFFu;
    span.alphaTest = fast_.alphaTest;
    span.alphaFunc = fast_.alphaFunc;
    span.alphaRef = fast_.alphaRef;
    span.opaqueTarget = fast_.opaqueTarget;
    span.count = px1 - px0 + 1;
    const bool blend = fast_.blend == FastShade::kAlphaBlend;
    for (int64_t py = py0; py <= py1; ++py) {
        span.out = target_.Row(UINT(py)) + px0;
        ShadeTexelRun(span, texture->Row(UINT(ty + (py - py0))) + tx, blend);
    }
    return true;
}

}  // namespace SoftD3D
