/*
 * Turns a pair of matrix-and-curves profiles into lookup tables and one matrix, then converts
 * pixels from those alone. `between` does the slow work and can fail; the finished object is only
 * read by `convert`, which needs neither profile. On x86-64 with AVX2 and FMA, `convert` gives
 * whole groups of eight pixels to `convertEights` and finishes the rest in its scalar loop. Both
 * paths use the same tables, clamping and rounding, so a change to one belongs in the other.
 */
#include "imaging/MatrixShaper.h"

#include <lcms2.h>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

#include <algorithm>
#include <cmath>

namespace quillory::imaging {

namespace {

struct Colorants {
    std::array<double, 9> matrix; // rows X, Y, Z; columns red, green, blue
    // These point into storage the profile owns, as cmsReadTag returns it: valid while the profile
    // is open, and not to be freed here.
    std::array<const cmsToneCurve*, 3> curves;
};

bool readColorants(cmsHPROFILE profile, Colorants& out)
{
    // Little CMS also counts a grey profile with a curve as a matrix shaper, so the colour space
    // is checked as well.
    if (cmsGetColorSpace(profile) != cmsSigRgbData || !cmsIsMatrixShaper(profile))
        return false;
    const cmsTagSignature colorants[3] = {cmsSigRedColorantTag, cmsSigGreenColorantTag, cmsSigBlueColorantTag};
    const cmsTagSignature curves[3] = {cmsSigRedTRCTag, cmsSigGreenTRCTag, cmsSigBlueTRCTag};
    for (int c = 0; c < 3; ++c) {
        const auto* xyz = static_cast<const cmsCIEXYZ*>(cmsReadTag(profile, colorants[c]));
        out.curves[std::size_t(c)] = static_cast<const cmsToneCurve*>(cmsReadTag(profile, curves[c]));
        if (!xyz || !out.curves[std::size_t(c)])
            return false;
        // Channel c fills column c: red lands at 0, 3 and 6, green at 1, 4 and 7.
        out.matrix[std::size_t(c)] = xyz->X;
        out.matrix[std::size_t(3 + c)] = xyz->Y;
        out.matrix[std::size_t(6 + c)] = xyz->Z;
    }
    return true;
}

// Inverse by cofactors over the determinant. Colorants that lie in one plane give a determinant
// near 0 and no inverse, and `between` then answers null.
bool invert(const std::array<double, 9>& m, std::array<double, 9>& inverse)
{
    const double det =
        m[0] * (m[4] * m[8] - m[5] * m[7]) - m[1] * (m[3] * m[8] - m[5] * m[6]) + m[2] * (m[3] * m[7] - m[4] * m[6]);
    if (std::abs(det) < 1e-12)
        return false;
    inverse = {(m[4] * m[8] - m[5] * m[7]) / det, (m[2] * m[7] - m[1] * m[8]) / det, (m[1] * m[5] - m[2] * m[4]) / det,
               (m[5] * m[6] - m[3] * m[8]) / det, (m[0] * m[8] - m[2] * m[6]) / det, (m[2] * m[3] - m[0] * m[5]) / det,
               (m[3] * m[7] - m[4] * m[6]) / det, (m[1] * m[6] - m[0] * m[7]) / det, (m[0] * m[4] - m[1] * m[3]) / det};
    return true;
}

} // namespace

std::unique_ptr<MatrixShaper> MatrixShaper::between(void* from, void* to, Order order)
{
    Colorants source;
    Colorants target;
    std::array<double, 9> targetInverse{};
    if (!readColorants(from, source) || !readColorants(to, target) || !invert(target.matrix, targetInverse))
        return nullptr;
    auto made = std::unique_ptr<MatrixShaper>(new MatrixShaper());
    made->order_ = order;
    for (std::size_t r = 0; r < 3; ++r)
        for (std::size_t c = 0; c < 3; ++c) {
            // Source linear RGB goes to XYZ and from there to target linear RGB, so the product is
            // inverse(target) × source, in that order. It is summed in double and narrowed once.
            double sum = 0;
            for (std::size_t k = 0; k < 3; ++k)
                sum += targetInverse[r * 3 + k] * source.matrix[k * 3 + c];
            made->matrix_[r * 3 + c] = float(sum);
        }
    for (std::size_t c = 0; c < 3; ++c) {
        for (int v = 0; v < 256; ++v)
            made->toLinear_[c][std::size_t(v)] = cmsEvalToneCurveFloat(source.curves[c], cmsFloat32Number(v / 255.0));
        // The reversed curve is a new one owned here, unlike the curves read from the tags, so it
        // is freed once its table is filled.
        cmsToneCurve* reverse = cmsReverseToneCurve(target.curves[c]);
        if (!reverse)
            return nullptr;
        // Three bytes beyond the last entry: the vector path reads four bytes at an entry.
        made->fromLinear_[c].assign(kLinearSteps + 1 + 3, 0);
        for (int i = 0; i <= kLinearSteps; ++i) {
            const double encoded = cmsEvalToneCurveFloat(reverse, cmsFloat32Number(double(i) / kLinearSteps));
            // Rounded to the nearest byte: 0.5 gives 127.5 and so 128. The clamp keeps a curve
            // that strays outside 0 to 1 from wrapping in the byte.
            made->fromLinear_[c][std::size_t(i)] = std::uint8_t(std::clamp(std::lround(encoded * 255), 0L, 255L));
        }
        cmsFreeToneCurve(reverse);
    }
    return made;
}

#if defined(__x86_64__)
namespace {

bool hasAvx2()
{
    // Asked once and kept. Both features are required because the functions below are compiled for
    // both, and a processor lacking either would stop on an illegal instruction.
    static const bool has = __builtin_cpu_supports("avx2") && __builtin_cpu_supports("fma");
    return has;
}

// The byte at `at` of each of eight pixels.
__attribute__((target("avx2,fma"))) __m256i channelOf(__m256i pixels, int at)
{
    // Pixels are little-endian in their 32-bit lanes, so byte 2 is reached by a shift of 16 bits.
    return _mm256_and_si256(_mm256_srlv_epi32(pixels, _mm256_set1_epi32(8 * at)), _mm256_set1_epi32(0xff));
}

// Eight linear values back through an inverse curve's table of `steps` + 1 entries.
__attribute__((target("avx2,fma"))) __m256i encoded(__m256 linear, const std::uint8_t* table, float steps)
{
    const __m256 clamped = _mm256_min_ps(_mm256_max_ps(linear, _mm256_setzero_ps()), _mm256_set1_ps(1.0F));
    // Adding 0.5 before truncating rounds to the nearest entry, as `index` does in `convert`: 0.5
    // × 65535 + 0.5 = 32768. The clamp has to come first, since it keeps the index within 0 to
    // 65535.
    const __m256i index = _mm256_cvttps_epi32(_mm256_fmadd_ps(clamped, _mm256_set1_ps(steps), _mm256_set1_ps(0.5F)));
    const __m256i read = _mm256_i32gather_epi32(reinterpret_cast<const int*>(table), index, 1);
    return _mm256_and_si256(read, _mm256_set1_epi32(0xff));
}

} // namespace

// Eight pixels at a time: the channels gathered from the linear tables, the matrix applied with
// fused multiply-adds, the results gathered from the inverse curves (four bytes read at each
// entry, the first kept). Answers how many pixels it converted.
__attribute__((target("avx2,fma"))) int MatrixShaper::convertEights(const std::uint8_t* in, std::uint8_t* out, int pixels) const
{
    const int ri = order_.red;
    const int gi = order_.green;
    const int bi = order_.blue;
    // The byte positions 0 to 3 add up to 6, so what remains is the fourth byte: for blue, green,
    // red order 6 - 2 - 1 - 0 = 3.
    const int ai = 6 - ri - gi - bi;
    const __m256i alphaMask = _mm256_set1_epi32(int(0xffU << (8 * ai)));
    const float steps = float(kLinearSteps);
    __m256 m[9];
    for (int k = 0; k < 9; ++k)
        m[k] = _mm256_set1_ps(matrix_[std::size_t(k)]);
    int done = 0;
    // Whole groups only: 20 pixels give 16 here and leave 4 to `convert`.
    for (; done + 8 <= pixels; done += 8) {
        const __m256i px = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(in + std::size_t(done) * 4));
        const __m256 r = _mm256_i32gather_ps(toLinear_[0].data(), channelOf(px, ri), 4);
        const __m256 g = _mm256_i32gather_ps(toLinear_[1].data(), channelOf(px, gi), 4);
        const __m256 b = _mm256_i32gather_ps(toLinear_[2].data(), channelOf(px, bi), 4);
        const __m256 R = _mm256_fmadd_ps(m[0], r, _mm256_fmadd_ps(m[1], g, _mm256_mul_ps(m[2], b)));
        const __m256 G = _mm256_fmadd_ps(m[3], r, _mm256_fmadd_ps(m[4], g, _mm256_mul_ps(m[5], b)));
        const __m256 B = _mm256_fmadd_ps(m[6], r, _mm256_fmadd_ps(m[7], g, _mm256_mul_ps(m[8], b)));
        __m256i result = _mm256_and_si256(px, alphaMask);
        result = _mm256_or_si256(result, _mm256_sllv_epi32(encoded(R, fromLinear_[0].data(), steps), _mm256_set1_epi32(8 * ri)));
        result = _mm256_or_si256(result, _mm256_sllv_epi32(encoded(G, fromLinear_[1].data(), steps), _mm256_set1_epi32(8 * gi)));
        result = _mm256_or_si256(result, _mm256_sllv_epi32(encoded(B, fromLinear_[2].data(), steps), _mm256_set1_epi32(8 * bi)));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + std::size_t(done) * 4), result);
    }
    return done;
}
#endif

void MatrixShaper::convert(const std::uint8_t* in, std::uint8_t* out, int pixels) const
{
#if defined(__x86_64__)
    if (hasAvx2()) {
        const int done = convertEights(in, out, pixels);
        in += std::size_t(done) * 4;
        out += std::size_t(done) * 4;
        pixels -= done;
    }
#endif
    const auto& [lr, lg, lb] = toLinear_;
    const std::uint8_t* outR = fromLinear_[0].data();
    const std::uint8_t* outG = fromLinear_[1].data();
    const std::uint8_t* outB = fromLinear_[2].data();
    const float* m = matrix_.data();
    const int ri = order_.red;
    const int gi = order_.green;
    const int bi = order_.blue;
    // Clamped without branches (min and max of floats), so that the loop keeps its pace.
    const auto index = [](float linear) { return int(std::min(std::max(linear, 0.0F), 1.0F) * float(kLinearSteps) + 0.5F); };
    for (int i = 0; i < pixels; ++i) {
        const std::uint8_t* p = in + std::size_t(i) * 4;
        std::uint8_t* q = out + std::size_t(i) * 4;
        // The four bytes are read before any is written, so `in` and `out` may be the same buffer.
        const float r = lr[p[ri]];
        const float g = lg[p[gi]];
        const float b = lb[p[bi]];
        const std::uint8_t alpha = p[3 - ri - gi - bi + 3]; // the byte that is none of the three
        q[ri] = outR[index(m[0] * r + m[1] * g + m[2] * b)];
        q[gi] = outG[index(m[3] * r + m[4] * g + m[5] * b)];
        q[bi] = outB[index(m[6] * r + m[7] * g + m[8] * b)];
        q[3 - ri - gi - bi + 3] = alpha;
    }
}

} // namespace quillory::imaging
