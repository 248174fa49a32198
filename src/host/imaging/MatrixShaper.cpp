#include "imaging/MatrixShaper.h"

#include <lcms2.h>

#include <algorithm>
#include <cmath>

namespace quillory::imaging {

namespace {

struct Colorants {
    std::array<double, 9> matrix; // rows X, Y, Z; columns red, green, blue
    std::array<const cmsToneCurve*, 3> curves;
};

bool readColorants(cmsHPROFILE profile, Colorants& out)
{
    if (cmsGetColorSpace(profile) != cmsSigRgbData || !cmsIsMatrixShaper(profile))
        return false;
    const cmsTagSignature colorants[3] = {cmsSigRedColorantTag, cmsSigGreenColorantTag, cmsSigBlueColorantTag};
    const cmsTagSignature curves[3] = {cmsSigRedTRCTag, cmsSigGreenTRCTag, cmsSigBlueTRCTag};
    for (int c = 0; c < 3; ++c) {
        const auto* xyz = static_cast<const cmsCIEXYZ*>(cmsReadTag(profile, colorants[c]));
        out.curves[std::size_t(c)] = static_cast<const cmsToneCurve*>(cmsReadTag(profile, curves[c]));
        if (!xyz || !out.curves[std::size_t(c)])
            return false;
        out.matrix[std::size_t(c)] = xyz->X;
        out.matrix[std::size_t(3 + c)] = xyz->Y;
        out.matrix[std::size_t(6 + c)] = xyz->Z;
    }
    return true;
}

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
            double sum = 0;
            for (std::size_t k = 0; k < 3; ++k)
                sum += targetInverse[r * 3 + k] * source.matrix[k * 3 + c];
            made->matrix_[r * 3 + c] = float(sum);
        }
    for (std::size_t c = 0; c < 3; ++c) {
        for (int v = 0; v < 256; ++v)
            made->toLinear_[c][std::size_t(v)] = cmsEvalToneCurveFloat(source.curves[c], cmsFloat32Number(v / 255.0));
        cmsToneCurve* reverse = cmsReverseToneCurve(target.curves[c]);
        if (!reverse)
            return nullptr;
        made->fromLinear_[c].resize(kLinearSteps + 1);
        for (int i = 0; i <= kLinearSteps; ++i) {
            const double encoded = cmsEvalToneCurveFloat(reverse, cmsFloat32Number(double(i) / kLinearSteps));
            made->fromLinear_[c][std::size_t(i)] = std::uint8_t(std::clamp(std::lround(encoded * 255), 0L, 255L));
        }
        cmsFreeToneCurve(reverse);
    }
    return made;
}

void MatrixShaper::convert(const std::uint8_t* in, std::uint8_t* out, int pixels) const
{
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
