#include "sliding_spectrum.h"

#include <algorithm>
#include <bit>
#include <cstdint>

#ifdef __SSE2__
#include <immintrin.h>
#endif

#include "spl/vector.h"
#include "spl/windows.h"

namespace ztr::sound_analysis {

namespace {

// The work array starts a cache line past its allocation: the histories, the window and the work
// array are allocated alike, and a store to the work array at the same offset within a page as
// the loads beside it would wait on them (4K aliasing).
constexpr int kWorkOffset = 16;

// Bins N/2 + 1 to N - 1 of `bins` become the conjugates of bins N/2 - 1 down to 1: four bins at
// a time where the processor has 256-bit vectors, else two, turned round and their imaginary
// parts negated; the rest one by one.
int CompletePlain(SCplx* bins, int size, int j) {
    for (; j < size; ++j) {
        bins[j] = {bins[size - j].re, -bins[size - j].im};
    }
    return j;
}

#ifdef __SSE2__
int CompleteTwoAtATime(SCplx* bins, int size, int j) {
    const __m128 conjugate = _mm_castsi128_ps(_mm_set_epi32(INT32_MIN, 0, INT32_MIN, 0));
    for (; j + 1 < size; j += 2) {
        // bins[j], bins[j + 1] from bins[size - j], bins[size - j - 1]
        const __m128 pair = _mm_loadu_ps(&bins[size - j - 1].re);
        const __m128 turned = _mm_shuffle_ps(pair, pair, _MM_SHUFFLE(1, 0, 3, 2));
        _mm_storeu_ps(&bins[j].re, _mm_xor_ps(turned, conjugate));
    }
    return j;
}

__attribute__((target("avx2"))) int CompleteFourAtATime(SCplx* bins, int size, int j) {
    const __m256 conjugate = _mm256_castsi256_ps(
        _mm256_set_epi32(INT32_MIN, 0, INT32_MIN, 0, INT32_MIN, 0, INT32_MIN, 0));
    for (; j + 3 < size; j += 4) {
        // bins[j .. j + 3] from bins[size - j] down to bins[size - j - 3]
        const __m256i four =
            _mm256_loadu_si256(reinterpret_cast<const __m256i*>(&bins[size - j - 3]));
        const __m256 turned = _mm256_castsi256_ps(_mm256_permute4x64_epi64(four, 0x1B));
        _mm256_storeu_ps(&bins[j].re, _mm256_xor_ps(turned, conjugate));
    }
    return j;
}
#endif

// out[i] = samples[i] × weights[i], in the processor's widest vectors.
__attribute__((target_clones("avx2", "default"))) void Weigh(const float* __restrict samples,
                                                             const float* __restrict weights, int n,
                                                             float* __restrict out) {
    for (int i = 0; i < n; ++i) {
        out[i] = samples[i] * weights[i];
    }
}

void CompleteSpectrum(SCplx* bins, int size) {
    int j = size / 2 + 1;
#ifdef __SSE2__
    static const bool wide = __builtin_cpu_supports("avx2");
    j = wide ? CompleteFourAtATime(bins, size, j) : CompleteTwoAtATime(bins, size, j);
#endif
    CompletePlain(bins, size, j);
}

}  // namespace

bool CSlidingSpectrum::Prepare(int size, int hop, int channels) {
    Release();
    if (!std::has_single_bit(static_cast<unsigned>(size)) || size < 2 || hop < 0 || hop > size) {
        return false;
    }
    m_size = size;
    m_hop = hop;
    m_history.resize(static_cast<std::size_t>(channels));
    m_oldest.assign(static_cast<std::size_t>(channels), 0);
    bool allocated = true;
    for (CSplArray<float>& history : m_history) {
        allocated = allocated && history.Allocate(size);
    }
    if (!allocated || !m_work.Allocate(size + kWorkOffset) || !m_blackman.Allocate(size)) {
        return false;
    }
    nspsbSet(1.0f, m_blackman.data(), size);
    nspsWinBlackmanStd(m_blackman.data(), size);
    m_plan = std::make_unique<NSPsRealFftPlan>(std::countr_zero(static_cast<unsigned>(size)));
    return m_plan->valid();
}

void CSlidingSpectrum::Release() {
    m_history.clear();
    m_oldest.clear();
    m_work.Free();
    m_blackman.Free();
    m_plan.reset();
    m_size = 0;
}

// Each history is a ring: the new samples overwrite the oldest ones, and the window reads the
// ring from its oldest sample on, so nothing is moved. The window, the copies and the completion
// are loops of their own rather than the layer's general block operations: written for the
// compiler to vectorise, they keep the pass close to the transform's own cost. The transform
// writes straight into the destination, whose upper half is then completed in place.
void CSlidingSpectrum::Transform(int channel, const float* samples, bool window, SCplx* bins) {
    const auto index = static_cast<std::size_t>(channel);
    const float* ring = samples;
    int& oldest = m_oldest[index];
    // A hop of N makes the buffer the whole window: read it where it is (the ring would hold
    // nothing else, its oldest sample staying the first).
    if (m_hop != m_size) {
        float* history = m_history[index].data();
        const int first = std::min(m_hop, m_size - oldest);
        std::copy(samples, samples + first, history + oldest);
        std::copy(samples + first, samples + m_hop, history);
        oldest = (oldest + m_hop) % m_size;
        ring = history;
    }

    const int tail = m_size - oldest;  // samples from the oldest to the end of the ring
    float* __restrict work = m_work.data() + kWorkOffset;
    if (window) {
        const float* coefficients = m_blackman.data();
        Weigh(ring + oldest, coefficients, tail, work);
        Weigh(ring, coefficients + tail, oldest, work + tail);
    } else {
        std::copy(ring + oldest, ring + m_size, work);
        std::copy(ring, ring + oldest, work + tail);
    }
    nspsRealFftNip(work, bins, *m_plan, NSP_Forw);
    CompleteSpectrum(bins, m_size);
}

}  // namespace ztr::sound_analysis
