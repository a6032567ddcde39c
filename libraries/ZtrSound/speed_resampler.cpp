#include "speed_resampler.h"

#include <soxr.h>

#include <algorithm>

CSpeedResampler::~CSpeedResampler() {
    Reset();
}

void CSpeedResampler::Reset() {
    if (m_soxr != nullptr) {
        soxr_delete(m_soxr);
        m_soxr = nullptr;
    }
    m_ready.clear();
    m_started = false;
    m_ratio = 1.0;
}

bool CSpeedResampler::Process(const float* in, std::size_t n, float* out, std::size_t outCount,
                              double ratio) {
    if (ratio != m_ratio) {
        Reset();
        m_ratio = ratio;
    }
    if (ratio == 1.0 && n == outCount) {
        std::copy(in, in + n, out);
        return true;
    }
    if (m_soxr == nullptr) {
        const soxr_io_spec_t io = soxr_io_spec(SOXR_FLOAT32_I, SOXR_FLOAT32_I);
        const soxr_quality_spec_t quality = soxr_quality_spec(SOXR_HQ, 0);
        soxr_error_t error = nullptr;
        m_soxr = soxr_create(ratio, 1.0, 1, &error, &io, &quality, nullptr);
        if (error != nullptr || m_soxr == nullptr) {
            m_soxr = nullptr;
            return false;
        }
    }
    // The filter writes behind what is waiting; what the last call left is little (a margin).
    const std::size_t waiting = m_ready.size();
    m_ready.resize(waiting + static_cast<std::size_t>(static_cast<double>(n) / ratio) + 64);
    std::size_t used = 0;
    std::size_t made = 0;
    if (soxr_process(m_soxr, in, n, &used, m_ready.data() + waiting, m_ready.size() - waiting,
                     &made) != nullptr) {
        m_ready.resize(waiting);
        return false;
    }
    m_ready.resize(waiting + made);
    // The filter gives nothing until its delay line has filled, and then works in blocks of its
    // own: measured over speeds from 0.1 to 20 and buffers from 32 to 8192 samples, its output
    // lags the input's pace by up to some 830 input samples when it slows down (so 830 / speed
    // output samples) and some 910 output samples when it speeds up. The stream starts once a
    // buffer and more than that lag are waiting, so that it never runs dry afterwards; until
    // then the buffers are silent.
    const auto lag = static_cast<std::size_t>(kBlockLag / std::min(ratio, 1.0));
    if (!m_started && m_ready.size() < outCount + lag + kMargin) {
        std::fill(out, out + outCount, 0.0f);
        return true;
    }
    m_started = true;
    const std::size_t taken = std::min(outCount, m_ready.size());
    std::copy(m_ready.begin(), m_ready.begin() + static_cast<long>(taken), out);
    std::fill(out + taken, out + outCount, 0.0f);
    m_ready.erase(m_ready.begin(), m_ready.begin() + static_cast<long>(taken));
    return true;
}
