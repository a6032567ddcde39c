#include "spl/mfcc.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <numbers>

#include "checks.h"
#include "spl/fft.h"

namespace spl {

double MelScale::Mel(double hz) const {
    return a * std::log10(1.0 + hz / b);
}
double MelScale::Hz(double mel) const {
    return b * (std::pow(10.0, mel / a) - 1.0);
}

MfccPlan::MfccPlan(int fftOrder, int filters, double low, double high, double samplingRate,
                   MelScale scale, bool areaWeighted, bool orthonormal)
    : m_fftSize(1 << fftOrder), m_orthonormal(orthonormal) {
    std::vector<double> edges(static_cast<std::size_t>(filters) + 2);
    const double melLow = scale.Mel(low);
    const double melStep = (scale.Mel(high) - melLow) / (filters + 1);
    for (std::size_t i = 0; i < edges.size(); ++i) {
        edges[i] = scale.Hz(melLow + melStep * static_cast<double>(i));
    }
    const double binWidth = samplingRate / m_fftSize;
    const int bins = m_fftSize / 2 + 1;
    for (int m = 0; m < filters; ++m) {
        const double left = edges[m];
        const double centre = edges[m + 1];
        const double right = edges[m + 2];
        const double gain = areaWeighted ? 2.0 / (right - left) : 1.0;
        Filter filter;
        filter.firstBin = bins;
        for (int k = 0; k < bins; ++k) {
            const double f = k * binWidth;
            const double w = std::min((f - left) / (centre - left), (right - f) / (right - centre));
            if (w > 0.0) {
                if (filter.weights.empty()) {
                    filter.firstBin = k;
                }
                filter.weights.resize(static_cast<std::size_t>(k - filter.firstBin), 0.0);
                filter.weights.push_back(w * gain);
            }
        }
        m_weights.push_back(std::move(filter));
    }
}

void MfccPlan::Compute(const float* power, float* dst, int count, double floor,
                       double lifter) const {
    const int m = filters();
    std::vector<double> logs(static_cast<std::size_t>(m));
    for (int i = 0; i < m; ++i) {
        const Filter& filter = m_weights[i];
        double energy = 0.0;
        for (std::size_t k = 0; k < filter.weights.size(); ++k) {
            energy += filter.weights[k] * power[filter.firstBin + static_cast<int>(k)];
        }
        logs[i] = std::log(std::max(energy, floor));
    }
    for (int j = 0; j < count; ++j) {
        double c = 0.0;
        for (int i = 0; i < m; ++i) {
            c += logs[i] * std::cos(std::numbers::pi * j * (i + 0.5) / m);
        }
        if (m_orthonormal) {
            c *= std::sqrt((j == 0 ? 1.0 : 2.0) / m);
        }
        if (lifter > 0.0) {
            c *= 1.0 + lifter / 2.0 * std::sin(std::numbers::pi * j / lifter);
        }
        dst[j] = static_cast<float>(c);
    }
}

}  // namespace spl

namespace {

thread_local spl::MelScale t_melScale;

}  // namespace

void RLSetMelScale(float a, float b) {
    if (!(a > 0.0f && b > 0.0f)) {
        SPL_REFUSE(NSP_StsBadArg, "mel scale constants not positive");
        return;
    }
    t_melScale = spl::MelScale{a, b};
}

RLMFCCFilters* RLsMFCCInit(int fftOrder, int numFilters, float lowFreq, float highFreq,
                           float samplingRate, int areaWeighted, int orthonormal) {
    if (fftOrder < 1 || fftOrder > spl::kMaxFftOrder) {
        SPL_REFUSE(NSP_StsBadOrder, "order outside 1 .. 24");
        return nullptr;
    }
    if (numFilters < 1) {
        SPL_REFUSE(NSP_StsBadLen, "no filters");
        return nullptr;
    }
    if (!(lowFreq >= 0.0f && lowFreq < highFreq && highFreq <= samplingRate / 2)) {
        SPL_REFUSE(NSP_StsBadArg, "band outside 0 .. samplingRate / 2");
        return nullptr;
    }
    return new (std::nothrow) spl::MfccPlan(fftOrder, numFilters, lowFreq, highFreq, samplingRate,
                                            t_melScale, areaWeighted != 0, orthonormal != 0);
}

void RLsCepstralMFCC(const RLMFCCFilters* filters, const float* power, float* dst, int count,
                     float floor, float lifter) {
    if (filters == nullptr) {
        SPL_REFUSE(NSP_StsBadPtr, "missing filter bank");
        return;
    }
    if (count < 1 || count > filters->filters()) {
        SPL_REFUSE(NSP_StsBadLen, "coefficient count outside 1 .. filters");
        return;
    }
    if (!(floor > 0.0f)) {
        SPL_REFUSE(NSP_StsBadArg, "floor not positive");
        return;
    }
    if (!spl::AcceptBlock(__func__, count, {power, dst})) {
        return;
    }
    filters->Compute(power, dst, count, floor, lifter);
}

void RLsFreeMFCCFilters(RLMFCCFilters* filters) {
    delete filters;
}
