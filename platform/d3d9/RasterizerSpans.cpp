// The rasteriser's 2-D fast path (see Rasterizer.h): choosing it once per
// draw, and filling triangles span by span.
#include <algorithm>
#include <cmath>

#include "platform/d3d9/PixelMath.h"
#include "platform/d3d9/Rasterizer.h"
#include "platform/d3d9/SpanShading.h"

namespace SoftD3D {

// Decides once per draw whether the span path may shade it, and which sources it reads. Each early
// return leaves fast_ as a freshly constructed FastShade and rectangles_ false. Only a draw that
// passes every check reaches enabled = true at the end.
void Rasterizer::PrepareFast() {
    fast_ = FastShade();
    rectangles_ = false;
    // Arguments of the one stage left: the diffuse colour (which is also the
    // current one there, the stages before it being no-ops) or the texture,
    // without modifiers.
    enum Arg { kNone, kDiffuseArg, kTextureArg };
    // Any bit outside D3DTA_SELECTMASK, such as a complement or alpha-replicate modifier, makes
    // the argument unusable here.
    auto classify = [](DWORD arg) {
        if (arg & ~D3DTA_SELECTMASK) return kNone;
        switch (arg) {
            case D3DTA_DIFFUSE:
            case D3DTA_CURRENT:
                return kDiffuseArg;
            case D3DTA_TEXTURE:
                return kTextureArg;
            default:
                return kNone;
        }
    };
    // Sets *out and returns true only for a select of a usable argument, or a modulate of the
    // diffuse colour by the texture in either order. For example, MODULATE(TEXTURE, DIFFUSE) gives
    // kModulate, while MODULATE(DIFFUSE, CURRENT) classifies both sides as diffuse, so a == b,
    // chosen stays kNone and the stage is rejected.
    auto source = [&](DWORD op, DWORD arg1, DWORD arg2, FastShade::Source* out) {
        const Arg a = classify(arg1), b = classify(arg2);
        Arg chosen = kNone;
        if (op == D3DTOP_SELECTARG1)
            chosen = a;
        else if (op == D3DTOP_SELECTARG2)
            chosen = b;
        else if (op == D3DTOP_MODULATE && a != kNone && b != kNone && a != b) {
            *out = FastShade::kModulate;
            return true;
        }
        if (chosen == kNone) return false;
        *out = chosen == kTextureArg ? FastShade::kTexel : FastShade::kDiffuse;
        return true;
    };
    // Two or more stages always fall back to the general path. With zero stages the stage checks
    // are skipped and only the render states below decide.
    if (stageCount_ > 1) return;
    if (stageCount_ == 1) {
        const Stage& st = stages_[0];
        if (!source(st.colorOp, st.colorArg1, st.colorArg2, &fast_.color)) return;
        // A disabled alpha operation takes alpha from the diffuse colour.
        if (st.alphaOp == D3DTOP_DISABLE || st.alphaOp == 0) {
            fast_.alpha = FastShade::kDiffuse;
        } else if (!source(st.alphaOp, st.alphaArg1, st.alphaArg2, &fast_.alpha)) {
            return;
        }
        // These are recorded before the format checks below. A rejected texture therefore still
        // returns with enabled unset.
        fast_.readsTexture = st.readsTexture;
        fast_.texSet = st.texSet;
        if (st.readsTexture && st.texture) {
            const D3DFORMAT format = st.texture->Format();
            // The span code reads texels as 32-bit words, so only these two formats qualify.
            if (format != D3DFMT_A8R8G8B8 && format != D3DFMT_X8R8G8B8) return;
            // The vertex layout must carry the stage's coordinate set; FillSpans indexes uv[set]
            // without checking.
            if (st.texSet >= layout_.texSets) return;
        }
    }
    // With blending off, blend keeps FastShade's default. SRCBLEND ONE with DESTBLEND ZERO is
    // recorded as a plain write.
    if (state_.Render(D3DRS_ALPHABLENDENABLE)) {
        const DWORD sf = state_.Render(D3DRS_SRCBLEND), df = state_.Render(D3DRS_DESTBLEND);
        if (sf == D3DBLEND_SRCALPHA && df == D3DBLEND_INVSRCALPHA)
            fast_.blend = FastShade::kAlphaBlend;
        else if (sf == D3DBLEND_ONE && df == D3DBLEND_ZERO)
            fast_.blend = FastShade::kWrite;
        else
            fast_.blend = FastShade::kOtherBlend;
    }
    fast_.alphaTest = state_.Render(D3DRS_ALPHATESTENABLE) != FALSE;
    fast_.alphaFunc = state_.Render(D3DRS_ALPHAFUNC);
    // Only the low byte of the reference is compared against 8-bit alpha.
    fast_.alphaRef = int(state_.Render(D3DRS_ALPHAREF) & 0xFF);
    // An X8R8G8B8 target gets its top byte forced to 0xFF on every write, and is read as opaque
    // when blending.
    fast_.opaqueTarget = target_.Format() == D3DFMT_X8R8G8B8;
    // rectangles_ requires the same conditions that FillSpans needs for its TexturedSpan path: one
    // 32-bit texture read as both colour and alpha, and a write or source-alpha blend.
    fast_.enabled = true;
    // Textured rectangles (DrawRectangle) of one 32-bit texture, filled.
    rectangles_ = stageCount_ == 1 && fast_.readsTexture && stages_[0].sampler.HasTexture() &&
                  fast_.texSet < layout_.texSets && fast_.color == fast_.alpha &&
                  fast_.color != FastShade::kDiffuse && fast_.blend != FastShade::kOtherBlend &&
                  state_.Render(D3DRS_FILLMODE) == D3DFILL_SOLID;
}

// Used only for flat-coloured spans that sample no texture, so a single colour and a single
// alpha-test verdict serve the whole span. When the test fails, nothing is written.
void Rasterizer::FillFlatSpan(uint32_t* out, int64_t count, uint32_t diffuse) const {
    // The general loop's colour for a texel of white, the same for every pixel.
    const FastShade& f = fast_;
    auto pick = [&](FastShade::Source source) {
        return source == FastShade::kDiffuse ? diffuse
               : source == FastShade::kTexel || diffuse == 0xFFFFFFFFu
                   ? 0xFFFFFFFFu
                   : Modulate(0xFFFFFFFFu, diffuse);
    };
    // For example, with diffuse 0x80FF0000 and a kModulate colour, pick returns Modulate(white,
    // diffuse). When the diffuse colour is white, it skips the multiply.
    const uint32_t color = (pick(f.color) & 0x00FFFFFFu) | (pick(f.alpha) & 0xFF000000u);
    const uint32_t alpha = color >> 24;
    if (f.alphaTest && !Compare(f.alphaFunc, int(alpha), f.alphaRef)) return;
    const uint32_t opaque = f.opaqueTarget ? 0xFF000000u : 0u;
    // Without source-alpha blending, and with alpha 255 under it, the target is simply
    // overwritten.
    if (f.blend != FastShade::kAlphaBlend || alpha == 0xFF) {
        std::fill(out, out + count, color | opaque);
    } else if (alpha == 0) {
        if (opaque)
            for (int64_t i = 0; i < count; ++i) out[i] |= opaque;
    } else {
        // The target's alpha is forced before blending, so an X8R8G8B8 target counts as opaque
        // even if its top byte was stale.
        for (int64_t i = 0; i < count; ++i)
            out[i] = BlendSourceAlpha(color, out[i] | opaque, alpha) | opaque;
    }
}

// Pixel px of row py lies inside when, for every edge k, rowStart + bias + stepX*(px - px0) +
// stepY*(py - py0) >= 0. The barycentric weight of vertex k is that edge value without bias, times
// invArea. The bounds px0..px1 and py0..py1 are inclusive. minify selects the stage's minification
// or magnification filter.
void Rasterizer::FillSpans(const Vertex* const (&v)[3], const int64_t (&rowStart)[3],
                           const int64_t (&stepX)[3], const int64_t (&stepY)[3],
                           const int64_t (&bias)[3], int64_t px0, int64_t px1, int64_t py0,
                           int64_t py1, double invArea, bool minify) {
    const FastShade& f = fast_;
    const bool usesTexel = f.color != FastShade::kDiffuse || f.alpha != FastShade::kDiffuse;
    // Without a bound texture the stage's texel reads as white.
    const bool sampled = usesTexel && f.readsTexture && stages_[0].sampler.HasTexture();
    const TextureSampler& sampler = stages_[0].sampler;
    const DWORD filter = minify ? stages_[0].minFilter : stages_[0].magFilter;
    const UINT set = f.texSet;

    // A colour shared by all three vertices needs no interpolation: the
    // weights sum to one, so every pixel rounds to the vertex colour.
    bool flat = true;
    // Compares all four colour channels exactly across the three vertices.
    for (int i = 0; i < 4; ++i)
        flat = flat && v[0]->color[i] == v[1]->color[i] && v[0]->color[i] == v[2]->color[i];
    // Rounds half up and clamps each channel to 0..255 before packing.
    auto diffuseAt = [&](const double(&l)[3]) {
        int c[4];
        for (int i = 0; i < 4; ++i)
            c[i] = std::clamp(int(std::floor(l[0] * v[0]->color[i] + l[1] * v[1]->color[i] +
                                             l[2] * v[2]->color[i] + 0.5)),
                              0, 255);
        return Pack(c);
    };
    uint32_t flatDiffuse = 0;
    // Rounds and clamps the same way as diffuseAt, for weights that sum to one.
    if (flat) {
        int c[4];
        for (int i = 0; i < 4; ++i)
            c[i] = std::clamp(int(std::floor(v[0]->color[i] + 0.5)), 0, 255);
        flatDiffuse = Pack(c);
    }

    // Texture positions along a row, in 1/256 texel per pixel (the sampler's
    // unit), stepped in fixed point with 32 more fractional bits. Each span
    // starts from the general path's own value.
    const int texWidth = int(sampler.Width()), texHeight = int(sampler.Height());
    // The derivative along x of the interpolated coordinate. For example, a 64-texel-wide texture
    // whose u rises by 1/128 per pixel gives stepU = 1/128 * 64 * 256 = 128, half a texel per
    // pixel.
    double stepU = 0, stepV = 0;
    if (sampled) {
        for (int k = 0; k < 3; ++k) {
            stepU += double(stepX[k]) * invArea * v[k]->uv[set][0];
            stepV += double(stepX[k]) * invArea * v[k]->uv[set][1];
        }
        stepU *= double(texWidth) * 256.0;
        stepV *= double(texHeight) * 256.0;
    }
    // Coordinates below 2^29 (in 1/256 texel), times 2^32, stay below 2^61 in an int64_t.
    // kFixedHalf rounds when shifting back by 32 bits.
    constexpr double kFixedLimit = double(int64_t(1) << 29);
    constexpr double kFixedScale = double(int64_t(1) << 32);
    constexpr int64_t kFixedHalf = int64_t(1) << 31;

    // Where each edge crosses a row: floor((start + bias) / |stepX|), kept
    // as an exact quotient and remainder and stepped row by row, so that no
    // row pays a division.
    int64_t start[3] = {rowStart[0], rowStart[1], rowStart[2]};
    // Both remainders stay in [0, divisor), so their sum is below twice the divisor and one carry
    // restores the range. For example, with divisor 5, s = 7 gives q = 1, r = 2. Then stepY = -3
    // gives qs = -1, rs = 2, and the next row's q = 0, r = 4, which equals floor(4 / 5).
    int64_t divisor[3], quotient[3] = {}, remainder[3] = {}, quotientStep[3] = {},
                        remainderStep[3] = {};
    for (int k = 0; k < 3; ++k) {
        divisor[k] = stepX[k] < 0 ? -stepX[k] : stepX[k];
        // An edge parallel to the rows has no crossing. The loop instead tests its sign once per
        // row.
        if (divisor[k] == 0) continue;
        const int64_t s = start[k] + bias[k];
        quotient[k] = FloorDiv(s, divisor[k]);
        remainder[k] = s - quotient[k] * divisor[k];
        quotientStep[k] = FloorDiv(stepY[k], divisor[k]);
        remainderStep[k] = stepY[k] - quotientStep[k] * divisor[k];
    }
    for (int64_t py = py0; py <= py1; ++py) {
        // The span of this row: where every edge function passes its fill rule.
        int64_t lo = px0, hi = px1;
        for (int k = 0; k < 3; ++k) {
            if (stepX[k] > 0)
                lo = std::max(lo, px0 - quotient[k]);  // px0 + CeilDiv(-s, stepX)
            else if (stepX[k] < 0)
                hi = std::min(hi, px0 + quotient[k]);  // px0 + FloorDiv(s, -stepX)
            else if (start[k] + bias[k] < 0)
                hi = lo - 1;
            // The quotient used above belongs to this row's start. It is advanced here for the
            // next row.
            if (divisor[k] == 0) continue;
            quotient[k] += quotientStep[k];
            remainder[k] += remainderStep[k];
            if (remainder[k] >= divisor[k]) {
                remainder[k] -= divisor[k];
                ++quotient[k];
            }
        }
        if (lo <= hi) {
            int64_t e[3];
            // Edge values at the span's first pixel. The pixel loop below steps them by stepX.
            for (int k = 0; k < 3; ++k) e[k] = start[k] + stepX[k] * (lo - px0);
            uint32_t* out = target_.Row(UINT(py));
            bool stepping = false;
            int64_t fixedU = 0, fixedV = 0, fixedStepU = 0, fixedStepV = 0;
            if (sampled) {
                double l[3];
                // Weights at lo, giving the span's first texture position in the same way the
                // general per-pixel path computes it.
                for (int k = 0; k < 3; ++k) l[k] = double(e[k]) * invArea;
                const double u =
                    l[0] * v[0]->uv[set][0] + l[1] * v[1]->uv[set][0] + l[2] * v[2]->uv[set][0];
                const double w =
                    l[0] * v[0]->uv[set][1] + l[1] * v[1]->uv[set][1] + l[2] * v[2]->uv[set][1];
                double startU = u * double(texWidth), startV = w * double(texHeight);
                startU *= 256.0;
                startV *= 256.0;
                // Offset of the last pixel, so endU/endV are the coordinates at hi.
                const double count = double(hi - lo);
                const double endU = startU + stepU * count, endV = startV + stepV * count;
                // Far inside the sampler's clamp, and small enough for 64 bits.
                stepping = std::fabs(startU) < kFixedLimit && std::fabs(startV) < kFixedLimit &&
                           std::fabs(endU) < kFixedLimit && std::fabs(endV) < kFixedLimit;
                // A one-pixel span gets a zero step. Its single sample uses the start only.
                if (stepping) {
                    fixedU = RoundToInt64(startU * kFixedScale);
                    fixedV = RoundToInt64(startV * kFixedScale);
                    fixedStepU = hi > lo ? RoundToInt64(stepU * kFixedScale) : 0;
                    fixedStepV = hi > lo ? RoundToInt64(stepV * kFixedScale) : 0;
                }
            }
            const PixelSurface* texture = stages_[0].texture;
            // Wrapping is accepted only on power-of-two sizes: (n & (n - 1)) == 0 holds for 64 but
            // not for 48.
            const bool wrapOk =
                (sampler.AddressU() != D3DTADDRESS_WRAP || (texWidth & (texWidth - 1)) == 0) &&
                (sampler.AddressV() != D3DTADDRESS_WRAP || (texHeight & (texHeight - 1)) == 0);
            // Flat diffuse colour, with colour and alpha both from the texel or both from the
            // modulated texel, and no other blend: exactly what ShadeTexturedSpan handles.
            if (stepping && flat && wrapOk && f.color == f.alpha &&
                f.color != FastShade::kDiffuse && f.blend != FastShade::kOtherBlend) {
                TexturedSpan span;
                span.texels = texture->Row(0);
                // Pitch converted from bytes to 32-bit pixels.
                span.pitch = texture->Pitch() / 4;
                span.width = texWidth;
                span.height = texHeight;
                span.wrapU = sampler.AddressU() == D3DTADDRESS_WRAP;
                span.wrapV = sampler.AddressV() == D3DTADDRESS_WRAP;
                // An X8R8G8B8 texture has its alpha byte forced to 0xFF on every texel read.
                span.forcedAlpha = texture->Format() == D3DFMT_X8R8G8B8 ? 0xFF000000u : 0u;
                span.u = fixedU;
                span.v = fixedV;
                span.du = fixedStepU;
                span.dv = fixedStepV;
                span.diffuse = flatDiffuse;
                // A white diffuse colour leaves the texel unchanged under modulation, matching the
                // general loop's shortcut.
                span.modulate = f.color == FastShade::kModulate && flatDiffuse != 0xFFFFFFFFu;
                span.alphaTest = f.alphaTest;
                span.alphaFunc = f.alphaFunc;
                span.alphaRef = f.alphaRef;
                span.opaqueTarget = f.opaqueTarget;
                span.out = out + lo;
                // hi is inclusive, hence the +1.
                span.count = hi - lo + 1;
                // |du| * count below 2^62 (the fixed limit keeps both ends small).
                const bool runAllowed = std::fabs(stepU) * double(span.count) < kFixedLimit &&
                                        std::fabs(stepV) * double(span.count) < kFixedLimit;
                // Selects bilinear sampling for D3DTEXF_LINEAR and blending for source alpha.
                // runAllowed permits run-based shading only when the whole span's coordinate
                // travel fits the fixed-point bound.
                ShadeTexturedSpan(span, filter == D3DTEXF_LINEAR, f.blend == FastShade::kAlphaBlend,
                                  runAllowed);
                // continue skips the row advance at the loop's end, so it is done here.
                for (int k = 0; k < 3; ++k) start[k] += stepY[k];
                continue;
            }
            if (!sampled && flat && f.blend != FastShade::kOtherBlend) {
                FillFlatSpan(out + lo, hi - lo + 1, flatDiffuse);
                // Same reason as above: continue bypasses the row's final advance.
                for (int k = 0; k < 3; ++k) start[k] += stepY[k];
                continue;
            }
            // Weights are needed only to interpolate a varying diffuse colour or to sample with
            // floating-point coordinates.
            const bool needWeights = !flat || (sampled && !stepping);
            for (int64_t px = lo; px <= hi; ++px) {
                double l[3] = {0, 0, 0};
                if (needWeights) {
                    l[0] = double(e[0]) * invArea;
                    l[1] = double(e[1]) * invArea;
                    l[2] = double(e[2]) * invArea;
                }
                // Stepped before the alpha test, so a rejected pixel still leaves e correct for
                // the next one.
                for (int k = 0; k < 3; ++k) e[k] += stepX[k];
                const uint32_t diffuse = flat ? flatDiffuse : diffuseAt(l);
                uint32_t texel = 0xFFFFFFFFu;
                if (stepping) {
                    // Adding half before the shift rounds to the nearest 1/256 texel. The
                    // coordinates also advance before the alpha test can skip the pixel.
                    texel = sampler.SampleFixed((fixedU + kFixedHalf) >> 32,
                                                (fixedV + kFixedHalf) >> 32, filter);
                    fixedU += fixedStepU;
                    fixedV += fixedStepV;
                } else if (sampled) {
                    const double u =
                        l[0] * v[0]->uv[set][0] + l[1] * v[1]->uv[set][0] + l[2] * v[2]->uv[set][0];
                    const double w =
                        l[0] * v[0]->uv[set][1] + l[1] * v[1]->uv[set][1] + l[2] * v[2]->uv[set][1];
                    texel = sampler.Sample(u, w, filter);
                }
                uint32_t color;
                // The shared-source case can use the white-diffuse shortcut. The mixed case below
                // always multiplies.
                if (f.color == f.alpha) {
                    color = f.color == FastShade::kDiffuse ? diffuse
                            : f.color == FastShade::kTexel ? texel
                            : diffuse == 0xFFFFFFFFu       ? texel
                                                           : Modulate(texel, diffuse);
                } else {
                    auto pick = [&](FastShade::Source source) {
                        return source == FastShade::kDiffuse ? diffuse
                               : source == FastShade::kTexel ? texel
                                                             : Modulate(texel, diffuse);
                    };
                    color = (pick(f.color) & 0x00FFFFFFu) | (pick(f.alpha) & 0xFF000000u);
                }
                const uint32_t alpha = color >> 24;
                // A failed test skips only the write; all stepping for this pixel is already done.
                if (f.alphaTest && !Compare(f.alphaFunc, int(alpha), f.alphaRef)) continue;
                uint32_t& pixel = out[px];
                uint32_t result = color;
                if (f.blend == FastShade::kAlphaBlend) {
                    // Exact at both ends: all source, or the target as it was.
                    if (alpha != 0xFF) {
                        // An X8R8G8B8 target is read as opaque before blending.
                        const uint32_t dst = f.opaqueTarget ? pixel | 0xFF000000u : pixel;
                        result = alpha == 0 ? dst : BlendSourceAlpha(color, dst, alpha);
                    }
                } else if (f.blend == FastShade::kOtherBlend) {
                    result = Blend(color, pixel);
                }
                // Applies to every result, including plain writes and other blends.
                if (f.opaqueTarget) result |= 0xFF000000u;
                pixel = result;
            }
        }
        // Advances the edge values of each row, whether or not its span was empty.
        for (int k = 0; k < 3; ++k) start[k] += stepY[k];
    }
}

}  // namespace SoftD3D
