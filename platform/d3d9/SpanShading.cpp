#include "platform/d3d9/SpanShading.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "platform/d3d9/PixelMath.h"

namespace SoftD3D {
namespace {

inline int AddressTexel(int64_t i, int size, bool wrap) {
    if (wrap) return int(i & (size - 1));
    return i < 0 ? 0 : (i >= size ? size - 1 : int(i));
}

// The sampler's point and bilinear reads (TextureSampler::SampleFixed) for
// a 32-bit texture.
template <bool kLinear>
inline uint32_t TexelAt(const TexturedSpan& s, int64_t fu, int64_t fv) {
    if (!kLinear) {
        const int x = AddressTexel(fu >> 8, s.width, s.wrapU);
        const int y = AddressTexel(fv >> 8, s.height, s.wrapV);
        return s.texels[size_t(y) * s.pitch + size_t(x)] | s.forcedAlpha;
    }
    fu -= 128;
    fv -= 128;
    const int64_t iu = fu >> 8, iv = fv >> 8;
    const uint32_t wu = uint32_t(fu - iu * 256), wv = uint32_t(fv - iv * 256);
    const int x0 = AddressTexel(iu, s.width, s.wrapU), x1 = AddressTexel(iu + 1, s.width, s.wrapU);
    const uint32_t* row0 = s.texels + size_t(AddressTexel(iv, s.height, s.wrapV)) * s.pitch;
    const uint32_t* row1 = s.texels + size_t(AddressTexel(iv + 1, s.height, s.wrapV)) * s.pitch;
    const uint32_t t00 = row0[x0] | s.forcedAlpha, t10 = row0[x1] | s.forcedAlpha;
    const uint32_t t01 = row1[x0] | s.forcedAlpha, t11 = row1[x1] | s.forcedAlpha;
    const uint32_t w00 = (256 - wu) * (256 - wv), w10 = wu * (256 - wv);
    const uint32_t w01 = (256 - wu) * wv, w11 = wu * wv;
    uint32_t out = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        const uint32_t c = ((t00 >> shift) & 0xFF) * w00 + ((t10 >> shift) & 0xFF) * w10 +
                           ((t01 >> shift) & 0xFF) * w01 + ((t11 >> shift) & 0xFF) * w11;
        out |= ((c + 32768) >> 16) << shift;
    }
    return out;
}

template <bool kLinear, bool kBlend>
void ShadeSteppedSpan(TexturedSpan s) {
    constexpr int64_t kHalf = int64_t(1) << 31;
    for (int64_t i = 0; i < s.count; ++i) {
        uint32_t color = TexelAt<kLinear>(s, (s.u + kHalf) >> 32, (s.v + kHalf) >> 32);
        s.u += s.du;
        s.v += s.dv;
        if (s.modulate) color = Modulate(color, s.diffuse);
        const uint32_t alpha = color >> 24;
        if (s.alphaTest && !Compare(s.alphaFunc, int(alpha), s.alphaRef)) continue;
        uint32_t& pixel = s.out[i];
        if (kBlend && alpha != 0xFF) {
            // Exact at both ends: all source, or the target as it was.
            const uint32_t dst = s.opaqueTarget ? pixel | 0xFF000000u : pixel;
            color = alpha == 0 ? dst : BlendSourceAlpha(color, dst, alpha);
        }
        pixel = s.opaqueTarget ? color | 0xFF000000u : color;
    }
}

// A span whose pixels take texels x, x + 1, x + 2 ... of one texture row,
// exactly: the positions of its ends say so, and they change monotonically.
#if defined(__SSE2__)
// Four pixels of ShadeTexelRun at once, with the same integer arithmetic in
// 16-bit lanes (two pixels per register). The blend needs no special cases:
// alpha 255 gives the source and alpha 0 the target exactly.
template <bool kBlend>
int64_t ShadeTexelRunFour(const TexturedSpan& s, const uint32_t* texels) {
    const __m128i zero = _mm_setzero_si128();
    const __m128i round = _mm_set1_epi16(127);
    const __m128i one = _mm_set1_epi16(1);
    const __m128i full = _mm_set1_epi16(255);
    const __m128i forced = _mm_set1_epi32(int(s.forcedAlpha));
    const __m128i opaque = _mm_set1_epi32(s.opaqueTarget ? int(0xFF000000u) : 0);
    const __m128i diffuse = _mm_unpacklo_epi8(_mm_set1_epi32(int(s.diffuse)), zero);
    // x / 255 for x below 65536 - 255.
    auto divide = [&](__m128i x) {
        return _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(x, one), _mm_srli_epi16(x, 8)), 8);
    };
    auto modulate = [&](__m128i t) {
        return divide(_mm_add_epi16(_mm_mullo_epi16(t, diffuse), round));
    };
    auto blend = [&](__m128i src, __m128i dst) {
        const __m128i alpha = _mm_shufflehi_epi16(_mm_shufflelo_epi16(src, _MM_SHUFFLE(3, 3, 3, 3)),
                                                  _MM_SHUFFLE(3, 3, 3, 3));
        const __m128i sum =
            _mm_add_epi16(_mm_add_epi16(_mm_mullo_epi16(src, alpha),
                                        _mm_mullo_epi16(dst, _mm_sub_epi16(full, alpha))),
                          round);
        return divide(sum);
    };
    int64_t i = 0;
    for (; i + 4 <= s.count; i += 4) {
        const __m128i texel =
            _mm_or_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(texels + i)), forced);
        __m128i low = _mm_unpacklo_epi8(texel, zero);
        __m128i high = _mm_unpackhi_epi8(texel, zero);
        if (s.modulate) {
            low = modulate(low);
            high = modulate(high);
        }
        __m128i* out = reinterpret_cast<__m128i*>(s.out + i);
        if (kBlend) {
            const __m128i target = _mm_or_si128(_mm_loadu_si128(out), opaque);
            low = blend(low, _mm_unpacklo_epi8(target, zero));
            high = blend(high, _mm_unpackhi_epi8(target, zero));
        }
        _mm_storeu_si128(out, _mm_or_si128(_mm_packus_epi16(low, high), opaque));
    }
    return i;
}
#endif

template <bool kBlend>
void ShadeTexelRun(const TexturedSpan& s, const uint32_t* texels) {
    int64_t first = 0;
#if defined(__SSE2__)
    if (!s.alphaTest) first = ShadeTexelRunFour<kBlend>(s, texels);
#endif
    for (int64_t i = first; i < s.count; ++i) {
        uint32_t color = texels[i] | s.forcedAlpha;
        if (s.modulate) color = Modulate(color, s.diffuse);
        const uint32_t alpha = color >> 24;
        if (s.alphaTest && !Compare(s.alphaFunc, int(alpha), s.alphaRef)) continue;
        uint32_t& pixel = s.out[i];
        if (kBlend && alpha != 0xFF) {
            const uint32_t dst = s.opaqueTarget ? pixel | 0xFF000000u : pixel;
            color = alpha == 0 ? dst : BlendSourceAlpha(color, dst, alpha);
        }
        pixel = s.opaqueTarget ? color | 0xFF000000u : color;
    }
}

// The first texel of a one-to-one run of the span, or null.
template <bool kLinear>
const uint32_t* TexelRun(const TexturedSpan& s) {
    constexpr int64_t kHalf = int64_t(1) << 31;
    const int64_t last = s.count - 1;
    const int64_t fu = (s.u + kHalf) >> 32, fv = (s.v + kHalf) >> 32;
    const int64_t fuEnd = (s.u + s.du * last + kHalf) >> 32;
    const int64_t fvEnd = (s.v + s.dv * last + kHalf) >> 32;
    if (fuEnd != fu + 256 * last || fvEnd != fv) return nullptr;
    // Bilinear reads at texel centres take that texel alone.
    if (kLinear && ((fu & 255) != 128 || (fv & 255) != 128)) return nullptr;
    const int64_t x = fu >> 8, y = fv >> 8;
    if (x < 0 || x + last >= s.width || y < 0 || y >= s.height) return nullptr;
    return s.texels + size_t(y) * s.pitch + size_t(x);
}

}  // namespace

void ShadeTexturedSpan(const TexturedSpan& span, bool linear, bool blend, bool runAllowed) {
    const uint32_t* run = !runAllowed ? nullptr
                          : linear    ? TexelRun<true>(span)
                                      : TexelRun<false>(span);
    if (run != nullptr) {
        blend ? ShadeTexelRun<true>(span, run) : ShadeTexelRun<false>(span, run);
    } else if (linear) {
        blend ? ShadeSteppedSpan<true, true>(span) : ShadeSteppedSpan<true, false>(span);
    } else {
        blend ? ShadeSteppedSpan<false, true>(span) : ShadeSteppedSpan<false, false>(span);
    }
}

}  // namespace SoftD3D
