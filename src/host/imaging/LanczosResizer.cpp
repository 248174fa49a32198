/*
 * Resizes a picture while its rows arrive, using a separable Lanczos filter, and hands the
 * finished rows to the next RowSink. The weights for both axes are computed once, when the resizer
 * is built. Incoming rows go into a ring just tall enough for one vertical window. When a window's
 * last row is in, the ring is blended down into a row of floats, which is then blended along its
 * width and rounded to bytes. Straight alpha is premultiplied on the way in and divided out again
 * on the way out. Rows must come top to bottom, and the last one releases whatever output is still
 * due, so there is no closing call.
 */
#include "imaging/LanczosResizer.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>
#include <numbers>
#include <vector>

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
// The vector kernels need the target attribute and the __builtin_cpu functions of GCC and Clang;
// other builds run the scalar kernels.
#define QUILLORY_X86_KERNELS 1
#include <immintrin.h>
#endif

namespace quillory::imaging {

namespace {

constexpr double Lobes = 3.0;

double sinc(double x)
{
    // The limit at 0, where the formula below would divide 0 by 0.
    if (x == 0.0)
        return 1.0;
    x *= std::numbers::pi;
    return std::sin(x) / x;
}

double lanczos3(double x)
{
    // The second sinc is the window: it fades the first to 0 at three lobes, so the cut-off there
    // leaves no step.
    return (x > -Lobes && x < Lobes) ? sinc(x) * sinc(x / Lobes) : 0.0;
}

// Weights of one axis: output sample i blends input samples first[i] .. first[i] + taps - 1
// with weights[i * taps ...]; windows are padded with zero weights to a common length and
// shifted to stay inside the input, so every sample runs the same loop. An axis that keeps
// its length is the identity: one tap of weight 1.
struct AxisWeights {
    int taps = 0;
    bool identity = false;
    std::vector<int> first;
    std::vector<float> weights;
};

// Samples blended into each output sample along an axis.
int axisTaps(int inSize, int outSize)
{
    // Must agree with the identity case in axisWeights, since memoryNeeded counts on this result
    // without building the weights.
    if (inSize == outSize)
        return 1;
    // Shrinking widens the filter by the reduction, so that each input sample counts and fine
    // detail does not alias; enlarging keeps it at three samples a side. 4000 to 1000 gives a
    // scale of 4 and 12 * 2 + 1 = 25 taps, any enlargement 7, both capped at the input's length.
    const double filterScale = std::max(double(inSize) / double(outSize), 1.0);
    return std::min(int(std::ceil(Lobes * filterScale)) * 2 + 1, inSize);
}

AxisWeights axisWeights(int inSize, int outSize)
{
    AxisWeights axis;
    axis.first.resize(size_t(outSize));
    // With equal lengths the sample positions fall on whole numbers, where the filter is 1 at the
    // centre and 0 elsewhere, so the shortcut matches what the general path would work out.
    if (inSize == outSize) {
        axis.taps = 1;
        axis.identity = true;
        for (int i = 0; i < outSize; ++i)
            axis.first[size_t(i)] = i;
        axis.weights.assign(size_t(outSize), 1.0f);
        return axis;
    }
    const double scale = double(inSize) / double(outSize);
    const double filterScale = std::max(scale, 1.0);
    const double support = Lobes * filterScale;

    axis.taps = axisTaps(inSize, outSize);
    axis.weights.assign(size_t(outSize) * size_t(axis.taps), 0.0f);
    std::vector<double> window;
    for (int i = 0; i < outSize; ++i) {
        // Sample centres lie at half positions. For 4000 to 1000, output 10 is centred at 10.5 * 4
        // = 42 with a support of 12, so lo is 30, hi is 54 and 24 samples count; the 25th tap
        // keeps weight 0.
        const double center = (i + 0.5) * scale;
        const int lo = std::max(0, int(std::floor(center - support + 0.5)));
        const int hi = std::min(inSize, int(std::floor(center + support + 0.5)));
        const int count = std::min(std::max(hi - lo, 1), axis.taps);
        window.assign(size_t(count), 0.0);
        double sum = 0.0;
        for (int j = 0; j < count; ++j) {
            // The distance from the window's centre to the middle of input sample lo + j, in
            // filter units: in the example above the first is (30 - 42 + 0.5) / 4 = -2.875.
            window[size_t(j)] = lanczos3((lo + j - center + 0.5) / filterScale);
            sum += window[size_t(j)];
        }
        // Near the far end the window is moved back to stay inside the input, and its weights move
        // up by as much. Output 999 of the same example has lo 3986 and 14 samples; first becomes
        // 3975, so 11 zero weights come before them. first never decreases from one output to the
        // next, which the ring in LanczosRowResizer depends on.
        const int first = std::min(lo, inSize - axis.taps);
        axis.first[size_t(i)] = first;
        float* out = axis.weights.data() + size_t(i) * size_t(axis.taps) + size_t(lo - first);
        // Nothing to normalise by, so the window's first sample is taken whole.
        if (sum == 0.0) {
            out[0] = 1.0f;
            continue;
        }
        // Dividing by the sum keeps a flat area at its exact level, also at the edges, where part
        // of the filter falls outside the picture and is left out.
        for (int j = 0; j < count; ++j)
            out[j] = float(window[size_t(j)] / sum);
    }
    return axis;
}

// The kernels. Every version of one kernel does the same float operations in the same
// order (no fused multiply-add), so all give identical bytes. Rounding is "add 0.5, clamp
// to 0..255, truncate".

std::uint8_t toByte(float value)
{
    // The filter's negative lobes can carry a sum below 0 or above 255. Clamping has to come
    // before the conversion, as a float that does not fit the integer type has no defined result.
    return std::uint8_t(int(std::min(std::max(value, 0.0f), 255.0f)));
}

// out[i] = sum over k of weights[k] * rows[k][i], for i < n.
void blendColumnsScalar(const std::uint8_t* const* rows, const float* weights, int taps, float* out, size_t from, size_t n)
{
    // Starting at `from` lets the vector versions leave their last few bytes to this loop. The
    // sums stay unrounded and unclamped, so the pass along the row works from full precision.
    for (size_t i = from; i < n; ++i) {
        float acc = 0.0f;
        for (int k = 0; k < taps; ++k)
            acc += weights[k] * float(rows[k][i]);
        out[i] = acc;
    }
}

// Four-channel pixels: out pixel x = rounded sum over k of weights[x][k] * in pixel first[x] + k.
void blendRowsFourScalar(const float* in, const AxisWeights& axis, std::uint8_t* out, int from, int outWidth)
{
    for (int x = from; x < outWidth; ++x) {
        const float* weights = axis.weights.data() + size_t(x) * size_t(axis.taps);
        const float* pixel = in + size_t(axis.first[size_t(x)]) * 4;
        for (int c = 0; c < 4; ++c) {
            // Starting at 0.5 puts the rounding into the sum: 199.7 becomes 200.2 and truncates to
            // 200. The vector kernels start from the same value, as adding it last could change
            // the float result.
            float acc = 0.5f;
            for (int k = 0; k < axis.taps; ++k)
                acc += weights[k] * pixel[size_t(k) * 4 + size_t(c)];
            out[size_t(x) * 4 + size_t(c)] = toByte(acc);
        }
    }
}

void blendRowsOne(const float* in, const AxisWeights& axis, std::uint8_t* out, int outWidth)
{
    for (int x = 0; x < outWidth; ++x) {
        const float* weights = axis.weights.data() + size_t(x) * size_t(axis.taps);
        const float* sample = in + axis.first[size_t(x)];
        float acc = 0.5f;
        for (int k = 0; k < axis.taps; ++k)
            acc += weights[k] * sample[k];
        out[x] = toByte(acc);
    }
}

void roundRow(const float* in, std::uint8_t* out, size_t n)
{
    for (size_t i = 0; i < n; ++i)
        out[i] = toByte(in[i] + 0.5f);
}

#ifdef QUILLORY_X86_KERNELS

// SSE2, part of every x86-64 processor: 16 bytes per step.
void blendColumnsSse2(const std::uint8_t* const* rows, const float* weights, int taps, float* out, size_t n)
{
    const __m128i zero = _mm_setzero_si128();
    size_t i = 0;
    // Sixteen columns are summed over all taps in registers before anything is stored.
    // Interleaving with zero widens the bytes to 16 and then 32 bits in order, so a0 to a3 hold
    // columns 0-3, 4-7, 8-11 and 12-15.
    for (; i + 16 <= n; i += 16) {
        __m128 a0 = _mm_setzero_ps(), a1 = a0, a2 = a0, a3 = a0;
        for (int k = 0; k < taps; ++k) {
            const __m128 w = _mm_set1_ps(weights[k]);
            const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(rows[k] + i));
            const __m128i lo16 = _mm_unpacklo_epi8(bytes, zero);
            const __m128i hi16 = _mm_unpackhi_epi8(bytes, zero);
            a0 = _mm_add_ps(a0, _mm_mul_ps(w, _mm_cvtepi32_ps(_mm_unpacklo_epi16(lo16, zero))));
            a1 = _mm_add_ps(a1, _mm_mul_ps(w, _mm_cvtepi32_ps(_mm_unpackhi_epi16(lo16, zero))));
            a2 = _mm_add_ps(a2, _mm_mul_ps(w, _mm_cvtepi32_ps(_mm_unpacklo_epi16(hi16, zero))));
            a3 = _mm_add_ps(a3, _mm_mul_ps(w, _mm_cvtepi32_ps(_mm_unpackhi_epi16(hi16, zero))));
        }
        _mm_storeu_ps(out + i, a0);
        _mm_storeu_ps(out + i + 4, a1);
        _mm_storeu_ps(out + i + 8, a2);
        _mm_storeu_ps(out + i + 12, a3);
    }
    blendColumnsScalar(rows, weights, taps, out, i, n);
}

inline __m128i clampedInts(__m128 v)
{
    // Clamped first and then truncated, like toByte, so the saturating packs that follow leave the
    // values as they are.
    return _mm_cvttps_epi32(_mm_min_ps(_mm_max_ps(v, _mm_setzero_ps()), _mm_set1_ps(255.0f)));
}

void blendRowsFourSse2(const float* in, const AxisWeights& axis, std::uint8_t* out, int outWidth)
{
    // One register holds the four channels of one pixel, so each tap is a single multiply and add.
    const int taps = axis.taps;
    for (int x = 0; x < outWidth; ++x) {
        const float* weights = axis.weights.data() + size_t(x) * size_t(taps);
        const float* pixel = in + size_t(axis.first[size_t(x)]) * 4;
        __m128 acc = _mm_set1_ps(0.5f);
        for (int k = 0; k < taps; ++k)
            acc = _mm_add_ps(acc, _mm_mul_ps(_mm_set1_ps(weights[k]), _mm_loadu_ps(pixel + size_t(k) * 4)));
        const __m128i words = _mm_packs_epi32(clampedInts(acc), _mm_setzero_si128());
        const int bytes = _mm_cvtsi128_si32(_mm_packus_epi16(words, words));
        std::memcpy(out + size_t(x) * 4, &bytes, 4);
    }
}

// The target attribute compiles this function for AVX2 while the rest of the file stays at the
// baseline. Such functions may run only after kernels() has found AVX2 on the processor.
__attribute__((target("avx2"))) inline __m256 widenAvx2(const std::uint8_t* at)
{
    return _mm256_cvtepi32_ps(_mm256_cvtepu8_epi32(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(at))));
}

// AVX2: 32 bytes per step.
__attribute__((target("avx2"))) void blendColumnsAvx2(const std::uint8_t* const* rows, const float* weights, int taps, float* out,
                                                      size_t n)
{
    size_t i = 0;
    for (; i + 32 <= n; i += 32) {
        __m256 a0 = _mm256_setzero_ps(), a1 = a0, a2 = a0, a3 = a0;
        for (int k = 0; k < taps; ++k) {
            const __m256 w = _mm256_set1_ps(weights[k]);
            const std::uint8_t* p = rows[k] + i;
            a0 = _mm256_add_ps(a0, _mm256_mul_ps(w, widenAvx2(p)));
            a1 = _mm256_add_ps(a1, _mm256_mul_ps(w, widenAvx2(p + 8)));
            a2 = _mm256_add_ps(a2, _mm256_mul_ps(w, widenAvx2(p + 16)));
            a3 = _mm256_add_ps(a3, _mm256_mul_ps(w, widenAvx2(p + 24)));
        }
        _mm256_storeu_ps(out + i, a0);
        _mm256_storeu_ps(out + i + 8, a1);
        _mm256_storeu_ps(out + i + 16, a2);
        _mm256_storeu_ps(out + i + 24, a3);
    }
    blendColumnsScalar(rows, weights, taps, out, i, n);
}

__attribute__((target("avx2"))) inline __m128i packedPixelsAvx2(__m256 acc)
{
    // The 256-bit pack works within each half and would separate the pixels, so the halves are
    // packed as 128-bit registers. The low pixel ends up in bytes 0-3 and the high one in bytes
    // 4-7, the eight bytes the callers store.
    const __m256i ints = _mm256_cvttps_epi32(_mm256_min_ps(_mm256_max_ps(acc, _mm256_setzero_ps()), _mm256_set1_ps(255.0f)));
    const __m128i words = _mm_packs_epi32(_mm256_castsi256_si128(ints), _mm256_extracti128_si256(ints, 1));
    return _mm_packus_epi16(words, words);
}

// Two output pixels per register, one in each half; two registers a step, whose sums do not
// wait on each other.
__attribute__((target("avx2"))) void blendRowsFourAvx2(const float* in, const AxisWeights& axis, std::uint8_t* out, int outWidth)
{
    const int taps = axis.taps;
    int x = 0;
    for (; x + 4 <= outWidth; x += 4) {
        const float* weights = axis.weights.data() + size_t(x) * size_t(taps);
        const float* pixel[4];
        for (int i = 0; i < 4; ++i)
            pixel[i] = in + size_t(axis.first[size_t(x) + size_t(i)]) * 4;
        __m256 accA = _mm256_set1_ps(0.5f);
        __m256 accB = accA;
        for (int k = 0; k < taps; ++k) {
            // The first argument fills the high half, here and in the pixel loads, so pixel x is
            // low and x + 1 high. Each output pixel owns `taps` weights in a row, hence the steps
            // of taps, 2 * taps and 3 * taps.
            const __m256 wA = _mm256_set_m128(_mm_broadcast_ss(weights + taps + k), _mm_broadcast_ss(weights + k));
            const __m256 wB = _mm256_set_m128(_mm_broadcast_ss(weights + 3 * taps + k), _mm_broadcast_ss(weights + 2 * taps + k));
            const __m256 pA = _mm256_loadu2_m128(pixel[1] + size_t(k) * 4, pixel[0] + size_t(k) * 4);
            const __m256 pB = _mm256_loadu2_m128(pixel[3] + size_t(k) * 4, pixel[2] + size_t(k) * 4);
            accA = _mm256_add_ps(accA, _mm256_mul_ps(wA, pA));
            accB = _mm256_add_ps(accB, _mm256_mul_ps(wB, pB));
        }
        _mm_storel_epi64(reinterpret_cast<__m128i*>(out + size_t(x) * 4), packedPixelsAvx2(accA));
        _mm_storel_epi64(reinterpret_cast<__m128i*>(out + size_t(x + 2) * 4), packedPixelsAvx2(accB));
    }
    // A width of 7 takes one step of four pixels, one of two here, and leaves the last to the
    // scalar loop.
    for (; x + 2 <= outWidth; x += 2) {
        const float* weightsA = axis.weights.data() + size_t(x) * size_t(taps);
        const float* weightsB = weightsA + taps;
        const float* pixelA = in + size_t(axis.first[size_t(x)]) * 4;
        const float* pixelB = in + size_t(axis.first[size_t(x) + 1]) * 4;
        __m256 acc = _mm256_set1_ps(0.5f);
        for (int k = 0; k < taps; ++k) {
            const __m256 w = _mm256_set_m128(_mm_broadcast_ss(weightsB + k), _mm_broadcast_ss(weightsA + k));
            const __m256 p = _mm256_loadu2_m128(pixelB + size_t(k) * 4, pixelA + size_t(k) * 4);
            acc = _mm256_add_ps(acc, _mm256_mul_ps(w, p));
        }
        _mm_storel_epi64(reinterpret_cast<__m128i*>(out + size_t(x) * 4), packedPixelsAvx2(acc));
    }
    blendRowsFourScalar(in, axis, out, x, outWidth);
}

// The two kernels of one instruction set, chosen together.
struct Kernels {
    void (*blendColumns)(const std::uint8_t* const*, const float*, int, float*, size_t);
    void (*blendRowsFour)(const float*, const AxisWeights&, std::uint8_t*, int);
};

const Kernels& kernels()
{
    // Chosen on first use and kept; the language makes this initialisation run once even when
    // several threads arrive together.
    static const Kernels chosen = [] {
        __builtin_cpu_init();
        if (__builtin_cpu_supports("avx2"))
            return Kernels{blendColumnsAvx2, blendRowsFourAvx2};
        return Kernels{blendColumnsSse2, blendRowsFourSse2};
    }();
    return chosen;
}

void blendColumns(const std::uint8_t* const* rows, const float* weights, int taps, float* out, size_t n)
{
    kernels().blendColumns(rows, weights, taps, out, n);
}

void blendRowsFour(const float* in, const AxisWeights& axis, std::uint8_t* out, int outWidth)
{
    kernels().blendRowsFour(in, axis, out, outWidth);
}

#else

void blendColumns(const std::uint8_t* const* rows, const float* weights, int taps, float* out, size_t n)
{
    blendColumnsScalar(rows, weights, taps, out, 0, n);
}

void blendRowsFour(const float* in, const AxisWeights& axis, std::uint8_t* out, int outWidth)
{
    blendRowsFourScalar(in, axis, out, 0, outWidth);
}

#endif

// Straight alpha in, premultiplied out, rounded to the nearest.
void premultiplyRow(const std::uint8_t* in, std::uint8_t* out, int width)
{
    // Blending needs premultiplied colour, or the hidden colour of transparent pixels would bleed
    // into their neighbours. A value of 200 at alpha 128 becomes (25600 + 127) / 255 = 100.
    for (int x = 0; x < width; ++x, in += 4, out += 4) {
        const unsigned a = in[3];
        out[0] = std::uint8_t((in[0] * a + 127) / 255);
        out[1] = std::uint8_t((in[1] * a + 127) / 255);
        out[2] = std::uint8_t((in[2] * a + 127) / 255);
        out[3] = std::uint8_t(a);
    }
}

// Ringing can push a premultiplied colour above its alpha; keep the pixels valid, and
// answer straight alpha when asked.
void finishAlphaRow(std::uint8_t* row, int width, bool straight)
{
    for (int x = 0; x < width; ++x, row += 4) {
        const unsigned a = row[3];
        for (int c = 0; c < 3; ++c) {
            // The limit to alpha also keeps the division within a byte: a value equal to its alpha
            // gives exactly 255. Alpha 0 has no colour to recover and gives 0. A value of 100 at
            // alpha 128 gives (25500 + 64) / 128 = 199, so the round trip from 200 can lose a
            // step.
            const unsigned value = std::min<unsigned>(row[c], a);
            row[c] = std::uint8_t(!straight ? value : a == 0 ? 0 : (value * 255 + a / 2) / a);
        }
    }
}

} // namespace

// Scales the longer side down to maxSide and the other in proportion; a picture that already fits
// is returned as it is, never enlarged. 6000 x 4000 within 1500 gives 1500 x 1000. Sides stay at
// least 1: 4000 x 3 within 100 would round to 100 x 0 and gives 100 x 1.
QSize fitWithin(QSize size, quint32 maxSide)
{
    const qint64 longest = std::max<qint64>({qint64(size.width()), qint64(size.height()), 1});
    if (quint64(longest) <= maxSide)
        return size;
    const double factor = double(maxSide) / double(longest);
    const auto side = [factor](int length) { return int(std::max(1.0, std::round(double(length) * factor))); };
    return QSize(side(size.width()), side(size.height()));
}

struct LanczosRowResizer::State {
    State(QSize from, QSize to, PixelLayout layout, RowSink& next)
        : next(next)
        , inWidth(from.width())
        , outWidth(to.width())
        , outHeight(to.height())
        , channels(bytesPerPixel(layout))
        , alpha(hasAlpha(layout))
        , straightAlpha(layout == PixelLayout::Rgba)
        , passThrough(from == to)
    {
        // Nothing is allocated for an unchanged size, and columns.taps stays 0, so takeRow has to
        // test passThrough before it divides by taps.
        if (passThrough)
            return;
        columns = axisWeights(from.height(), to.height());
        rows = axisWeights(from.width(), to.width());
        rowBytes = size_t(inWidth) * size_t(channels);
        ring.resize(rowBytes * size_t(columns.taps));
        window.resize(size_t(columns.taps));
        blended.resize(rowBytes);
        out.resize(size_t(outWidth) * size_t(channels));
    }

    // Output row y from the source rows in the ring.
    void emit(int y)
    {
        const int first = columns.first[size_t(y)];
        // Puts the ring's rows back in picture order, so that weight k meets source row first + k.
        // With 25 taps and first 30, rows 30 to 49 lie in slots 5 to 24 and rows 50 to 54 in slots
        // 0 to 4.
        for (int k = 0; k < columns.taps; ++k)
            window[size_t(k)] = ring.data() + size_t((first + k) % columns.taps) * rowBytes;
        blendColumns(window.data(), columns.weights.data() + size_t(y) * size_t(columns.taps), columns.taps, blended.data(),
                     rowBytes);
        // With an unchanged width only the rounding is left. The kernels along the row handle four
        // interleaved channels or a single one.
        if (rows.identity)
            roundRow(blended.data(), out.data(), out.size());
        else if (channels == 4)
            blendRowsFour(blended.data(), rows, out.data(), outWidth);
        else
            blendRowsOne(blended.data(), rows, out.data(), outWidth);
        // Runs after both passes, since either can push a colour above its alpha.
        if (alpha)
            finishAlphaRow(out.data(), outWidth, straightAlpha);
        // The next emit overwrites this buffer, so the pointer holds good only during the call.
        next.takeRow(out.data());
    }

    // Held by reference: the sink must outlive the resizer.
    RowSink& next;
    int inWidth;
    int outWidth;
    int outHeight;
    int channels;
    bool alpha;
    bool straightAlpha;
    bool passThrough;
    AxisWeights columns; // down the columns: source rows into output rows
    AxisWeights rows;    // along a row: source pixels into output pixels
    size_t rowBytes = 0;
    std::vector<std::uint8_t> ring; // the last columns.taps source rows, row r at r % taps
    std::vector<const std::uint8_t*> window;
    // One row at the source width, blended down but not yet along.
    std::vector<float> blended;
    std::vector<std::uint8_t> out;
    int received = 0;
    int emitted = 0;
};

// Takes its tap counts from axisTaps, as the weights do, so the estimate follows the real
// allocations. The output row is counted at 4 bytes a pixel whatever the layout, and the 64-bit
// products cannot overflow as int would for large pictures.
quint64 LanczosRowResizer::memoryNeeded(QSize from, QSize to, PixelLayout layout)
{
    if (from == to || from.isEmpty() || to.isEmpty())
        return 0;
    const quint64 rowBytes = quint64(from.width()) * quint64(bytesPerPixel(layout));
    const quint64 down = quint64(axisTaps(from.height(), to.height()));
    const quint64 along = quint64(axisTaps(from.width(), to.width()));
    // The ring of source rows, the blended row in floats, the output row, and the weights
    // and first samples of both axes.
    return rowBytes * down + rowBytes * sizeof(float) + quint64(to.width()) * 4
           + (quint64(to.height()) * down + quint64(to.width()) * along) * sizeof(float)
           + (quint64(to.height()) + quint64(to.width())) * sizeof(int);
}

LanczosRowResizer::LanczosRowResizer(QSize from, QSize to, PixelLayout layout, RowSink& next)
    : state_(std::make_unique<State>(from, to, layout, next))
{
}

LanczosRowResizer::~LanczosRowResizer() = default;

void LanczosRowResizer::takeRow(const std::uint8_t* row)
{
    State& s = *state_;
    if (s.passThrough) {
        s.next.takeRow(row);
        return;
    }
    // Overwrites the oldest row in the ring, which no window still to come needs.
    std::uint8_t* slot = s.ring.data() + size_t(s.received % s.columns.taps) * s.rowBytes;
    if (s.straightAlpha)
        premultiplyRow(row, slot, s.inWidth);
    else
        std::memcpy(slot, row, s.rowBytes);
    // Counted before the test below, so that the row just stored can complete a window. One row
    // may release several outputs or none: for 4000 rows to 1000, the first 24 give nothing, the
    // 25th gives outputs 0 to 2, whose windows all start at row 0, and output 3 starts at row 2
    // and waits for the 27th.
    ++s.received;
    // Windows only move forward, and a window's rows are the last `taps` received when it
    // is emitted, so the ring always holds them.
    while (s.emitted < s.outHeight && s.columns.first[size_t(s.emitted)] + s.columns.taps <= s.received)
        s.emit(s.emitted++);
}

} // namespace quillory::imaging
