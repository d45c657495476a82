// The texel-run kernel with AVX2, built with that instruction set enabled
// (see CMakeLists.txt) and called only where the processor offers it.
#if defined(SOFTD3D_AVX2_KERNELS)
#include <immintrin.h>

#include "platform/d3d9/SpanKernels.h"

namespace SoftD3D {
namespace {

// Provides the same operations as Sse2 on 256-bit registers of eight pixels. The AVX2 unpack, pack
// and shuffle instructions each work within a 128-bit half, so after widening and packing again
// the pixels come back in their original order.
struct Avx2 {
    using Reg = __m256i;
    static constexpr int kPixels = 8;
    static Reg Zero() { return _mm256_setzero_si256(); }
    static Reg Set16(int v) { return _mm256_set1_epi16(short(v)); }
    static Reg Set32(uint32_t v) { return _mm256_set1_epi32(int(v)); }
    static Reg Load(const uint32_t* p) {
        return _mm256_loadu_si256(reinterpret_cast<const Reg*>(p));
    }
    static void Store(uint32_t* p, Reg v) { _mm256_storeu_si256(reinterpret_cast<Reg*>(p), v); }
    static Reg Or(Reg a, Reg b) { return _mm256_or_si256(a, b); }
    static Reg And(Reg a, Reg b) { return _mm256_and_si256(a, b); }
    static Reg Add16(Reg a, Reg b) { return _mm256_add_epi16(a, b); }
    static Reg Sub16(Reg a, Reg b) { return _mm256_sub_epi16(a, b); }
    static Reg Mullo16(Reg a, Reg b) { return _mm256_mullo_epi16(a, b); }
    static Reg Srli16(Reg a, int n) { return _mm256_srli_epi16(a, n); }
    static Reg UnpackLo8(Reg a, Reg b) { return _mm256_unpacklo_epi8(a, b); }
    static Reg UnpackHi8(Reg a, Reg b) { return _mm256_unpackhi_epi8(a, b); }
    static Reg Pack(Reg low, Reg high) { return _mm256_packus_epi16(low, high); }
    static Reg BroadcastAlpha16(Reg v) {
        return _mm256_shufflehi_epi16(_mm256_shufflelo_epi16(v, 0xFF), 0xFF);
    }
    static bool AllEqual32(Reg a, Reg b) {
        // _mm256_movemask_epi8 returns an int, so all 32 mask bits set reads as -1.
        return _mm256_movemask_epi8(_mm256_cmpeq_epi32(a, b)) == -1;
    }
};

}  // namespace

// Shades from index `from` onward and returns the index where the scalar code must continue; the
// blend flag picks the template instance.
int64_t ShadeTexelRunAvx2(const TexturedSpan& s, const uint32_t* texels, int64_t from, bool blend) {
    return blend ? ShadeTexelRunWide<Avx2, true>(s, texels, from)
                 : ShadeTexelRunWide<Avx2, false>(s, texels, from);
}

}  // namespace SoftD3D
#endif
