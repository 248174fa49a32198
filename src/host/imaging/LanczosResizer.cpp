#include "LanczosResizer.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <new>
#include <numbers>
#include <vector>

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#define QUILLORY_X86_KERNELS 1
#include <immintrin.h>
#endif

namespace quillory::imaging {

namespace {

constexpr double Lobes = 3.0;

double sinc(double x)
{
    if (x == 0.0)
        return 1.0;
    x *= std::numbers::pi;
    return std::sin(x) / x;
}

double lanczos3(double x)
{
    return (x > -Lobes && x < Lobes) ? sinc(x) * sinc(x / Lobes) : 0.0;
}

// Weights of one axis: output sample i blends input samples first[i] .. first[i] + taps - 1
// with weights[i * taps ...]; windows are padded with zero weights to a common length and
// shifted to stay inside the input, so every sample runs the same loop.
struct AxisWeights {
    int taps = 0;
    std::vector<int> first;
    std::vector<float> weights;
};

AxisWeights axisWeights(int inSize, int outSize)
{
    const double scale = double(inSize) / double(outSize);
    const double filterScale = std::max(scale, 1.0);
    const double support = Lobes * filterScale;

    AxisWeights axis;
    axis.taps = std::min(int(std::ceil(support)) * 2 + 1, inSize);
    axis.first.resize(size_t(outSize));
    axis.weights.assign(size_t(outSize) * size_t(axis.taps), 0.0f);
    std::vector<double> window;
    for (int i = 0; i < outSize; ++i) {
        const double center = (i + 0.5) * scale;
        const int lo = std::max(0, int(center - support + 0.5));
        const int hi = std::min(inSize, int(center + support + 0.5));
        const int count = std::min(std::max(hi - lo, 1), axis.taps);
        window.assign(size_t(count), 0.0);
        double sum = 0.0;
        for (int j = 0; j < count; ++j) {
            window[size_t(j)] = lanczos3((lo + j - center + 0.5) / filterScale);
            sum += window[size_t(j)];
        }
        const int first = std::min(lo, inSize - axis.taps);
        axis.first[size_t(i)] = first;
        float* out = axis.weights.data() + size_t(i) * size_t(axis.taps) + size_t(lo - first);
        if (sum == 0.0) {
            out[0] = 1.0f;
            continue;
        }
        for (int j = 0; j < count; ++j)
            out[j] = float(window[size_t(j)] / sum);
    }
    return axis;
}

// out[j] = clamp(round(sum over k of weights[k] * rows[k][j])) for j < n, as
// "add 0.5, clamp to 0..255, truncate". Every version below does the same float
// operations in the same order (no fused multiply-add), so they give identical bytes.
void blendRowsScalar(const std::uint8_t* const* rows, const float* weights, int taps, std::uint8_t* out, size_t from,
                     size_t n)
{
    for (size_t i = from; i < n; ++i) {
        float acc = 0.5f;
        for (int k = 0; k < taps; ++k)
            acc += weights[k] * float(rows[k][i]);
        out[i] = std::uint8_t(int(std::min(std::max(acc, 0.0f), 255.0f)));
    }
}

#ifdef QUILLORY_X86_KERNELS

// SSE2, part of every x86-64 processor: 16 bytes per step.
void blendRowsSse2(const std::uint8_t* const* rows, const float* weights, int taps, std::uint8_t* out, size_t n)
{
    const __m128i zero = _mm_setzero_si128();
    const __m128 bias = _mm_set1_ps(0.5f);
    const __m128 low = _mm_setzero_ps();
    const __m128 high = _mm_set1_ps(255.0f);
    size_t i = 0;
    for (; i + 16 <= n; i += 16) {
        __m128 a0 = bias, a1 = bias, a2 = bias, a3 = bias;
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
        const auto toInt = [&](__m128 v) { return _mm_cvttps_epi32(_mm_min_ps(_mm_max_ps(v, low), high)); };
        const __m128i lo = _mm_packs_epi32(toInt(a0), toInt(a1));
        const __m128i hi = _mm_packs_epi32(toInt(a2), toInt(a3));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), _mm_packus_epi16(lo, hi));
    }
    blendRowsScalar(rows, weights, taps, out, i, n);
}

__attribute__((target("avx2"))) inline __m256 widenAvx2(const std::uint8_t* at)
{
    return _mm256_cvtepi32_ps(_mm256_cvtepu8_epi32(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(at))));
}

__attribute__((target("avx2"))) inline __m256i toIntAvx2(__m256 v)
{
    return _mm256_cvttps_epi32(_mm256_min_ps(_mm256_max_ps(v, _mm256_setzero_ps()), _mm256_set1_ps(255.0f)));
}

// AVX2: 32 bytes per step.
__attribute__((target("avx2"))) void blendRowsAvx2(const std::uint8_t* const* rows, const float* weights, int taps,
                                                   std::uint8_t* out, size_t n)
{
    const __m256 bias = _mm256_set1_ps(0.5f);
    size_t i = 0;
    for (; i + 32 <= n; i += 32) {
        __m256 a0 = bias, a1 = bias, a2 = bias, a3 = bias;
        for (int k = 0; k < taps; ++k) {
            const __m256 w = _mm256_set1_ps(weights[k]);
            const std::uint8_t* p = rows[k] + i;
            a0 = _mm256_add_ps(a0, _mm256_mul_ps(w, widenAvx2(p)));
            a1 = _mm256_add_ps(a1, _mm256_mul_ps(w, widenAvx2(p + 8)));
            a2 = _mm256_add_ps(a2, _mm256_mul_ps(w, widenAvx2(p + 16)));
            a3 = _mm256_add_ps(a3, _mm256_mul_ps(w, widenAvx2(p + 24)));
        }
        // Packing works within 128-bit lanes; the permute restores the order.
        const __m256i words = _mm256_packs_epi32(toIntAvx2(a0), toIntAvx2(a1));
        const __m256i words2 = _mm256_packs_epi32(toIntAvx2(a2), toIntAvx2(a3));
        const __m256i bytes = _mm256_packus_epi16(words, words2);
        const __m256i ordered = _mm256_permutevar8x32_epi32(bytes, _mm256_setr_epi32(0, 4, 1, 5, 2, 6, 3, 7));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + i), ordered);
    }
    blendRowsScalar(rows, weights, taps, out, i, n);
}

using BlendRows = void (*)(const std::uint8_t* const*, const float*, int, std::uint8_t*, size_t);

BlendRows chooseBlendRows()
{
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2") ? blendRowsAvx2 : blendRowsSse2;
}

void blendRows(const std::uint8_t* const* rows, const float* weights, int taps, std::uint8_t* out, size_t n)
{
    static const BlendRows chosen = chooseBlendRows();
    chosen(rows, weights, taps, out, n);
}

#else

void blendRows(const std::uint8_t* const* rows, const float* weights, int taps, std::uint8_t* out, size_t n)
{
    blendRowsScalar(rows, weights, taps, out, 0, n);
}

#endif

// A tightly packed plane of `rows` rows of `rowBytes` bytes.
struct Plane {
    std::vector<std::uint8_t> bytes;
    size_t rowBytes = 0;
    int rows = 0;
    std::uint8_t* row(int y) { return bytes.data() + size_t(y) * rowBytes; }
    const std::uint8_t* row(int y) const { return bytes.data() + size_t(y) * rowBytes; }
};

struct RowSource {
    const std::uint8_t* base;
    size_t stride;
    const std::uint8_t* row(int y) const { return base + size_t(y) * stride; }
};

// Resamples along the columns: `outRows` rows of `rowBytes`, each a blend of source rows.
template <typename Dest>
void resampleRows(const RowSource& src, size_t rowBytes, const AxisWeights& axis, int outRows, Dest&& destRow)
{
    std::vector<const std::uint8_t*> rows(size_t(axis.taps));
    for (int y = 0; y < outRows; ++y) {
        const int first = axis.first[size_t(y)];
        for (int k = 0; k < axis.taps; ++k)
            rows[size_t(k)] = src.row(first + k);
        blendRows(rows.data(), axis.weights.data() + size_t(y) * size_t(axis.taps), axis.taps, destRow(y), rowBytes);
    }
}

// dst row x, pixel y = src row y, pixel x, for a src of `width` × `height` pixels.
template <int Bytes>
void transposeTemplate(const RowSource& src, int width, int height, std::uint8_t* dst, size_t dstStride)
{
    constexpr int Tile = 16;
    for (int y0 = 0; y0 < height; y0 += Tile) {
        const int y1 = std::min(y0 + Tile, height);
        for (int x0 = 0; x0 < width; x0 += Tile) {
            const int x1 = std::min(x0 + Tile, width);
            for (int x = x0; x < x1; ++x) {
                std::uint8_t* d = dst + size_t(x) * dstStride + size_t(y0) * Bytes;
                const std::uint8_t* s = src.row(y0) + size_t(x) * Bytes;
                for (int y = y0; y < y1; ++y, s += src.stride, d += Bytes)
                    std::memcpy(d, s, Bytes);
            }
        }
    }
}

void transpose(int bytesPerPixel, const RowSource& src, int width, int height, std::uint8_t* dst, size_t dstStride)
{
    switch (bytesPerPixel) {
    case 1: transposeTemplate<1>(src, width, height, dst, dstStride); break;
    case 3: transposeTemplate<3>(src, width, height, dst, dstStride); break;
    default: transposeTemplate<4>(src, width, height, dst, dstStride); break;
    }
}

// Resamples pixels of `bpp` bytes from src (inW × inH) into dst (outW × outH).
void resamplePixels(const RowSource& src, int inW, int inH, int bpp, QImage& dst)
{
    const int outW = dst.width(), outH = dst.height();
    const size_t dstStride = size_t(dst.bytesPerLine());
    std::uint8_t* dstBits = dst.bits();
    auto dstRow = [&](int y) { return dstBits + size_t(y) * dstStride; };

    // Columns first, straight from the source rows.
    Plane columnsDone;
    RowSource afterColumns = src;
    if (outH != inH) {
        if (outW == inW) {
            resampleRows(src, size_t(inW) * bpp, axisWeights(inH, outH), outH, dstRow);
            return;
        }
        columnsDone.rowBytes = size_t(inW) * bpp;
        columnsDone.rows = outH;
        columnsDone.bytes.resize(columnsDone.rowBytes * size_t(outH));
        resampleRows(src, columnsDone.rowBytes, axisWeights(inH, outH), outH,
                     [&](int y) { return columnsDone.row(y); });
        afterColumns = RowSource{columnsDone.bytes.data(), columnsDone.rowBytes};
    }

    // Then the rows, as columns of the transposed image.
    Plane turned;
    turned.rowBytes = size_t(outH) * bpp;
    turned.rows = inW;
    turned.bytes.resize(turned.rowBytes * size_t(inW));
    transpose(bpp, afterColumns, inW, outH, turned.bytes.data(), turned.rowBytes);
    columnsDone = Plane();

    Plane turnedDone;
    turnedDone.rowBytes = turned.rowBytes;
    turnedDone.rows = outW;
    turnedDone.bytes.resize(turnedDone.rowBytes * size_t(outW));
    resampleRows(RowSource{turned.bytes.data(), turned.rowBytes}, turned.rowBytes, axisWeights(inW, outW), outW,
                 [&](int x) { return turnedDone.row(x); });
    turned = Plane();

    transpose(bpp, RowSource{turnedDone.bytes.data(), turnedDone.rowBytes}, outH, outW, dstBits, dstStride);
}

// Ringing can push a premultiplied colour above its alpha; keep the pixels valid.
void clampToAlpha(QImage& image)
{
    for (int y = 0; y < image.height(); ++y) {
        std::uint8_t* p = image.scanLine(y);
        for (int x = 0; x < image.width(); ++x, p += 4) {
            const std::uint8_t a = p[3];
            p[0] = std::min(p[0], a);
            p[1] = std::min(p[1], a);
            p[2] = std::min(p[2], a);
        }
    }
}

} // namespace

QSize fitWithin(QSize size, quint32 maxSide)
{
    const qint64 longest = std::max<qint64>({qint64(size.width()), qint64(size.height()), 1});
    if (quint64(longest) <= maxSide)
        return size;
    const double factor = double(maxSide) / double(longest);
    const auto side = [factor](int length) { return int(std::max(1.0, std::round(double(length) * factor))); };
    return QSize(side(size.width()), side(size.height()));
}

QImage resizeLanczos3(const QImage& image, int width, int height)
{
    if (image.isNull() || width <= 0 || height <= 0)
        return QImage();
    if (image.width() == width && image.height() == height)
        return image;

    QImage source = image;
    QImage::Format resultFormat = image.format();
    switch (image.format()) {
    case QImage::Format_Grayscale8:
    case QImage::Format_RGB888:
    case QImage::Format_RGBA8888_Premultiplied:
        break;
    case QImage::Format_RGBA8888:
        source = image.convertToFormat(QImage::Format_RGBA8888_Premultiplied);
        break;
    default:
        source = image.convertToFormat(QImage::Format_RGBA8888_Premultiplied);
        resultFormat = QImage::Format_RGBA8888;
        break;
    }
    if (source.isNull())
        return QImage();

    try {
        QImage out(width, height, source.format());
        if (out.isNull())
            return QImage();
        const int bpp = source.depth() / 8;
        resamplePixels(RowSource{source.constBits(), size_t(source.bytesPerLine())}, source.width(), source.height(),
                       bpp, out);
        if (source.format() == QImage::Format_RGBA8888_Premultiplied) {
            clampToAlpha(out);
            if (resultFormat != QImage::Format_RGBA8888_Premultiplied)
                out = out.convertToFormat(resultFormat);
        }
        return out;
    } catch (const std::bad_alloc&) {
        return QImage();
    }
}

QImage resizeToFit(const QImage& image, quint32 maxSide)
{
    const QSize size = fitWithin(image.size(), maxSide);
    if (size == image.size())
        return image;
    return resizeLanczos3(image, size.width(), size.height());
}

} // namespace quillory::imaging
