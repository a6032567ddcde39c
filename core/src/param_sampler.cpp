#include "zontara/core/param_sampler.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <type_traits>

namespace {

__extension__ typedef __int128 WideInt;

constexpr DWORD kHistoryPerSample = 10;

int ToInt(double d) {
    if (std::isnan(d))
        return 0;
    return static_cast<int>(
        std::clamp(d, static_cast<double>(INT_MIN), static_cast<double>(INT_MAX)));
}

int ToInt(WideInt n) {
    return static_cast<int>(std::clamp<WideInt>(n, INT_MIN, INT_MAX));
}

// A value of the variant's kind. The value is taken by its own type, so an integer value reaches
// a double record (a boolean or combo parameter) and a double an integer one as the number it is.
template <class T>
T SampleOf(const CParamValue& value) {
    if constexpr (std::is_same_v<T, int>) {
        return value.GetType() == ZTRP_DOUBLE_CAST ? ToInt(value.GetDouble()) : value.GetInt();
    } else {
        return value.GetType() == ZTRP_INTEGER_CAST ? static_cast<double>(value.GetInt())
                                                    : value.GetDouble();
    }
}

}  // namespace

std::unique_ptr<CSampledParamRecord> CSampledParamRecord::Make(ZTR_PARAM_TYPE type) {
    if (type == ZTRP_INTEGER_PARAM)
        return std::make_unique<CSampledParam<int>>();
    return std::make_unique<CSampledParam<double>>();
}

template <class T>
void CSampledParam<T>::SetInfo(DWORD dwCount, double dLargestChange) {
    m_dwCount = dwCount;
    if constexpr (std::is_same_v<T, int>)
        m_largestChange = ToInt(dLargestChange);
    else
        m_largestChange = dLargestChange;
    m_previous = 0;
    m_last = 0;
    m_dwStart = 0;
    m_dwEnd = 0;
    // A new array: the block's old address stays readable until the vector it points into goes.
    m_samples = std::vector<T>(dwCount);
}

template <class T>
void CSampledParam<T>::Push(const CParamValue& value, DWORD dwTime) {
    m_history.emplace_back(SampleOf<T>(value), dwTime);
    if (m_history.size() > static_cast<std::size_t>(kHistoryPerSample) * m_dwCount)
        m_history.pop_front();
}

template <class T>
void CSampledParam<T>::Reset(const CParamValue& current, DWORD dwNow) {
    m_previous = m_last = SampleOf<T>(current);
    m_dwStart = dwNow;
    m_history.clear();
}

template <class T>
T CSampledParam<T>::Interpolate(const Point& a, const Point& b, double dTime) const {
    double d = b.time - a.time;
    if (d == 0.0 || d == 1.0)
        d = 1.0;
    if constexpr (std::is_same_v<T, int>) {
        // On absolute times with integer divisions, as the samples of an integer parameter have
        // always been rounded; wide, because a time stamp times a value difference overflows.
        const WideInt dv = static_cast<WideInt>(b.value) - a.value;
        const WideInt nd = static_cast<WideInt>(d);
        const WideInt ta = static_cast<WideInt>(m_dwStart) + static_cast<WideInt>(a.time);
        const WideInt tk = static_cast<WideInt>(static_cast<double>(m_dwStart) + dTime);
        const WideInt base = a.value - (ta * dv) / nd;
        return ToInt(base + (tk * dv) / nd);
    } else {
        return a.value + (dTime - a.time) * (b.value - a.value) / d;
    }
}

template <class T>
void CSampledParam<T>::Fill(DWORD dwNow) {
    m_dwEnd = dwNow;
    if (m_history.empty() && m_previous == m_last) {
        std::fill(m_samples.begin(), m_samples.end(), m_last);
        return;
    }

    const double dStep = static_cast<double>(static_cast<DWORD>(m_dwEnd - m_dwStart)) / m_dwCount;
    const auto since = [this](DWORD dwTime) {
        return static_cast<double>(static_cast<int32_t>(dwTime - m_dwStart));
    };

    Point a{m_last, 0.0};
    Point b = a;
    bool bWalked = false;
    T lastTaken = m_last;
    auto next = m_history.begin();
    for (DWORD k = 0; k < m_dwCount; ++k) {
        const double dTime = dStep * (k + 1);
        T sample;
        if (b.time < dTime) {
            bool bFound = false;
            while (next != m_history.end()) {
                const Point taken{next->first, since(next->second)};
                ++next;
                bWalked = true;
                lastTaken = taken.value;
                if (taken.time >= dTime) {
                    b = taken;
                    bFound = true;
                    break;
                }
                a = taken;
            }
            sample = bFound ? Interpolate(a, b, dTime) : lastTaken;
        } else {
            sample = bWalked ? Interpolate(a, b, dTime) : m_last;
        }
        m_last = sample;
        if (m_largestChange != 0) {
            if constexpr (std::is_same_v<T, int>) {
                const long long lMax = static_cast<long long>(m_previous) + m_largestChange;
                const long long lMin = static_cast<long long>(m_previous) - m_largestChange;
                if (sample > lMax)
                    sample = ToInt(static_cast<WideInt>(lMax));
                else if (sample < lMin)
                    sample = ToInt(static_cast<WideInt>(lMin));
            } else {
                if (sample > m_previous + m_largestChange)
                    sample = m_previous + m_largestChange;
                else if (sample < m_previous - m_largestChange)
                    sample = m_previous - m_largestChange;
            }
        }
        m_samples[k] = sample;
        m_previous = sample;
    }
    m_dwStart = m_dwEnd;
    m_history.clear();
}

template class CSampledParam<int>;
template class CSampledParam<double>;
