#include "zontara/core/profile_stats.h"

#include <charconv>
#include <cinttypes>
#include <cmath>
#include <cstdio>

#include "platform/clock.h"
#include "platform/thread.h"
#include "profile_priority.h"
#include "zontara/core/engine_clock.h"

namespace {

LONGLONG ToMicroseconds(LONGLONG llCounts, LONGLONG llFrequency) {
    return static_cast<LONGLONG>(static_cast<ProfileWideInt>(llCounts) * 1000000 / llFrequency);
}

LONGLONG ReadCounter() {
    LARGE_INTEGER count{};
    QueryPerformanceCounter(&count);
    return count.QuadPart;
}

}  // namespace

void CProfileSamples::AddSample(LONGLONG llTime) {
    ++m_llSamples;
    m_llSum += llTime;
    m_llSumOfSquares += static_cast<ProfileWideInt>(llTime) * llTime;
    if (llTime < m_llMin) {
        m_llMin = llTime;
    }
    if (llTime > m_llMax) {
        m_llMax = llTime;
    }
}

void CProfileSamples::FinalizeSamples() {
    const LONGLONG frequency = GetPerformanceFrequency();
    if (m_llSamples == 0 || frequency == 0) {
        return;
    }
    m_llMean = m_llSum / m_llSamples;
    const ProfileWideInt variance =
        m_llSumOfSquares / m_llSamples - static_cast<ProfileWideInt>(m_llMean) * m_llMean;
    m_llStdDev = static_cast<LONGLONG>(std::sqrt(static_cast<double>(variance)));
    m_llMean = ToMicroseconds(m_llMean, frequency);
    m_llStdDev = ToMicroseconds(m_llStdDev, frequency);
    m_llMin = ToMicroseconds(m_llMin, frequency);
    m_llMax = ToMicroseconds(m_llMax, frequency);
}

std::string CProfileSamples::Format(BOOL bVerbose) const {
    if (m_llSamples == 0) {
        return "Not executed";
    }
    char text[160];
    const char* format = bVerbose ? "Mean(%" PRId64 "), StdDev(%" PRId64 "), Min(%" PRId64
                                    "), Max(%" PRId64 "), Samples(%" PRId64 ")"
                                  : "%" PRId64 "\t%" PRId64 "\t%" PRId64 "\t%" PRId64 "\t%" PRId64;
    std::snprintf(text, sizeof(text), format, m_llMean, m_llStdDev, m_llMin, m_llMax, m_llSamples);
    return text;
}

std::string CProfileSamples::FormatThreadPercent(BOOL bVerbose) const {
    if (m_llSamples == 0) {
        return std::string();
    }
    // As printf's "%.2g" in the C locale, whatever locale the process runs in.
    char number[32];
    const auto result = std::to_chars(number, number + sizeof(number), m_dThreadPercent,
                                      std::chars_format::general, 2);
    const std::string shown(number, result.ptr);
    return bVerbose ? "MeanThreadPerc(" + shown + "%)" : shown;
}

void CThreadProfileStats::EndPass() {
    AddSample(m_llPassTime);
    m_llPassTime = 0;
}

void CThreadProfileStats::Finalize() {
    FinalizeSamples();
}

CProfileStats::CProfileStats(CThreadProfileStats* pThreadStats) : m_pThreadStats(pThreadStats) {}

void CProfileStats::Start() {
    m_dwSavedPriorityClass = BeginMeasuredPriorityClass();
    m_nSavedThreadPriority = GetThreadPriority(GetCurrentThread());
    SetThreadPriority(GetCurrentThread(), THREAD_PRIORITY_TIME_CRITICAL);
    m_llStart = ReadCounter();
}

LONGLONG CProfileStats::Stop() {
    const LONGLONG time = ReadCounter() - m_llStart;
    SetThreadPriority(GetCurrentThread(), m_nSavedThreadPriority);
    EndMeasuredPriorityClass();
    Record(time);
    return time;
}

void CProfileStats::Record(LONGLONG llTime) {
    AddSample(llTime);
    if (m_pThreadStats != nullptr) {
        m_pThreadStats->AddToPass(llTime);
    }
}

void CProfileStats::Finalize() {
    FinalizeSamples();
    if (m_pThreadStats != nullptr) {
        // A thread whose mean is below one microsecond has no share to divide by.
        const LONGLONG threadMean = m_pThreadStats->GetMean();
        m_dThreadPercent = threadMean != 0 ? static_cast<double>(m_llMean) * 100.0 /
                                                 static_cast<double>(threadMean)
                                           : 0.0;
    }
}
