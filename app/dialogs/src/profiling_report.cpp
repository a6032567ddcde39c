// The texts of the profiling displays.
#include <algorithm>
#include <cstdio>
#include <ctime>

#include "zontara/app/dialogs/profiling_displays.h"
#include "zontara/app/shell/source_version.h"
#include "zontara/core/block_instance.h"
#include "zontara/core/block_type.h"
#include "zontara/core/patch_data.h"
#include "zontara/core/profile_stats.h"

ZTR_SOURCE_VERSION()

namespace {

constexpr const char* kEol = "\r\n";

// Day and month names are the C locale's, whatever the user's.
std::string FormatTime(std::time_t time) {
    static const char* const kDays[] = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                        "Thursday", "Friday", "Saturday"};
    static const char* const kMonths[] = {"January",   "February", "March",    "April",
                                          "May",       "June",     "July",     "August",
                                          "September", "October",  "November", "December"};
    std::tm local{};
    localtime_r(&time, &local);
    char buffer[96];
    std::snprintf(buffer, sizeof buffer, "%s %02d %s %04d, %02d:%02d.%02d",
                  kDays[local.tm_wday % 7], local.tm_mday, kMonths[local.tm_mon % 12],
                  local.tm_year + 1900, local.tm_hour, local.tm_min, local.tm_sec);
    return buffer;
}

std::string FormatSpan(long long seconds) {
    char buffer[96];
    std::snprintf(buffer, sizeof buffer,
                  "%lld day(s), %02lld hour(s), %02lld min(s), %02lld sec(s)", seconds / 86400,
                  seconds / 3600 % 24, seconds / 60 % 60, seconds % 60);
    return buffer;
}

std::string BlockSection(const CBlockInstance& block) {
    std::string text;
    if (const CProfileStats* pStats = block.GetProfileStats()) {
        text += "Block execution time (microsecs):";
        text += kEol;
        text += "  " + pStats->Format(TRUE) + kEol;
        text += "  " + pStats->FormatThreadPercent(TRUE) + kEol;
    }
    return text;
}

}  // namespace

std::string CBlockProfilingPane::Text(const CBlockInstance& instance, bool bPatchLocked) {
    if (bPatchLocked) {
        return "Profiling...";
    }
    const CProfileStats* pStats = instance.GetProfileStats();
    if (pStats == nullptr) {
        return "No profiling info available.";
    }
    std::string text = BlockSection(instance);
    char samples[64];
    std::snprintf(samples, sizeof samples, "Samples: %lld%s",
                  static_cast<long long>(pStats->GetSamples()), kEol);
    text += samples;
    if (const CThreadProfileStats* pThread = instance.GetThreadProfileStats()) {
        text += "Thread execution time (microsecs):";
        text += kEol;
        text += "  " + pThread->Format(TRUE);
    }
    return text;
}

std::string CPatchProfilingDlg::Report(const CPatchData& patch, const std::string& strTitle,
                                       const std::string& strPathName, BOOL bTabular) {
    const std::string strPrefix = bTabular ? "#" : "";
    std::string text;
    const auto line = [&](const std::string& strLine) { text += strLine + kEol; };
    line(strPrefix + "Patch name:\t " + strTitle);
    line(strPrefix + "Persists as:\t " + strPathName);
    line(strPrefix + "Locked on:\t " + FormatTime(patch.GetInitializationTime()));
    line(strPrefix + "Unlocked on:\t " + FormatTime(patch.GetReleaseTime()));
    line(
        strPrefix + "Time elapsed:\t " +
        FormatSpan(static_cast<long long>(patch.GetReleaseTime() - patch.GetInitializationTime())));
    const auto& blocks = patch.GetBlocks();
    for (const CBlockInstance* pBlock : patch.GetInitializationOrder()) {
        if (std::find(blocks.begin(), blocks.end(), pBlock) == blocks.end()) {
            continue;
        }
        const CProfileStats* pStats = pBlock->GetProfileStats();
        const CThreadProfileStats* pThread = pBlock->GetThreadProfileStats();
        if (!bTabular) {
            line("");
            line(std::string(66, '-'));
            if (pStats != nullptr) {
                line("Block label:\t " + pBlock->GetLabel());
                line("Block type:\t " + pBlock->GetBlockType()->GetName());
                text += BlockSection(*pBlock);
            }
            if (pThread != nullptr) {
                line("Thread execution time (microsecs):");
                line("  " + pThread->Format(TRUE));
            }
            continue;
        }
        line("");
        if (pStats != nullptr) {
            line("#Block label:\t " + pBlock->GetLabel());
            line(pStats->Format(FALSE) + "\t" + pStats->FormatThreadPercent(FALSE));
        }
        if (pThread != nullptr) {
            line(pThread->Format(FALSE));
        }
    }
    return text;
}
