#include "morvik_engine.h"

#include <algorithm>
#include <cmath>

#include "spl/vector.h"
#include "spl/windows.h"

namespace {

constexpr float kTwoPi = 6.2831855f;
// Two pi with a margin: a jump between neighbouring bins' phases above it is a wrap.
constexpr float kPhaseWrap = 5.5f;

float PhaseOf(const SCplx& value) {
    return std::atan2(value.im, value.re);
}

// The order of a power of two from 4 up; 0 for any other size.
int OrderOf(int size) {
    for (int order = 2; order <= spl::kMaxFftOrder; ++order) {
        if (size == (1 << order)) {
            return order;
        }
    }
    return 0;
}

// The hop in samples of a hop in milliseconds, rounded: 512 samples at 44100 Hz are 11.609977 ms
// as a float, which gives back 511.99997 samples; truncating would lose one sample per hop.
double HopSamplesOf(float hopMs, int fs) {
    return std::round(static_cast<double>(hopMs) * 0.001 * fs);
}

}  // namespace

void CMorvikEngine::Reset() {
    m_frameCount = 0;
    m_position = 0.0f;
    m_ringPosition = 0;
    m_writing = false;
    m_reading = false;
}

bool CMorvikEngine::InitAnalysis(int fs, float hopMs, int fftSize, int numPartials) {
    Reset();
    m_fs = fs;
    m_hopMs = hopMs;
    m_fftSize = fftSize;
    m_numPartials = numPartials;
    return SetUp();
}

bool CMorvikEngine::SetUp() {
    m_plan.reset();
    m_order = OrderOf(m_fftSize);
    if (m_fs <= 0 || m_order == 0 || m_numPartials <= 0 || !std::isfinite(m_hopMs)) {
        return false;
    }
    const double hop = HopSamplesOf(m_hopMs, m_fs);
    if (hop < 1.0 || hop > m_fftSize) {
        return false;
    }
    m_hopSamples = static_cast<int>(hop);
    m_bins = m_fftSize / 2 + 1;
    const auto size = static_cast<std::size_t>(m_fftSize);
    const auto bins = static_cast<std::size_t>(m_bins);
    const auto partials = static_cast<std::size_t>(m_numPartials);
    m_plan = std::make_unique<NSPsRealFftPlan>(m_order);
    if (!m_plan->valid() || !m_autoCorrelation.Init(m_fftSize)) {
        m_plan.reset();
        return false;
    }
    m_params = CMorvikParams{};
    m_params.samplingRate = m_fs;
    m_analysisSpectrum.assign(bins, SCplx{0.0f, 0.0f});
    m_synthesisSpectrum.assign(bins, SCplx{0.0f, 0.0f});
    m_windowTransform.assign(bins, SCplx{0.0f, 0.0f});
    m_window.assign(size, 0.0f);
    nspsbSet(1.0f, m_window.data(), m_fftSize);
    nspsWinBlackmanStd(m_window.data(), m_fftSize);
    nspsRealFftNip(m_window.data(), m_windowTransform.data(), *m_plan, NSP_Forw);
    m_windowSum = m_windowTransform[0].re;
    m_normaliser = m_windowSum / static_cast<float>(m_hopSamples);
    m_correlation.assign(size, 0.0f);
    m_magnitude.assign(bins, 0.0f);
    m_level.assign(bins, 0.0f);
    for (auto* partial : {&m_frequency, &m_amplitude, &m_phase, &m_shiftedFrequency,
                          &m_resampledAmplitude, &m_previousFrequency, &m_previousPhase}) {
        partial->assign(partials, 0.0f);
    }
    for (auto* samples : {&m_history, &m_frame, &m_synthesisFrame, &m_ring}) {
        samples->assign(size, 0.0f);
    }
    return true;
}

int CMorvikEngine::OpenOutputFile(const std::string& path) {
    m_writing = true;
    if (!m_writer.Open(path, static_cast<std::uint32_t>(std::max(m_numPartials, 0)), m_hopMs)) {
        m_writing = false;
        return -1;
    }
    return 0;
}

int CMorvikEngine::OpenInputFile(const std::string& path, int fs) {
    m_reading = true;
    CMvk2Tracks tracks;
    if (!ReadMvk2File(path, &tracks)) {
        m_reading = false;
        return -1;
    }
    return OpenTracks(std::move(tracks), fs);
}

int CMorvikEngine::OpenTracks(CMvk2Tracks tracks, int fs) {
    m_reading = false;
    const float hopMs = tracks.header.hopMs;
    if (fs <= 0 || !std::isfinite(hopMs)) {
        return -1;
    }
    const double hop = HopSamplesOf(hopMs, fs);
    // Three hops must fit a transform of at most 2^20 points (a hop of 7.9 s at 44100 Hz; an
    // analysis hop is one sound buffer): a damaged header must not make the player ask for
    // gigabytes.
    if (hop < 1.0 || 3.0 * hop > static_cast<double>(1 << kMaxPlaybackFftOrder)) {
        return -1;
    }
    int size = 2;
    while (size < 3 * static_cast<int>(hop)) {
        size *= 2;
    }
    m_fs = fs;
    m_hopMs = hopMs;
    m_fftSize = std::max(size, 4);
    m_numPartials = static_cast<int>(tracks.header.numPartials);
    if (!SetUp()) {
        return -1;
    }
    m_tracks = std::move(tracks);
    m_frameCount = static_cast<int>(m_tracks.header.frameCount);
    m_position = 0.0f;
    m_reading = true;
    return 0;
}

void CMorvikEngine::SwapHalves(float* samples, int size) {
    const int half = size / 2;
    for (int i = 0; i < half; ++i) {
        std::swap(samples[i], samples[half + i]);
    }
}

float CMorvikEngine::EstimatePitch(const float* frame) {
    const int size = m_fftSize;
    m_autoCorrelation.Compute(frame, m_correlation.data());
    const float* r = m_correlation.data();
    int bestLag = size;
    float bestValue = 0.0f;
    for (int k = 1; k <= size - 2; ++k) {
        if (r[k] > r[k - 1] && r[k] > r[k + 1] && r[k] > bestValue) {
            bestLag = k;
            bestValue = r[k];
        }
    }
    const float f0 = static_cast<float>(m_fs) / static_cast<float>(bestLag);
    return f0 <= kLowestPitch || f0 >= kHighestPitch ? kUnvoiced : f0;
}

void CMorvikEngine::FindPartials(const SCplx* X, float f0) {
    const int bins = m_bins;
    for (int k = 0; k < bins; ++k) {
        m_magnitude[k] = std::sqrt(X[k].re * X[k].re + X[k].im * X[k].im);
        m_level[k] = 20.0f * std::log10(m_magnitude[k]);
    }
    const int n = m_numPartials;
    if (f0 == kUnvoiced) {
        std::fill(m_frequency.begin(), m_frequency.end(), kUnvoiced);
        std::fill(m_amplitude.begin(), m_amplitude.end(), 0.0f);
        std::fill(m_phase.begin(), m_phase.end(), 0.0f);
        return;
    }
    const int size = 2 * (bins - 1);
    const double binsPerHarmonic = static_cast<double>(size) * f0 / m_fs;
    const float* level = m_level.data();
    for (int j = 1; j <= n; ++j) {
        float& frequency = m_frequency[j - 1];
        float& amplitude = m_amplitude[j - 1];
        float& phase = m_phase[j - 1];
        frequency = static_cast<float>(j) * f0;
        amplitude = 0.0f;
        phase = 0.0f;
        const double start = (j - 0.5) * binsPerHarmonic;
        const double end = (j + 0.5) * binsPerHarmonic;
        // Both ends as the truncated bins they give; an end past the spectrum settles it.
        if (end >= bins + 1.0) {
            continue;
        }
        const int w = static_cast<int>(start);
        const int e = static_cast<int>(end);
        if (e < w + 2 || w < 0) {
            continue;
        }
        int h = -1;
        for (int k = w + 1; k <= e - 1; ++k) {
            if (k + 1 >= bins) {
                break;  // the last bin has no right neighbour
            }
            if (level[k] > level[k - 1] && level[k] > level[k + 1] &&
                (h < 0 || level[k] > level[h])) {
                h = k;
            }
        }
        if (h < 0) {
            const int centre = std::min(static_cast<int>(j * binsPerHarmonic), bins - 1);
            amplitude = 2.0f * m_magnitude[centre];
            phase = PhaseOf(X[centre]);
            continue;
        }
        const float C = level[h - 1];
        const float E = level[h];
        const float G = level[h + 1];
        // A neighbour of level minus infinity (a zero bin) leaves no parabola: the peak bin
        // itself then stands for the partial.
        float H = 0.5f * (C - G) / (C - 2.0f * E + G);
        if (!std::isfinite(H)) {
            H = 0.0f;
        }
        const float correction = H != 0.0f ? 0.25f * (C - G) * H : 0.0f;
        frequency =
            (static_cast<float>(h) + H) * static_cast<float>(m_fs) / static_cast<float>(size);
        amplitude = 2.0f * std::pow(10.0f, (E - correction) * 0.05f);
        float a = PhaseOf(X[h]);
        const float b = PhaseOf(H > 0.0f ? X[h + 1] : X[h - 1]);
        if (std::fabs(a - b) > kPhaseWrap) {
            a += a > 0.0f ? -kTwoPi : kTwoPi;
        }
        phase = H > 0.0f ? (1.0f - H) * a + H * b : (1.0f + H) * a - H * b;
    }
}

void CMorvikEngine::AddPartialsToSpectrum(const float* frequencies, const float* amplitudes,
                                          const float* phases, SCplx* spectrum) const {
    const auto& kernel = MorvikKernel();
    const int bins = m_bins;
    const double nyquist = m_fs / 2.0;
    const double gain = 1.0 / m_params.windowGain;
    for (int i = 0; i < m_numPartials; ++i) {
        const float f = frequencies[i];
        // A negative frequency (only a damaged file holds one) has no bin.
        if (!(f < nyquist) || f < 0.0f) {
            continue;
        }
        const double pos = static_cast<double>(m_fftSize) * f / m_fs - m_params.kernelHalfWidth;
        const double m = std::ceil(pos);
        int o = static_cast<int>((m - pos) * m_params.kernelOversampling);
        int r = static_cast<int>(m);
        const double scale = gain * (amplitudes[i] * 0.5);
        const float c = std::cos(phases[i]);
        const float s = std::sin(phases[i]);
        for (; o < m_params.kernelLengthUsed; o += m_params.kernelOversampling, ++r) {
            const auto v = static_cast<float>(kernel[static_cast<std::size_t>(o)] * scale);
            SCplx& bin = spectrum[((r % bins) + bins) % bins];
            bin = nspcAdd(bin, nspcSet(v * c, v * s));
        }
    }
}

void CMorvikEngine::InverseAndOverlapAdd(float* out) {
    nspsCcsFftNip(m_synthesisSpectrum.data(), m_synthesisFrame.data(), *m_plan, NSP_Inv);
    SwapHalves(m_synthesisFrame.data(), m_fftSize);
    const int size = m_fftSize;
    const float divisor = m_normaliser * kAnalysisScale;
    int p = m_ringPosition;
    for (int i = 0; i < m_hopSamples; ++i) {
        float& slot = m_ring[(i + p) % size];
        out[i] = slot / divisor;
        slot = 0.0f;
    }
    p = (p + m_hopSamples) % size;
    for (int i = 0; i < size; ++i) {
        m_ring[(i + p) % size] += m_synthesisFrame[i];
    }
    m_ringPosition = p;
}

void CMorvikEngine::AnalyzeFrame(const float* in, float* out, float* pitch, float* harmonicEnergy,
                                 float* residualEnergy) {
    if (m_plan == nullptr) {
        return;
    }
    const int size = m_fftSize;
    const int hop = m_hopSamples;
    std::copy(m_history.begin() + hop, m_history.end(), m_history.begin());
    for (int i = 0; i < hop; ++i) {
        m_history[size - hop + i] = in[i] * kAnalysisScale;
    }
    nspsbMpy3(m_history.data(), m_window.data(), m_frame.data(), size);
    // The pitch from the windowed frame as it stands: once its halves are swapped (for the
    // transform's zero phase) the frame's two ends meet in its middle, and the products across
    // that seam outweigh the true period's unless the frame holds eight periods or more.
    const float f0 = EstimatePitch(m_frame.data());
    SwapHalves(m_frame.data(), size);
    nspsRealFftNip(m_frame.data(), m_analysisSpectrum.data(), *m_plan, NSP_Forw);
    FindPartials(m_analysisSpectrum.data(), f0);
    if (m_writing) {
        m_writer.AppendFrame(m_frequency.data(), m_amplitude.data(), m_phase.data());
    }
    nspcbZero(m_synthesisSpectrum.data(), m_bins);
    AddPartialsToSpectrum(m_frequency.data(), m_amplitude.data(), m_phase.data(),
                          m_synthesisSpectrum.data());
    // The residual is what the partials leave of the spectrum. Where partials overlap (a frame
    // too short for their spacing) the painted spectrum can hold more than the analysed one, and
    // the difference of the two energies would go below zero.
    double harmonic = 0.0;
    double residual = 0.0;
    for (int k = 0; k < m_bins; ++k) {
        const SCplx& x = m_analysisSpectrum[k];
        const SCplx& y = m_synthesisSpectrum[k];
        const double dre = double(x.re) - y.re;
        const double dim = double(x.im) - y.im;
        harmonic += double(y.re) * y.re + double(y.im) * y.im;
        residual += dre * dre + dim * dim;
    }
    InverseAndOverlapAdd(out);
    *harmonicEnergy = static_cast<float>(harmonic / m_bins);
    *residualEnergy = static_cast<float>(residual / m_bins);
    ++m_frameCount;
    *pitch = m_frequency[0];
}

void CMorvikEngine::SynthesizeFrame(float* out) {
    if (!m_reading || m_frameCount <= 0) {
        std::fill(out, out + m_hopSamples, 0.0f);
        return;
    }
    const int k = std::clamp(static_cast<int>(m_position), 0, m_frameCount - 1);
    nspcbZero(m_synthesisSpectrum.data(), m_bins);
    AddPartialsToSpectrum(m_tracks.Frequencies(k), m_tracks.Amplitudes(k), m_tracks.Phases(k),
                          m_synthesisSpectrum.data());
    InverseAndOverlapAdd(out);
    m_position = static_cast<float>((k + 1) % m_frameCount);
}

void CMorvikEngine::SynthesizeFrameModified(float* out, double stretch, double pitch) {
    // Past the last pair of frames (or before the first) there is nothing to interpolate.
    if (!m_reading || !(m_position >= 0.0f) || m_position >= static_cast<float>(m_frameCount - 1)) {
        std::fill(out, out + m_hopSamples, 0.0f);
        return;
    }
    const int n = m_numPartials;
    const int k = static_cast<int>(m_position);
    const float a = m_position - static_cast<float>(k);
    float* cf = m_frequency.data();
    float* ca = m_amplitude.data();
    const float* f0 = m_tracks.Frequencies(k);
    const float* f1 = m_tracks.Frequencies(k + 1);
    const float* a0 = m_tracks.Amplitudes(k);
    const float* a1 = m_tracks.Amplitudes(k + 1);
    for (int i = 0; i < n; ++i) {
        cf[i] = (1.0f - a) * f0[i] + a * f1[i];
        ca[i] = (1.0f - a) * a0[i] + a * a1[i];
    }
    nspcbZero(m_synthesisSpectrum.data(), m_bins);
    if (cf[0] > kUnvoiced) {
        float* sf = m_shiftedFrequency.data();
        float* na = m_resampledAmplitude.data();
        for (int i = 0; i < n; ++i) {
            sf[i] = static_cast<float>(pitch * cf[i]);
        }
        // The amplitude envelope (cf, ca) read at the shifted frequencies; every index stays
        // inside the partials, and equal neighbouring frequencies take the lower one's amplitude.
        if (sf[0] < cf[0]) {
            na[0] = ca[0];
            for (int i = 1; i < n; ++i) {
                if (sf[i] <= cf[0]) {
                    na[i] = ca[0] / cf[0] * sf[i];
                    continue;
                }
                int d = i - 1;
                while (d > 0 && cf[d] > sf[i]) {
                    --d;
                }
                const float span = cf[d + 1] - cf[d];
                na[i] = span != 0.0f ? ca[d] + (ca[d + 1] - ca[d]) * (sf[i] - cf[d]) / span : ca[d];
            }
        } else {
            for (int i = 0; i < n; ++i) {
                int l = i + 1;
                while (l < n && cf[l] < sf[i]) {
                    ++l;
                }
                if (l >= n) {
                    na[i] = ca[n - 1];
                } else if (cf[l] != cf[l - 1]) {
                    na[i] =
                        ca[l - 1] + (sf[i] - cf[l - 1]) * (ca[l] - ca[l - 1]) / (cf[l] - cf[l - 1]);
                } else {
                    na[i] = ca[i];
                }
            }
        }
        std::copy(na, na + n, ca);
        std::copy(sf, sf + n, cf);
    }
    float* phase = m_phase.data();
    for (int i = 0; i < n; ++i) {
        phase[i] = static_cast<float>(m_hopSamples) * m_previousFrequency[i] * kTwoPi /
                       static_cast<float>(m_fs) +
                   m_previousPhase[i];
        m_previousPhase[i] = phase[i];
        m_previousFrequency[i] = cf[i];
    }
    AddPartialsToSpectrum(cf, ca, phase, m_synthesisSpectrum.data());
    InverseAndOverlapAdd(out);
    m_position += static_cast<float>(stretch);
}

bool CMorvikEngine::CloseFile() {
    if (!m_writing) {
        return true;
    }
    m_writing = false;
    return m_writer.Close(static_cast<std::uint32_t>(m_frameCount));
}
