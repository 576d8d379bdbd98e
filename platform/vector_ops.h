// The vector operations the drawing uses, by what they do: two doubles side by side (x in the
// low half, y in the high one), and four 32-bit ints. Each is one SSE2 instruction, which every
// x86-64 processor has; the fast paths of the kinds and the picture's tiles use nothing else,
// but for the loops that lay eight floats at a time where the processor has AVX2 (vec8, below),
// each beside a loop of four that gives the same pixels everywhere else.
#pragma once

#if !defined(__SSE2__)
#error "The drawing needs SSE2 (every x86-64 processor has it)"
#endif

#include <emmintrin.h>
#include <immintrin.h>

namespace vec {

using Doubles = __m128d;
using Ints = __m128i;
using Floats = __m128;

#define TORVELIN_VEC [[gnu::always_inline]] inline

// ---- Two doubles ----

TORVELIN_VEC Doubles XY(double x, double y) {
    return _mm_set_pd(y, x);
}
TORVELIN_VEC Doubles Both(double v) {
    return _mm_set1_pd(v);
}
TORVELIN_VEC Doubles Zero() {
    return _mm_setzero_pd();
}
TORVELIN_VEC Doubles Load(const double* aligned) {
    return _mm_load_pd(aligned);
}
// x and y of two adjacent floats, read at any address.
TORVELIN_VEC Doubles LoadTwoFloats(const float* xy) {
    return _mm_cvtps_pd(_mm_castsi128_ps(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(xy))));
}
TORVELIN_VEC double X(Doubles v) {
    return _mm_cvtsd_f64(v);
}
TORVELIN_VEC double Y(Doubles v) {
    return _mm_cvtsd_f64(_mm_unpackhi_pd(v, v));
}
TORVELIN_VEC void StoreX(double* to, Doubles v) {
    _mm_storel_pd(to, v);
}
TORVELIN_VEC void StoreY(double* to, Doubles v) {
    _mm_storeh_pd(to, v);
}

TORVELIN_VEC Doubles Add(Doubles a, Doubles b) {
    return _mm_add_pd(a, b);
}
TORVELIN_VEC Doubles Sub(Doubles a, Doubles b) {
    return _mm_sub_pd(a, b);
}
TORVELIN_VEC Doubles Mul(Doubles a, Doubles b) {
    return _mm_mul_pd(a, b);
}
TORVELIN_VEC Doubles Div(Doubles a, Doubles b) {
    return _mm_div_pd(a, b);
}
// Each half the smaller (larger) of the two: b where either is not a number.
TORVELIN_VEC Doubles Min(Doubles a, Doubles b) {
    return _mm_min_pd(a, b);
}
TORVELIN_VEC Doubles Max(Doubles a, Doubles b) {
    return _mm_max_pd(a, b);
}
// The bits of the two: with -0.0 in a half, its sign flips (Xor) or goes (AndNot of -0.0).
TORVELIN_VEC Doubles Xor(Doubles a, Doubles b) {
    return _mm_xor_pd(a, b);
}
TORVELIN_VEC Doubles Or(Doubles a, Doubles b) {
    return _mm_or_pd(a, b);
}
TORVELIN_VEC Doubles AndNot(Doubles a, Doubles b) {
    return _mm_andnot_pd(a, b);
}
// a's x with b's x added, a's y as it is.
TORVELIN_VEC Doubles AddX(Doubles a, Doubles b) {
    return _mm_add_sd(a, b);
}
// b's x with a's y.
TORVELIN_VEC Doubles WithX(Doubles a, Doubles b) {
    return _mm_move_sd(a, b);
}
// (y, x).
TORVELIN_VEC Doubles Swapped(Doubles v) {
    return _mm_shuffle_pd(v, v, 1);
}
// (a.x, b.x) and (a.y, b.y).
TORVELIN_VEC Doubles Xs(Doubles a, Doubles b) {
    return _mm_unpacklo_pd(a, b);
}
TORVELIN_VEC Doubles Ys(Doubles a, Doubles b) {
    return _mm_unpackhi_pd(a, b);
}
// Each half rounded to a 32-bit float and back.
TORVELIN_VEC Doubles AsFloats(Doubles v) {
    return _mm_cvtps_pd(_mm_cvtpd_ps(v));
}

// Comparisons: all bits set in each half where it holds.
TORVELIN_VEC Doubles Less(Doubles a, Doubles b) {
    return _mm_cmplt_pd(a, b);
}
TORVELIN_VEC Doubles Unordered(Doubles a, Doubles b) {
    return _mm_cmpunord_pd(a, b);
}
// The sign bit of each half: bit 0 for x, bit 1 for y.
TORVELIN_VEC int SignBits(Doubles v) {
    return _mm_movemask_pd(v);
}

// Each half truncated towards zero to an int, in the low two ints (the int minimum where it does
// not fit).
TORVELIN_VEC Ints Truncate(Doubles v) {
    return _mm_cvttpd_epi32(v);
}

// ---- Four ints ----

TORVELIN_VEC Ints AllInts(int v) {
    return _mm_set1_epi32(v);
}
TORVELIN_VEC Ints NoInts() {
    return _mm_setzero_si128();
}
TORVELIN_VEC int FirstInt(Ints v) {
    return _mm_cvtsi128_si32(v);
}
TORVELIN_VEC int SecondInt(Ints v) {
    return _mm_cvtsi128_si32(_mm_srli_si128(v, 4));
}
// The low two ints as one 64-bit value, the first in its low half.
TORVELIN_VEC long long LowTwoInts(Ints v) {
    return _mm_cvtsi128_si64(v);
}
// Stores the low two ints.
TORVELIN_VEC void StoreTwoInts(void* to, Ints v) {
    _mm_storel_epi64(static_cast<__m128i*>(to), v);
}
TORVELIN_VEC void StoreInts(void* aligned, Ints v) {
    _mm_store_si128(static_cast<__m128i*>(aligned), v);
}
TORVELIN_VEC void StoreIntsAnywhere(void* to, Ints v) {
    _mm_storeu_si128(static_cast<__m128i*>(to), v);
}
TORVELIN_VEC Ints LoadIntsAnywhere(const void* from) {
    return _mm_loadu_si128(static_cast<const __m128i*>(from));
}

TORVELIN_VEC Ints AddInts(Ints a, Ints b) {
    return _mm_add_epi32(a, b);
}
TORVELIN_VEC Ints SubInts(Ints a, Ints b) {
    return _mm_sub_epi32(a, b);
}
TORVELIN_VEC Ints AndInts(Ints a, Ints b) {
    return _mm_and_si128(a, b);
}
TORVELIN_VEC Ints OrInts(Ints a, Ints b) {
    return _mm_or_si128(a, b);
}
TORVELIN_VEC Ints XorInts(Ints a, Ints b) {
    return _mm_xor_si128(a, b);
}
TORVELIN_VEC Ints EqualInts(Ints a, Ints b) {
    return _mm_cmpeq_epi32(a, b);
}
TORVELIN_VEC Ints LessInts(Ints a, Ints b) {
    return _mm_cmplt_epi32(a, b);
}
TORVELIN_VEC Ints GreaterInts(Ints a, Ints b) {
    return _mm_cmpgt_epi32(a, b);
}
template <int kBits> TORVELIN_VEC Ints IntsLeft(Ints v) {
    return _mm_slli_epi32(v, kBits);
}
template <int kBits> TORVELIN_VEC Ints IntsRightUnsigned(Ints v) {
    return _mm_srli_epi32(v, kBits);
}
// Each 64-bit half shifted right, zeros coming in.
template <int kBits> TORVELIN_VEC Ints HalvesRightUnsigned(Ints v) {
    return _mm_srli_epi64(v, kBits);
}
// The two ints of a's low half, then those of b's low half.
TORVELIN_VEC Ints LowHalves(Ints a, Ints b) {
    return _mm_unpacklo_epi64(a, b);
}
// a's high half, then b's low half.
TORVELIN_VEC Ints HighThenLow(Ints a, Ints b) {
    return _mm_castpd_si128(_mm_shuffle_pd(_mm_castsi128_pd(a), _mm_castsi128_pd(b), 1));
}
// Ints 1, 0, 3, 2: the two ints of each half swapped.
TORVELIN_VEC Ints SwapInHalves(Ints v) {
    return _mm_shuffle_epi32(v, _MM_SHUFFLE(2, 3, 0, 1));
}
// The last int of `before`, then the first three of v: v's ints moved up one place.
TORVELIN_VEC Ints ShiftInOne(Ints before, Ints v) {
    return _mm_or_si128(_mm_slli_si128(v, 4), _mm_srli_si128(before, 12));
}
// The low half twice.
TORVELIN_VEC Ints LowHalfTwice(Ints v) {
    return _mm_shuffle_epi32(v, _MM_SHUFFLE(1, 0, 1, 0));
}
// The sign bit of each int (bit k for int k), of each 64-bit half, of each byte.
TORVELIN_VEC int IntSignBits(Ints v) {
    return _mm_movemask_ps(_mm_castsi128_ps(v));
}
TORVELIN_VEC int HalfSignBits(Ints v) {
    return _mm_movemask_pd(_mm_castsi128_pd(v));
}
TORVELIN_VEC int ByteSignBits(Ints v) {
    return _mm_movemask_epi8(v);
}

// ---- Four floats ----

TORVELIN_VEC Floats AllFloats(float v) {
    return _mm_set1_ps(v);
}
TORVELIN_VEC Floats LoadFloats(const float* aligned) {
    return _mm_load_ps(aligned);
}
TORVELIN_VEC Floats AddFloats(Floats a, Floats b) {
    return _mm_add_ps(a, b);
}
TORVELIN_VEC Floats SubFloats(Floats a, Floats b) {
    return _mm_sub_ps(a, b);
}
TORVELIN_VEC Floats MulFloats(Floats a, Floats b) {
    return _mm_mul_ps(a, b);
}
// Each float truncated towards zero to an int.
TORVELIN_VEC Ints TruncateFloats(Floats v) {
    return _mm_cvttps_epi32(v);
}

#undef TORVELIN_VEC

} // namespace vec

// Eight floats and eight 32-bit ints, one AVX2 instruction each, for functions marked
// TORVELIN_EIGHT and run only where HasEight(). They have no fused multiply-add: a product and a
// sum are rounded each on its own, as the loops of four round them.
namespace vec8 {

using Floats = __m256;
using Ints = __m256i;

#define TORVELIN_EIGHT [[gnu::target("avx2")]]
#define TORVELIN_VEC8 [[gnu::always_inline, gnu::target("avx2")]] inline

// Whether the processor runs them.
inline bool HasEight() {
    static const bool has = __builtin_cpu_supports("avx2");
    return has;
}

TORVELIN_VEC8 Floats AllFloats(float v) {
    return _mm256_set1_ps(v);
}
TORVELIN_VEC8 Floats LoadFloats(const float* anywhere) {
    return _mm256_loadu_ps(anywhere);
}
TORVELIN_VEC8 Floats AddFloats(Floats a, Floats b) {
    return _mm256_add_ps(a, b);
}
TORVELIN_VEC8 Floats SubFloats(Floats a, Floats b) {
    return _mm256_sub_ps(a, b);
}
TORVELIN_VEC8 Floats MulFloats(Floats a, Floats b) {
    return _mm256_mul_ps(a, b);
}
// Each float truncated towards zero to an int.
TORVELIN_VEC8 Ints TruncateFloats(Floats v) {
    return _mm256_cvttps_epi32(v);
}
TORVELIN_VEC8 Ints NoInts() {
    return _mm256_setzero_si256();
}
TORVELIN_VEC8 void StoreInts(void* anywhere, Ints v) {
    _mm256_storeu_si256(static_cast<__m256i*>(anywhere), v);
}
TORVELIN_VEC8 Ints AndInts(Ints a, Ints b) {
    return _mm256_and_si256(a, b);
}
TORVELIN_VEC8 Ints EqualInts(Ints a, Ints b) {
    return _mm256_cmpeq_epi32(a, b);
}
// (before's last, v's first seven): each lane beside the one before it.
TORVELIN_VEC8 Ints ShiftInOne(Ints before, Ints v) {
    // (before's high half, v's low half), then each half of v after the four before it.
    const Ints between = _mm256_permute2x128_si256(before, v, 0x21);
    return _mm256_alignr_epi8(v, between, 12);
}
// The sign bits of the eight, lane k as bit k.
TORVELIN_VEC8 int IntSignBits(Ints v) {
    return _mm256_movemask_ps(_mm256_castsi256_ps(v));
}
// b's lanes where the sign bit of choose's is set, a's elsewhere.
TORVELIN_VEC8 Ints ChooseInts(Ints a, Ints b, Ints choose) {
    return _mm256_blendv_epi8(a, b, choose);
}
// Eight bytes as eight ints, each all ones where its byte is not 0.
TORVELIN_VEC8 Ints SetWhereBytes(const unsigned char* eight) {
    const __m128i bytes = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(eight));
    return _mm256_cmpgt_epi32(_mm256_cvtepu8_epi32(bytes), _mm256_setzero_si256());
}
TORVELIN_VEC8 Ints AllInts(int v) {
    return _mm256_set1_epi32(v);
}
TORVELIN_VEC8 Ints AddInts(Ints a, Ints b) {
    return _mm256_add_epi32(a, b);
}
// The lanes of xs and ys whose bit is set in `which` (bit k for lane k), packed to the front in
// order and written as (x, y) pairs from `to` on: as many pairs as bits are set, and up to
// eight pairs' room written over after them.
TORVELIN_VEC8 void StoreChosenPairs(int* to, Ints xs, Ints ys, unsigned which) {
    // For each set of lanes, their numbers packed to the front.
    static constexpr auto kPacked = [] {
        struct Table {
            int lanes[256][8];
        } table{};
        for (unsigned set = 0; set < 256; ++set) {
            int n = 0;
            for (int k = 0; k < 8; ++k) {
                if ((set >> k & 1u) != 0) {
                    table.lanes[set][n++] = k;
                }
            }
        }
        return table;
    }();
    const Ints order = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(kPacked.lanes[which]));
    const Ints x = _mm256_permutevar8x32_epi32(xs, order);
    const Ints y = _mm256_permutevar8x32_epi32(ys, order);
    // (x0 y0 x1 y1 | x4 y4 x5 y5) and (x2 y2 x3 y3 | x6 y6 x7 y7), put in order.
    const Ints low = _mm256_unpacklo_epi32(x, y);
    const Ints high = _mm256_unpackhi_epi32(x, y);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(to), _mm256_permute2x128_si256(low, high, 0x20));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(to + 8),
                        _mm256_permute2x128_si256(low, high, 0x31));
}

#undef TORVELIN_VEC8

} // namespace vec8
