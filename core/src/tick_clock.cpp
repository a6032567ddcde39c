#include "zontara/core/tick_clock.h"

#include <time.h>
#include <x86intrin.h>

#include <atomic>
#include <fstream>
#include <sstream>
#include <string>

namespace ztr::core {

namespace {

// The rate's division needs the full product of a span and 2^32.
__extension__ typedef unsigned __int128 WideProduct;

constexpr ULONGLONG kNanosecondsPerMillisecond = 1000000ULL;
// Ticks after which a reader takes a new anchor (about 25 ms at 2.6 GHz).
constexpr ULONGLONG kAnchorSpan = 1ULL << 26;
// The shortest span over which the counter's rate is measured; shorter spans would make the
// readings' own jitter a noticeable part of it.
constexpr ULONGLONG kMinRateSpan = 1ULL << 20;
// Beyond this many ticks from the anchor the product of the conversion would overflow.
constexpr ULONGLONG kMaxExtrapolation = 1ULL << 32;
// The widest a pair of readings of the counter may lie around one of the system clock (about
// 6 us at 2.6 GHz; the system clock's own reading takes some tens of ns), and how often a
// thread tries for one before it leaves the anchor where it is.
constexpr ULONGLONG kPairSpan = 1ULL << 14;
constexpr int kPairAttempts = 4;

ULONGLONG MonotonicNanoseconds() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<ULONGLONG>(now.tv_sec) * 1000000000ULL + static_cast<ULONGLONG>(now.tv_nsec);
}

bool HasWord(const std::string& text, const std::string& word) {
    std::istringstream words(text);
    for (std::string each; words >> each;) {
        if (each == word)
            return true;
    }
    return false;
}

bool KernelKeepsTimeOnTheCounter() {
    std::ifstream source("/sys/devices/system/clocksource/clocksource0/current_clocksource");
    std::string strSource;
    if (!(source >> strSource) || strSource != "tsc")
        return false;
    std::ifstream cpuinfo("/proc/cpuinfo");
    for (std::string line; std::getline(cpuinfo, line);) {
        if (line.rfind("flags", 0) == 0)
            return HasWord(line, "constant_tsc") && HasWord(line, "nonstop_tsc");
    }
    return false;
}

// The anchor readers share: counter and monotonic nanoseconds at one moment, and the rate
// (nanoseconds per tick, times 2^32; 0 until measured). Guarded by a sequence count: odd while a
// writer changes it.
std::atomic<ULONGLONG> g_llSequence{0};
std::atomic<ULONGLONG> g_llAnchorTicks{0};
std::atomic<ULONGLONG> g_llAnchorNanoseconds{0};
std::atomic<ULONGLONG> g_llRate{0};
// Taken (never waited for) by the thread that moves the anchor; it guards the two readings of
// the system clock the rate is measured from.
std::atomic<bool> g_bMoving{false};
ULONGLONG g_llMeasuredTicks = 0;
ULONGLONG g_llMeasuredNanoseconds = 0;

struct Anchor {
    ULONGLONG llTicks = 0;
    ULONGLONG llNanoseconds = 0;
    ULONGLONG llRate = 0;
};

// False while a writer moves the anchor. Each word is read with acquire: a word of a newer
// anchor then shows the writer's odd count to the second read of the sequence.
bool ReadAnchor(Anchor& anchor) {
    const ULONGLONG llBefore = g_llSequence.load(std::memory_order_acquire);
    if ((llBefore & 1) != 0)
        return false;
    anchor.llTicks = g_llAnchorTicks.load(std::memory_order_acquire);
    anchor.llNanoseconds = g_llAnchorNanoseconds.load(std::memory_order_acquire);
    anchor.llRate = g_llRate.load(std::memory_order_acquire);
    return g_llSequence.load(std::memory_order_relaxed) == llBefore;
}

ULONGLONG Extrapolate(const Anchor& anchor, ULONGLONG llTicks) {
    return anchor.llNanoseconds + (((llTicks - anchor.llTicks) * anchor.llRate) >> 32);
}

void WriteAnchor(const Anchor& anchor) {
    const ULONGLONG llSequence = g_llSequence.load(std::memory_order_relaxed);
    g_llSequence.store(llSequence + 1, std::memory_order_relaxed);
    // Released, so that a reader who sees one of them sees the odd count before it.
    g_llAnchorTicks.store(anchor.llTicks, std::memory_order_release);
    g_llAnchorNanoseconds.store(anchor.llNanoseconds, std::memory_order_release);
    g_llRate.store(anchor.llRate, std::memory_order_release);
    g_llSequence.store(llSequence + 2, std::memory_order_release);
}

// With g_bMoving held: a new anchor at llTicks, whose system time is llNow. Returns the anchor's
// time, which is never before what the old anchor gave for the same ticks.
ULONGLONG MoveAnchor(const Anchor& old, ULONGLONG llTicks, ULONGLONG llNow) {
    if (g_llMeasuredTicks == 0) {
        g_llMeasuredTicks = llTicks;
        g_llMeasuredNanoseconds = llNow;
        return llNow;
    }
    const ULONGLONG llSpan = llTicks - g_llMeasuredTicks;
    if (llSpan < kMinRateSpan || llNow <= g_llMeasuredNanoseconds)
        return llNow;
    const auto rate = static_cast<ULONGLONG>(
        (static_cast<WideProduct>(llNow - g_llMeasuredNanoseconds) << 32) / llSpan);
    g_llMeasuredTicks = llTicks;
    g_llMeasuredNanoseconds = llNow;
    Anchor anchor{llTicks, llNow, rate};
    if (old.llRate != 0 && llTicks - old.llTicks < kMaxExtrapolation) {
        // Ahead of the system clock by what the old rate gained: the anchor keeps that time and
        // the rate makes it up by the next anchor.
        const ULONGLONG llShown = Extrapolate(old, llTicks);
        if (llShown > llNow) {
            anchor.llNanoseconds = llShown;
            const ULONGLONG llCorrection = ((llShown - llNow) << 32) / kAnchorSpan;
            anchor.llRate = rate > llCorrection ? rate - llCorrection : rate;
        }
    }
    WriteAnchor(anchor);
    return anchor.llNanoseconds;
}

// The counter and the system clock read together: a thread preempted between the two readings
// would tie the counter to a later time and put the clock ahead by as long as it waited, so a
// pair counts only when the counter moved little across the system clock's reading.
bool ReadPair(ULONGLONG& llTicks, ULONGLONG& llNanoseconds) {
    for (int nAttempt = 0; nAttempt < kPairAttempts; ++nAttempt) {
        const ULONGLONG llBefore = __rdtsc();
        const ULONGLONG llNow = MonotonicNanoseconds();
        const ULONGLONG llAfter = __rdtsc();
        if (llAfter - llBefore < kPairSpan) {
            llTicks = llBefore + (llAfter - llBefore) / 2;
            llNanoseconds = llNow;
            return true;
        }
    }
    return false;
}

// Past the anchor's span (or before any): the system clock, and a new anchor when no other
// thread is taking one.
ULONGLONG SlowNanoseconds(const Anchor& old, bool bReadable, ULONGLONG llTicks) {
    bool bExpected = false;
    if (!g_bMoving.compare_exchange_strong(bExpected, true, std::memory_order_acquire)) {
        // Another thread moves the anchor: the old one still converts well for a while.
        if (bReadable && old.llRate != 0 && llTicks - old.llTicks < kMaxExtrapolation)
            return Extrapolate(old, llTicks);
        return MonotonicNanoseconds();
    }
    ULONGLONG llPairTicks = 0;
    ULONGLONG llPairNanoseconds = 0;
    ULONGLONG llResult = 0;
    if (ReadPair(llPairTicks, llPairNanoseconds)) {
        Anchor current;
        llResult =
            MoveAnchor(ReadAnchor(current) ? current : Anchor{}, llPairTicks, llPairNanoseconds);
    } else {
        llResult = MonotonicNanoseconds();
    }
    g_bMoving.store(false, std::memory_order_release);
    return llResult;
}

}  // namespace

bool IsTickCounterUsable() {
    static const bool bUsable = KernelKeepsTimeOnTheCounter();
    return bUsable;
}

DWORD TickClockMilliseconds() {
    if (!IsTickCounterUsable())
        return static_cast<DWORD>(MonotonicNanoseconds() / kNanosecondsPerMillisecond);
    const ULONGLONG llTicks = __rdtsc();
    Anchor anchor;
    const bool bReadable = ReadAnchor(anchor);
    ULONGLONG llNanoseconds = 0;
    if (bReadable && anchor.llRate != 0 && llTicks - anchor.llTicks < kAnchorSpan)
        llNanoseconds = Extrapolate(anchor, llTicks);
    else
        llNanoseconds = SlowNanoseconds(anchor, bReadable, llTicks);
    return static_cast<DWORD>(llNanoseconds / kNanosecondsPerMillisecond);
}

}  // namespace ztr::core
