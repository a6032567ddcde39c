// CSpeedResampler: one channel of a file read faster or slower. Each call turns the n samples read
// for one output buffer into exactly the buffer's length, and the filter's state is carried from
// one call to the next so that buffer joins are seamless. A ratio of 1 is the file's own pace and
// passes the samples through unchanged; a change of ratio starts the filter afresh. The ratio is
// the speed, constant while it stays: n may differ by one from call to call as the frames read
// carry their fractions.
#pragma once

#include <cstddef>
#include <vector>

struct soxr;

class CSpeedResampler {
public:
    CSpeedResampler() = default;
    ~CSpeedResampler();
    CSpeedResampler(const CSpeedResampler&) = delete;
    CSpeedResampler& operator=(const CSpeedResampler&) = delete;

    // `ratio` input samples per output sample (n / outCount on average). False when the
    // resampler cannot be set up (out is then left as it was).
    bool Process(const float* in, std::size_t n, float* out, std::size_t outCount, double ratio);
    void Reset();

private:
    soxr* m_soxr = nullptr;
    double m_ratio = 1.0;
    // Output the filter has made but no buffer has taken yet.
    std::vector<float> m_ready;
    bool m_started = false;
    static constexpr std::size_t kMargin = 16;
    // The most the filter's output lags behind the input's pace, in output samples at speed 1
    // or above, and in input samples below (measured, with a quarter to spare).
    static constexpr double kBlockLag = 1280.0;
};
