/*
 * Rasterises fixed-function triangle and line lists into the rows of one 32-bit target that a band
 * covers. The constructor parses the vertex format, and Prepare derives the combined matrix, the
 * viewport rectangle cut to the band, lighting and the chain of texture stages that change
 * anything. Draw fetches and transforms vertices, skips primitives lying wholly above or below the
 * band, clips them in clip space against seven planes, projects, culls and fills them with
 * 1/256-pixel fixed-point edge functions; each covered pixel goes through ShadeAndWrite's stage
 * combine, alpha test and blend. RowBounds and OutsideBand place vertices on rows through the same
 * ScreenRow and margin.
 */
#include "platform/d3d9/Rasterizer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/d3d9/PixelMath.h"

namespace SoftD3D {
namespace {

// Clip-space limit for x and y (in units of w): far enough outside every
// viewport that it never shows, near enough that fixed-point edges fit.
constexpr double kGuardBand = 64.0;
// The smallest w that clipping keeps (plane 2), so Project never divides by zero or by a negative
// w for clipped primitives.
constexpr double kMinW = 1.0e-6;

// Channel 0 is alpha, 1 red, 2 green, 3 blue: for 0x80FF4020, channel 0 is 128 and channel 3 is
// 32.
int Channel(uint32_t argb, int i) {
    return int((argb >> (24 - 8 * i)) & 0xFF);
}

void Unpack(uint32_t argb, int (&c)[4]) {
    for (int i = 0; i < 4; ++i) c[i] = Channel(argb, i);
}

// Works on one 0..255 channel; the saturating operations clamp, so MODULATE2X of 200 and 200 is 2
// * 157 = 314, clamped to 255, and ADDSIGNED of 100 and 100 is 72.
int Combine(DWORD op, int a, int b) {
    switch (op) {
        case D3DTOP_SELECTARG2:
            return b;
        case D3DTOP_MODULATE:
            return Mul255(a, b);
        case D3DTOP_MODULATE2X:
            return std::min(255, 2 * Mul255(a, b));
        case D3DTOP_MODULATE4X:
            return std::min(255, 4 * Mul255(a, b));
        case D3DTOP_ADD:
            return std::min(255, a + b);
        case D3DTOP_ADDSIGNED:
            return std::clamp(a + b - 128, 0, 255);
        case D3DTOP_SUBTRACT:
            return std::max(0, a - b);
        default:  // SELECTARG1; operations not offered act as it
            return a;
    }
}

// Returns the 0..255 weight for one channel (0 alpha, 1..3 colour); the alpha factors read index 0
// whatever the channel.
int BlendFactor(DWORD factor, int channel, const int (&src)[4], const int (&dst)[4],
                const int (&constant)[4]) {
    switch (factor) {
        case D3DBLEND_ZERO:
            return 0;
        case D3DBLEND_SRCCOLOR:
            return src[channel];
        case D3DBLEND_INVSRCCOLOR:
            return 255 - src[channel];
        case D3DBLEND_SRCALPHA:
            return src[0];
        case D3DBLEND_INVSRCALPHA:
            return 255 - src[0];
        case D3DBLEND_DESTALPHA:
            return dst[0];
        case D3DBLEND_INVDESTALPHA:
            return 255 - dst[0];
        case D3DBLEND_DESTCOLOR:
            return dst[channel];
        case D3DBLEND_INVDESTCOLOR:
            return 255 - dst[channel];
        case D3DBLEND_SRCALPHASAT:
            // SRCALPHASAT weights colour by min(source alpha, 255 - destination alpha) but alpha
            // by 255.
            return channel == 0 ? 255 : std::min(src[0], 255 - dst[0]);
        case D3DBLEND_BLENDFACTOR:
            return constant[channel];
        case D3DBLEND_INVBLENDFACTOR:
            return 255 - constant[channel];
        default:  // ONE, and the factors not offered
            return 255;
    }
}

// Whether `op` of the two arguments gives back the current value whatever
// it is: selecting it, or modulating it by white (x * 255 / 255 rounds to x).
// A stage without a texture reads its texture as opaque white. The alpha
// combines channel 0 only, which replicating the alpha leaves as it is.
bool KeepsCurrent(DWORD op, DWORD arg1, DWORD arg2, bool noTexture, bool alpha) {
    // Replicating the alpha would change CURRENT's colour channels, so only the colour test
    // rejects it; complementing changes both.
    const DWORD currentModifiers =
        alpha ? D3DTA_COMPLEMENT : DWORD(D3DTA_COMPLEMENT | D3DTA_ALPHAREPLICATE);
    auto isCurrent = [&](DWORD arg) {
        return (arg & D3DTA_SELECTMASK) == D3DTA_CURRENT && !(arg & currentModifiers);
    };
    // Without a texture the texel is 255 in every channel, which replication keeps but
    // complementing turns to 0.
    auto isWhite = [&](DWORD arg) {
        return noTexture && (arg & D3DTA_SELECTMASK) == D3DTA_TEXTURE && !(arg & D3DTA_COMPLEMENT);
    };
    switch (op) {
        case D3DTOP_SELECTARG1:
            return isCurrent(arg1);
        case D3DTOP_SELECTARG2:
            return isCurrent(arg2);
        case D3DTOP_MODULATE:
            return (isCurrent(arg1) && isWhite(arg2)) || (isWhite(arg1) && isCurrent(arg2));
        default:
            return false;
    }
}

}  // namespace

// Offsets follow the FVF's fixed order: position, normal, point size, diffuse, specular, then
// texture sets of two floats each; XYZ | DIFFUSE | TEX1 puts diffuse at 12 and texOffset at 16,
// size 24. On failure *layout is left untouched.
bool Rasterizer::ParseFvf(DWORD fvf, VertexLayout* layout) {
    const DWORD known = D3DFVF_POSITION_MASK | D3DFVF_NORMAL | D3DFVF_PSIZE | D3DFVF_DIFFUSE |
                        D3DFVF_SPECULAR | D3DFVF_TEXCOUNT_MASK;
    if (fvf & ~known) return false;  // weights, packed betas, non-2-D texture sets
    VertexLayout l;
    DWORD position = fvf & D3DFVF_POSITION_MASK;
    if (position == D3DFVF_XYZ) {
        l.size = 12;
    } else if (position == D3DFVF_XYZRHW) {
        l.size = 16;
        l.pretransformed = true;
    } else {
        return false;
    }
    if (fvf & D3DFVF_NORMAL) l.size += 12;
    if (fvf & D3DFVF_PSIZE) l.size += 4;
    if (fvf & D3DFVF_DIFFUSE) {
        l.diffuseOffset = int(l.size);
        l.size += 4;
    }
    if (fvf & D3DFVF_SPECULAR) l.size += 4;
    l.texSets = (fvf & D3DFVF_TEXCOUNT_MASK) >> D3DFVF_TEXCOUNT_SHIFT;
    // The count field holds up to 15, but vertices and shading keep only 8 coordinate sets.
    if (l.texSets > 8) return false;
    l.texOffset = int(l.size);
    l.size += l.texSets * 8;
    *layout = l;
    return true;
}

Rasterizer::Rasterizer(const PipelineState& state, PixelSurface& target,
                       const PixelSurface* const (&textures)[kMaxStages], int firstRow, int endRow)
    : state_(state), target_(target), textures_(textures) {
    ParseFvf(state.fvf, &layout_);
    Prepare(firstRow, endRow);
}

bool Rasterizer::IsNoOpStage(const Stage& st) {
    const bool noTexture = st.texture == nullptr;
    // An alpha op of 0 counts as DISABLE, as in ShadeAndWrite, where the alpha then carries over
    // unchanged.
    const bool alphaKept = st.alphaOp == D3DTOP_DISABLE || st.alphaOp == 0 ||
                           KeepsCurrent(st.alphaOp, st.alphaArg1, st.alphaArg2, noTexture, true);
    return alphaKept && KeepsCurrent(st.colorOp, st.colorArg1, st.colorArg2, noTexture, false);
}

void Rasterizer::Prepare(int firstRow, int endRow) {
    WorldViewProjection(state_, transform_);
    for (int k = 0; k < 4; ++k) {
        // Only columns 1 and 3 (clip y and w) are kept, all ScreenRow needs to place a vertex on a
        // row.
        rowColumns_[k][0] = transform_[k][1];
        rowColumns_[k][1] = transform_[k][3];
    }

    const D3DVIEWPORT9& vp = state_.viewport;
    clipX0_ = int(std::min<DWORD>(vp.X, target_.Width()));
    clipY0_ = int(std::min<DWORD>(vp.Y, target_.Height()));
    // Summed in 64 bits so X + Width cannot wrap a DWORD before the clamp to the target.
    clipX1_ = int(std::min<uint64_t>(uint64_t(vp.X) + vp.Width, target_.Width()));
    clipY1_ = int(std::min<uint64_t>(uint64_t(vp.Y) + vp.Height, target_.Height()));
    // banded_ is set only when the band cuts off viewport rows: viewport rows 0..480 with band
    // 120..240 gives banded_ and clip rows 120..240, while a band covering 0..480 draws without
    // per-primitive band tests.
    banded_ = firstRow > clipY0_ || endRow < clipY1_;
    clipY0_ = std::max(clipY0_, firstRow);
    clipY1_ = std::min(clipY1_, endRow);

    // Pretransformed vertices carry their final colours, so lighting never applies to them.
    lighting_ = state_.Render(D3DRS_LIGHTING) != FALSE && !layout_.pretransformed;

    // Stages that provably leave the current colour and alpha unchanged are
    // dropped, so that unused stages left on MODULATE keep the fast path.
    stageCount_ = 0;
    for (DWORD s = 0; s < kMaxStages; ++s) {
        DWORD colorOp = state_.Stage(s, D3DTSS_COLOROP);
        // The first disabled stage ends the chain; later stages are not looked at even if enabled.
        if (colorOp == D3DTOP_DISABLE || colorOp == 0) break;
        Stage& st = stages_[stageCount_];
        st.colorOp = colorOp;
        st.colorArg1 = state_.Stage(s, D3DTSS_COLORARG1);
        st.colorArg2 = state_.Stage(s, D3DTSS_COLORARG2);
        st.alphaOp = state_.Stage(s, D3DTSS_ALPHAOP);
        st.alphaArg1 = state_.Stage(s, D3DTSS_ALPHAARG1);
        st.alphaArg2 = state_.Stage(s, D3DTSS_ALPHAARG2);
        st.texture = textures_[s];
        // A dropped stage does not advance stageCount_, so the next stage reuses its slot; stages_
        // holds only effective stages, while stage and sampler states are still read at the
        // original index s.
        if (IsNoOpStage(st)) continue;
        // The low word is the coordinate set; the high bits carry texture-coordinate generation
        // flags.
        st.texSet = state_.Stage(s, D3DTSS_TEXCOORDINDEX) & 0xFFFF;
        auto isTexture = [](DWORD arg) { return (arg & D3DTA_SELECTMASK) == D3DTA_TEXTURE; };
        st.readsTexture = isTexture(st.colorArg1) || isTexture(st.colorArg2) ||
                          isTexture(st.alphaArg1) || isTexture(st.alphaArg2);
        st.minFilter = state_.Sampler(s, D3DSAMP_MINFILTER);
        st.magFilter = state_.Sampler(s, D3DSAMP_MAGFILTER);
        // A stage without a texture gets an empty sampler, so ShadeAndWrite reads opaque white for
        // it.
        st.sampler = st.texture ? TextureSampler(st.texture, state_.Sampler(s, D3DSAMP_ADDRESSU),
                                                 state_.Sampler(s, D3DSAMP_ADDRESSV))
                                : TextureSampler();
        ++stageCount_;
    }
    PrepareFast();
}

// Returns false when the row cannot be known (w not above kMinW, or a value not finite);
// OutsideBand then keeps the primitive and RowBounds gives no bounds.
bool Rasterizer::ScreenRow(const uint8_t* vertex, bool pretransformed,
                           const double (&columns)[4][2], const D3DVIEWPORT9& viewport, double* y) {
    float p[4] = {0, 0, 0, 1};
    std::memcpy(p, vertex, pretransformed ? 16 : 12);
    if (pretransformed) {
        *y = p[1];
        return std::isfinite(*y);
    }
    // Clipping keeps what it draws inside the projected corners as long as
    // every corner lies in front (w > 0); otherwise there is no answer.
    double clipY = 0, w = 0;
    const double in[4] = {p[0], p[1], p[2], 1.0};
    for (int k = 0; k < 4; ++k) {
        clipY += in[k] * columns[k][0];
        w += in[k] * columns[k][1];
    }
    if (!(w > kMinW) || !std::isfinite(clipY) || !std::isfinite(w)) return false;
    *y = double(viewport.Y) + (1.0 - clipY / w) * double(viewport.Height) * 0.5;
    return std::isfinite(*y);
}

bool Rasterizer::OutsideBand(const uint8_t* data, int count, UINT stride) const {
    // A pixel more on each side than the rows themselves, for the rounding
    // of positions to 1/256 pixel.
    const double top = clipY0_ - 1.0, bottom = clipY1_ + 1.0;
    // A primitive is skipped only when every vertex lies above the band or every vertex lies below
    // it; one with vertices on both sides is kept even if all of them are outside.
    bool above = true, below = true;
    for (int i = 0; i < count; ++i) {
        double y;
        if (!ScreenRow(data + size_t(i) * stride, layout_.pretransformed, rowColumns_,
                       state_.viewport, &y))
            return false;
        above = above && y < top;
        below = below && y > bottom;
    }
    return above || below;
}

bool Rasterizer::RowBounds(const PipelineState& state, const void* data, size_t vertices,
                           UINT stride, int* firstRow, int* endRow) {
    VertexLayout layout;
    if (!ParseFvf(state.fvf, &layout)) return false;
    double m[4][4], columns[4][2];
    WorldViewProjection(state, m);
    for (int k = 0; k < 4; ++k) {
        columns[k][0] = m[k][1];
        columns[k][1] = m[k][3];
    }
    double top = 0, bottom = 0;
    for (size_t i = 0; i < vertices; ++i) {
        double y;
        if (!ScreenRow(static_cast<const uint8_t*>(data) + i * stride, layout.pretransformed,
                       columns, state.viewport, &y))
            return false;
        top = i == 0 ? y : std::min(top, y);
        bottom = i == 0 ? y : std::max(bottom, y);
    }
    // With the same pixel of margin as OutsideBand.
    *firstRow = int(std::clamp(std::floor(top) - 1.0, -1.0, double(INT32_MAX)));
    *endRow = int(std::clamp(std::ceil(bottom) + 2.0, 0.0, double(INT32_MAX)));
    return true;
}

// Multiplies world, view and projection left to right in double, starting from the identity, so a
// row vector times m goes through all three in turn.
void Rasterizer::WorldViewProjection(const PipelineState& state, double (&m)[4][4]) {
    // Row vectors: world first.
    const D3DMATRIX* chain[3] = {&state.world, &state.view, &state.projection};
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) m[r][c] = r == c ? 1.0 : 0.0;
    for (const D3DMATRIX* next : chain) {
        double out[4][4];
        for (int r = 0; r < 4; ++r)
            for (int c = 0; c < 4; ++c) {
                double sum = 0;
                for (int k = 0; k < 4; ++k) sum += m[r][k] * double(next->m[k][c]);
                out[r][c] = sum;
            }
        // out is needed because each entry of the product reads a whole row of m.
        std::memcpy(m, out, sizeof m);
    }
}

Rasterizer::Vertex Rasterizer::Fetch(const uint8_t* data) const {
    Vertex v{};
    float p[4] = {0, 0, 0, 1};
    std::memcpy(p, data, layout_.pretransformed ? 16 : 12);
    // Pretransformed positions are kept as given, the fourth float in w; they are neither clipped
    // nor projected later.
    if (layout_.pretransformed) {
        v.x = p[0];
        v.y = p[1];
        v.z = p[2];
        v.w = p[3];
    } else {
        double in[4] = {p[0], p[1], p[2], 1.0};
        double* out[4] = {&v.x, &v.y, &v.z, &v.w};
        for (int c = 0; c < 4; ++c) {
            double sum = 0;
            for (int k = 0; k < 4; ++k) sum += in[k] * transform_[k][c];
            *out[c] = sum;
        }
    }
    // Without a diffuse element the vertex is opaque white.
    uint32_t diffuse = 0xFFFFFFFFu;
    if (layout_.diffuseOffset >= 0) std::memcpy(&diffuse, data + layout_.diffuseOffset, 4);
    for (int i = 0; i < 4; ++i) v.color[i] = Channel(diffuse, i);
    if (lighting_) {
        // No lights are offered: emissive plus ambient times the global
        // ambient colour, with the diffuse alpha.
        const D3DMATERIAL9& m = state_.material;
        bool vertexColor = state_.Render(D3DRS_COLORVERTEX) != FALSE && layout_.diffuseOffset >= 0;
        auto source = [&](D3DRENDERSTATETYPE rs, const D3DCOLORVALUE& own) {
            // Only the COLOR1 source takes the vertex diffuse; any other value, COLOR2 included,
            // keeps the material's own colour.
            if (vertexColor && state_.Render(rs) == D3DMCS_COLOR1)
                return D3DCOLORVALUE{float(v.color[1] / 255), float(v.color[2] / 255),
                                     float(v.color[3] / 255), float(v.color[0] / 255)};
            return own;
        };
        D3DCOLORVALUE diffuseColor = source(D3DRS_DIFFUSEMATERIALSOURCE, m.Diffuse);
        D3DCOLORVALUE ambient = source(D3DRS_AMBIENTMATERIALSOURCE, m.Ambient);
        D3DCOLORVALUE emissive = source(D3DRS_EMISSIVEMATERIALSOURCE, m.Emissive);
        DWORD global = state_.Render(D3DRS_AMBIENT);
        // Example: zero emissive, ambient 1.0 and a global ambient with red 128 gives red 128 /
        // 255, stored as 128 after the clamp and scale.
        double rgb[3] = {emissive.r + ambient.r * Channel(global, 1) / 255.0,
                         emissive.g + ambient.g * Channel(global, 2) / 255.0,
                         emissive.b + ambient.b * Channel(global, 3) / 255.0};
        v.color[0] = std::clamp(double(diffuseColor.a), 0.0, 1.0) * 255.0;
        for (int i = 0; i < 3; ++i) v.color[i + 1] = std::clamp(rgb[i], 0.0, 1.0) * 255.0;
    }
    // Sets beyond texSets stay 0 from the zeroed vertex.
    for (UINT s = 0; s < layout_.texSets; ++s) {
        float uv[2];
        std::memcpy(uv, data + layout_.texOffset + s * 8, 8);
        v.uv[s][0] = uv[0];
        v.uv[s][1] = uv[1];
    }
    return v;
}

void Rasterizer::Draw(D3DPRIMITIVETYPE type, UINT primitiveCount, const void* data, UINT stride) {
    // An empty clip rectangle, from a viewport or band outside the target, draws nothing.
    if (clipX0_ >= clipX1_ || clipY0_ >= clipY1_) return;
    const uint8_t* bytes = static_cast<const uint8_t*>(data);
    if (type == D3DPT_TRIANGLELIST) {
        Vertex pair[6];
        for (UINT i = 0; i < primitiveCount; ++i) {
            const uint8_t* first = bytes + size_t(i) * 3 * stride;
            if (banded_) {
                // A rectangle's pair is passed over as a whole.
                const bool pairing = rectangles_ && i + 1 < primitiveCount;
                // With rectangle pairs the six vertices are tested together, and skipping both
                // triangles keeps the following triangles paired as in an unbanded draw.
                if (OutsideBand(first, pairing ? 6 : 3, stride)) {
                    if (pairing) ++i;
                    continue;
                }
            }
            for (int k = 0; k < 3; ++k) pair[k] = Fetch(first + size_t(k) * stride);
            if (rectangles_ && i + 1 < primitiveCount) {
                for (int k = 3; k < 6; ++k) pair[k] = Fetch(first + size_t(k) * stride);
                // When DrawRectangle declines the pair, only the first triangle is drawn here and
                // the second is fetched again as the next primitive.
                if (DrawRectangle(pair)) {
                    ++i;
                    continue;
                }
            }
            DrawTriangle(pair[0], pair[1], pair[2]);
        }
    } else if (type == D3DPT_LINELIST) {
        bool lastPixel = state_.Render(D3DRS_LASTPIXEL) != FALSE;
        for (UINT i = 0; i < primitiveCount; ++i) {
            const uint8_t* first = bytes + size_t(i) * 2 * stride;
            if (banded_ && OutsideBand(first, 2, stride)) continue;
            Vertex a = Fetch(first), b = Fetch(first + stride);
            if (!layout_.pretransformed) {
                // Clip the segment against the near, far and guard-band planes.
                double t0 = 0, t1 = 1;
                bool visible = true;
                // Parametric clipping: each plane either rejects the segment (both ends outside)
                // or raises t0 or lowers t1 to its crossing; da = -1 and db = 3 move the start to
                // t0 = 0.25.
                for (int plane = 0; plane < 7 && visible; ++plane) {
                    double da = PlaneDistance(a, plane), db = PlaneDistance(b, plane);
                    if (da < 0 && db < 0)
                        visible = false;
                    else if (da < 0)
                        t0 = std::max(t0, da / (da - db));
                    else if (db < 0)
                        t1 = std::min(t1, da / (da - db));
                }
                // t0 > t1 means the inside parts of two planes do not overlap along the segment.
                if (!visible || t0 > t1) continue;
                Vertex ca = t0 > 0 ? Lerp(a, b, t0) : a, cb = t1 < 1 ? Lerp(a, b, t1) : b;
                // A clipped end is not the line's own last pixel.
                bool endClipped = t1 < 1;
                a = ca;
                b = cb;
                Project(a);
                Project(b);
                DrawLine(a, b, lastPixel && !endClipped);
            } else {
                // Pretransformed lines are already in screen space and are drawn as given.
                DrawLine(a, b, lastPixel);
            }
        }
    }
}

// Non-negative means inside: 0 <= z <= w, w >= kMinW, and |x| and |y| at most kGuardBand * w.
double Rasterizer::PlaneDistance(const Vertex& v, int plane) {
    switch (plane) {
        case 0:
            return v.z;
        case 1:
            return v.w - v.z;
        case 2:
            return v.w - kMinW;
        case 3:
            return kGuardBand * v.w - v.x;
        case 4:
            return kGuardBand * v.w + v.x;
        case 5:
            return kGuardBand * v.w - v.y;
        default:
            return kGuardBand * v.w + v.y;
    }
}

// All eight texture sets are mixed whatever the layout, in clip space before the divide.
Rasterizer::Vertex Rasterizer::Lerp(const Vertex& p, const Vertex& q, double t) {
    auto mix = [t](double a, double b) { return a + (b - a) * t; };
    Vertex v;
    v.x = mix(p.x, q.x);
    v.y = mix(p.y, q.y);
    v.z = mix(p.z, q.z);
    v.w = mix(p.w, q.w);
    for (int i = 0; i < 4; ++i) v.color[i] = mix(p.color[i], q.color[i]);
    for (int s = 0; s < 8; ++s)
        for (int c = 0; c < 2; ++c) v.uv[s][c] = mix(p.uv[s][c], q.uv[s][c]);
    return v;
}

// Maps x / w from -1..1 to vp.X..vp.X + Width and y likewise with +1 at the top; w becomes 1 / w.
void Rasterizer::Project(Vertex& v) const {
    const D3DVIEWPORT9& vp = state_.viewport;
    double iw = 1.0 / v.w;
    v.x = double(vp.X) + (1.0 + v.x * iw) * double(vp.Width) * 0.5;
    v.y = double(vp.Y) + (1.0 - v.y * iw) * double(vp.Height) * 0.5;
    v.z = double(vp.MinZ) + v.z * iw * double(vp.MaxZ - vp.MinZ);
    v.w = iw;
}

void Rasterizer::DrawTriangle(const Vertex& a, const Vertex& b, const Vertex& c) {
    // Each of the seven planes adds at most one vertex to a convex polygon, so 3 + 7 = 10 fits in
    // 16; clipping alternates between the two buffers.
    Vertex buffers[2][16];
    int count = 3;
    buffers[0][0] = a;
    buffers[0][1] = b;
    buffers[0][2] = c;
    Vertex* poly = buffers[0];
    if (!layout_.pretransformed) {
        int current = 0;
        for (int plane = 0; plane < 7 && count >= 3; ++plane) {
            Vertex* in = buffers[current];
            Vertex* out = buffers[1 - current];
            bool allInside = true;
            for (int i = 0; i < count; ++i)
                allInside = allInside && PlaneDistance(in[i], plane) >= 0;
            // A plane with no vertex outside it is skipped without copying, leaving current as it
            // is.
            if (allInside) continue;
            int n = 0;
            for (int i = 0; i < count; ++i) {
                const Vertex& p = in[i];
                const Vertex& q = in[(i + 1) % count];
                double dp = PlaneDistance(p, plane), dq = PlaneDistance(q, plane);
                if (dp >= 0) out[n++] = p;
                if ((dp >= 0) != (dq >= 0)) {
                    // dp / (dp - dq) is where the distance crosses zero: dp 2 and dq -2 give the
                    // midpoint.
                    out[n++] = Lerp(p, q, dp / (dp - dq));
                }
            }
            count = n;
            current = 1 - current;
        }
        // Fewer than three vertices left means the triangle lay wholly outside one plane.
        if (count < 3) return;
        poly = buffers[current];
        for (int i = 0; i < count; ++i) Project(poly[i]);
    }
    for (int i = 0; i < count; ++i)
        if (!UsableScreenPosition(poly[i].x) || !UsableScreenPosition(poly[i].y)) return;

    if (Culled(poly, count)) return;

    DWORD fill = state_.Render(D3DRS_FILLMODE);
    if (fill == D3DFILL_POINT) {
        // Point mode draws each vertex as a one-pixel line that includes its last pixel.
        for (int i = 0; i < count; ++i) DrawLine(poly[i], poly[i], true);
    } else if (fill == D3DFILL_WIREFRAME) {
        for (int i = 0; i < count; ++i) DrawLine(poly[i], poly[(i + 1) % count], false);
    } else {
        // The clipped convex polygon is fanned from its first vertex.
        for (int i = 1; i + 1 < count; ++i) FillTriangle(poly[0], poly[i], poly[i + 1]);
    }
}

bool Rasterizer::Culled(const Vertex* poly, int count) const {
    double area = 0;
    for (int i = 0; i < count; ++i) {
        const Vertex& p = poly[i];
        const Vertex& q = poly[(i + 1) % count];
        // Shoelace sum, twice the signed area: for (0,0), (1,0), (0,1) it is +1, clockwise on the
        // screen, so CCW culling keeps it.
        area += p.x * q.y - q.x * p.y;
    }
    // Positive area winds clockwise on screen (y grows downward).
    DWORD cull = state_.Render(D3DRS_CULLMODE);
    // A zero area, from a degenerate or edge-on polygon, is dropped whatever the cull mode.
    return area == 0 || (cull == D3DCULL_CCW && area < 0) || (cull == D3DCULL_CW && area > 0);
}

void Rasterizer::FillTriangle(const Vertex& a, const Vertex& b, const Vertex& c) {
    const Vertex* v[3] = {&a, &b, &c};
    int64_t X[3], Y[3];
    for (int i = 0; i < 3; ++i) {
        // Positions become fixed point with 8 fraction bits: x 10.3 is 2637, from 10.3 * 256 =
        // 2636.8.
        X[i] = std::llround(v[i]->x * 256.0);
        Y[i] = std::llround(v[i]->y * 256.0);
    }
    int64_t area = (X[1] - X[0]) * (Y[2] - Y[0]) - (Y[1] - Y[0]) * (X[2] - X[0]);
    if (area == 0) return;
    // Swapping two vertices makes the winding positive, so every edge function is non-negative
    // inside whichever winding culling let through.
    if (area < 0) {
        std::swap(v[1], v[2]);
        std::swap(X[1], X[2]);
        std::swap(Y[1], Y[2]);
        area = -area;
    }
    // Pixel centres lie on integer coordinates, so the box takes the centres inside the vertex
    // extent: x from 10.3 to 20.6 gives columns 11 to 20, then cut to the clip rectangle.
    int64_t px0 = CeilDiv(std::min({X[0], X[1], X[2]}), 256);
    int64_t px1 = FloorDiv(std::max({X[0], X[1], X[2]}), 256);
    int64_t py0 = CeilDiv(std::min({Y[0], Y[1], Y[2]}), 256);
    int64_t py1 = FloorDiv(std::max({Y[0], Y[1], Y[2]}), 256);
    px0 = std::max<int64_t>(px0, clipX0_);
    py0 = std::max<int64_t>(py0, clipY0_);
    px1 = std::min<int64_t>(px1, clipX1_ - 1);
    py1 = std::min<int64_t>(py1, clipY1_ - 1);
    if (px0 > px1 || py0 > py1) return;

    // Edge k runs from vertex k+1 to vertex k+2 (opposite vertex k); inside
    // is positive. A pixel centre exactly on an edge belongs to it only when
    // the edge is a top or a left edge.
    int64_t stepX[3], stepY[3], rowStart[3], bias[3];
    for (int k = 0; k < 3; ++k) {
        int i = (k + 1) % 3, j = (k + 2) % 3;
        int64_t dx = X[j] - X[i], dy = Y[j] - Y[i];
        stepX[k] = -dy * 256;
        stepY[k] = dx * 256;
        // rowStart[k] is the edge function at the centre of (px0, py0); one pixel right adds
        // stepX, one row down adds stepY. Each edge value divided by area is the barycentric
        // weight of the opposite vertex.
        rowStart[k] = dx * (py0 * 256 - Y[i]) - dy * (px0 * 256 - X[i]);
        bool topLeft = (dy == 0 && dx > 0) || dy < 0;
        // bias -1 turns e == 0 into a miss for right and bottom edges, so a pixel centre on an
        // edge shared by two triangles is not drawn by both.
        bias[k] = topLeft ? 0 : -1;
    }

    // Filter choice per stage: minifying when a screen pixel spans more than
    // one texel (the mapping is affine over the triangle).
    bool minify[kMaxStages] = {};
    // det is twice the screen area in floating point, used to solve for the texture-coordinate
    // derivatives by Cramer's rule.
    double det =
        (v[1]->x - v[0]->x) * (v[2]->y - v[0]->y) - (v[2]->x - v[0]->x) * (v[1]->y - v[0]->y);
    unsigned setMask = 0;
    for (int s = 0; s < stageCount_; ++s) {
        const Stage& st = stages_[s];
        if (!st.readsTexture || st.texSet >= layout_.texSets) continue;
        // setMask records the sets that texture-reading stages need, so only those are
        // interpolated per pixel.
        setMask |= 1u << st.texSet;
        if (det == 0 || !st.sampler.HasTexture()) continue;
        double grad[2][2];
        for (int comp = 0; comp < 2; ++comp) {
            double d1 = v[1]->uv[st.texSet][comp] - v[0]->uv[st.texSet][comp];
            double d2 = v[2]->uv[st.texSet][comp] - v[0]->uv[st.texSet][comp];
            grad[comp][0] = (d1 * (v[2]->y - v[0]->y) - d2 * (v[1]->y - v[0]->y)) / det;
            grad[comp][1] = ((v[1]->x - v[0]->x) * d2 - (v[2]->x - v[0]->x) * d1) / det;
        }
        double w = st.sampler.Width(), h = st.sampler.Height();
        double rx = std::hypot(grad[0][0] * w, grad[1][0] * h);
        double ry = std::hypot(grad[0][1] * w, grad[1][1] * h);
        // Example: a 256-texel-wide texture whose u runs 0 to 1 over 128 pixels steps 2 texels a
        // pixel, so the stage minifies; an exact 1:1 mapping stays within the 1e-6 margin and
        // magnifies.
        minify[s] = std::max(rx, ry) > 1.0 + 1e-6;
    }

    double invArea = 1.0 / double(area);
    if (fast_.enabled) {
        // The fast path receives the filter choice of the first effective stage only.
        FillSpans(v, rowStart, stepX, stepY, bias, px0, px1, py0, py1, invArea, minify[0]);
        return;
    }
    double color[4];
    double uv[8][2] = {};
    for (int64_t py = py0; py <= py1; ++py) {
        int64_t e[3] = {rowStart[0], rowStart[1], rowStart[2]};
        for (int64_t px = px0; px <= px1; ++px) {
            if (e[0] + bias[0] >= 0 && e[1] + bias[1] >= 0 && e[2] + bias[2] >= 0) {
                // Colours and coordinates are interpolated linearly in screen space with these
                // weights.
                double l[3] = {double(e[0]) * invArea, double(e[1]) * invArea,
                               double(e[2]) * invArea};
                for (int i = 0; i < 4; ++i)
                    color[i] =
                        l[0] * v[0]->color[i] + l[1] * v[1]->color[i] + l[2] * v[2]->color[i];
                for (unsigned s = 0; s < 8; ++s) {
                    if (!(setMask & (1u << s))) continue;
                    for (int comp = 0; comp < 2; ++comp)
                        uv[s][comp] = l[0] * v[0]->uv[s][comp] + l[1] * v[1]->uv[s][comp] +
                                      l[2] * v[2]->uv[s][comp];
                }
                ShadeAndWrite(int(px), int(py), color, uv, minify);
            }
            for (int k = 0; k < 3; ++k) e[k] += stepX[k];
        }
        for (int k = 0; k < 3; ++k) rowStart[k] += stepY[k];
    }
}

void Rasterizer::DrawLine(const Vertex& a, const Vertex& b, bool lastPixel) {
    if (!UsableScreenPosition(a.x) || !UsableScreenPosition(a.y) || !UsableScreenPosition(b.x) ||
        !UsableScreenPosition(b.y))
        return;
    // Diamond-exit rule: the pixels from the one holding the start up to,
    // without (or with, for the last pixel) the one holding the end, along the
    // major axis; the minor coordinate rounds to the nearest pixel centre.
    double dx = b.x - a.x, dy = b.y - a.y;
    bool xMajor = std::fabs(dx) >= std::fabs(dy);
    double major0 = xMajor ? a.x : a.y, major1 = xMajor ? b.x : b.y;
    double minor0 = xMajor ? a.y : a.x, dMajor = xMajor ? dx : dy, dMinor = xMajor ? dy : dx;
    // Example: x from 2.4 to 7.6 gives start 2 and end 8, six steps, so pixels 2 to 7 without the
    // last pixel and 2 to 8 with it.
    int64_t start = int64_t(std::floor(major0 + 0.5));
    int64_t end = int64_t(std::floor(major1 + 0.5));
    // A line running right to left or bottom to top steps by -1 so it still starts at its first
    // vertex.
    int64_t step = end >= start ? 1 : -1;
    int64_t steps = (end - start) * step;
    int64_t last = lastPixel ? steps : steps - 1;
    // Lines never minify: every stage samples with its magnification filter.
    bool minify[kMaxStages] = {};
    double color[4];
    double uv[8][2] = {};
    for (int64_t i = 0; i <= last; ++i) {
        int64_t major = start + i * step;
        // t is clamped because rounded pixel centres can fall just beyond either end.
        double t = dMajor == 0 ? 0.0 : std::clamp((double(major) - major0) / dMajor, 0.0, 1.0);
        int64_t minor = int64_t(std::floor(minor0 + t * dMinor + 0.5));
        int64_t px = xMajor ? major : minor, py = xMajor ? minor : major;
        // Each pixel is tested against the clip rectangle on its own, so lines are cut to the
        // viewport and band pixel by pixel.
        if (px < clipX0_ || px >= clipX1_ || py < clipY0_ || py >= clipY1_) continue;
        for (int k = 0; k < 4; ++k) color[k] = a.color[k] + (b.color[k] - a.color[k]) * t;
        for (UINT s = 0; s < layout_.texSets; ++s)
            for (int comp = 0; comp < 2; ++comp)
                uv[s][comp] = a.uv[s][comp] + (b.uv[s][comp] - a.uv[s][comp]) * t;
        ShadeAndWrite(int(px), int(py), color, uv, minify);
    }
}

void Rasterizer::ShadeAndWrite(int x, int y, const double (&color)[4], const double (&uv)[8][2],
                               const bool (&minify)[kMaxStages]) {
    int diffuse[4];
    // Interpolated colours are rounded to nearest and clamped to 0..255; current then begins as
    // this diffuse.
    for (int i = 0; i < 4; ++i) diffuse[i] = std::clamp(int(std::floor(color[i] + 0.5)), 0, 255);
    int current[4] = {diffuse[0], diffuse[1], diffuse[2], diffuse[3]};
    int factor[4];
    Unpack(state_.Render(D3DRS_TEXTUREFACTOR), factor);
    for (int s = 0; s < stageCount_; ++s) {
        const Stage& st = stages_[s];
        // A stage that reads no texture, or has none bound, sees an opaque white texel.
        int texel[4] = {255, 255, 255, 255};
        if (st.readsTexture && st.sampler.HasTexture()) {
            double u = 0, v = 0;
            // A set the vertices do not supply samples at (0, 0).
            if (st.texSet < layout_.texSets) {
                u = uv[st.texSet][0];
                v = uv[st.texSet][1];
            }
            Unpack(st.sampler.Sample(u, v, minify[s] ? st.minFilter : st.magFilter), texel);
        }
        auto fetch = [&](DWORD arg, int(&out)[4]) {
            const int* src;
            static const int zero[4] = {0, 0, 0, 0};
            switch (arg & D3DTA_SELECTMASK) {
                case D3DTA_DIFFUSE:
                    src = diffuse;
                    break;
                case D3DTA_CURRENT:
                    src = current;
                    break;
                case D3DTA_TEXTURE:
                    src = texel;
                    break;
                case D3DTA_TFACTOR:
                    src = factor;
                    break;
                default:
                    src = zero;
                    break;  // specular, temp and constant are not offered
            }
            for (int i = 0; i < 4; ++i) out[i] = src[i];
            // Replication is applied before complementing: an alpha of 64 becomes 191 in all four
            // channels.
            if (arg & D3DTA_ALPHAREPLICATE) out[1] = out[2] = out[3] = out[0];
            if (arg & D3DTA_COMPLEMENT)
                for (int& c : out) c = 255 - c;
        };
        int c1[4], c2[4], a1[4], a2[4];
        fetch(st.colorArg1, c1);
        fetch(st.colorArg2, c2);
        int next[4];
        // Colour ops fill channels 1..3 only; channel 0 comes from the alpha op, or carries over
        // when that is disabled.
        for (int i = 1; i < 4; ++i) next[i] = Combine(st.colorOp, c1[i], c2[i]);
        if (st.alphaOp == D3DTOP_DISABLE || st.alphaOp == 0) {
            next[0] = current[0];
        } else {
            fetch(st.alphaArg1, a1);
            fetch(st.alphaArg2, a2);
            next[0] = Combine(st.alphaOp, a1[0], a2[0]);
        }
        // Each stage's result becomes CURRENT for the next one, so the order of stages_ is the
        // order of evaluation.
        std::memcpy(current, next, sizeof current);
    }

    // The reference is the low byte of ALPHAREF; a pixel failing the test leaves the target
    // unchanged.
    if (state_.Render(D3DRS_ALPHATESTENABLE) && !Compare(state_.Render(D3DRS_ALPHAFUNC), current[0],
                                                         int(state_.Render(D3DRS_ALPHAREF) & 0xFF)))
        return;

    uint32_t& pixel = target_.Row(UINT(y))[x];
    uint32_t out = Pack(current);
    if (state_.Render(D3DRS_ALPHABLENDENABLE)) out = Blend(out, pixel);
    // An X8R8G8B8 target always stores alpha 255, after any blending.
    if (target_.Format() == D3DFMT_X8R8G8B8) out |= 0xFF000000u;
    pixel = out;
}

uint32_t Rasterizer::Blend(uint32_t src, uint32_t dst) const {
    int s[4], d[4], constant[4], out[4];
    Unpack(src, s);
    Unpack(dst, d);
    // For an X8R8G8B8 target the destination alpha the factors see is 255, whatever the byte
    // holds.
    if (target_.Format() == D3DFMT_X8R8G8B8) d[0] = 255;
    Unpack(state_.Render(D3DRS_BLENDFACTOR), constant);
    DWORD sf = state_.Render(D3DRS_SRCBLEND), df = state_.Render(D3DRS_DESTBLEND);
    for (int i = 0; i < 4; ++i) {
        int sum =
            s[i] * BlendFactor(sf, i, s, d, constant) + d[i] * BlendFactor(df, i, s, d, constant);
        // Source and destination terms are added and rounded: SRCALPHA / INVSRCALPHA with source
        // 200, alpha 128 and destination 100 gives (25600 + 12700 + 127) / 255 = 150.
        out[i] = std::min(255, (sum + 127) / 255);
    }
    return Pack(out);
}

}  // namespace SoftD3D
