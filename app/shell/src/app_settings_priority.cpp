// The process priority class chosen in the options.
#include "platform/thread.h"
#include "zontara/app/shell/app_settings.h"
#include "zontara/app/shell/source_version.h"
#include "zontara/core/manager.h"
#include "zontara/core/message_levels.h"

ZTR_SOURCE_VERSION()

namespace {

constexpr DWORD kPriorityClasses[] = {IDLE_PRIORITY_CLASS, NORMAL_PRIORITY_CLASS,
                                      HIGH_PRIORITY_CLASS, REALTIME_PRIORITY_CLASS};

}  // namespace

int CAppSettings::ClampPriorityClass(int nPriorityClass) {
    if (nPriorityClass < kMinPriorityClass) {
        return kMinPriorityClass;
    }
    if (nPriorityClass > kMaxPriorityClass) {
        return kMaxPriorityClass;
    }
    return nPriorityClass;
}

BOOL CAppSettings::ApplyPriorityClass(CManager& manager) {
    m_nPriorityClass = ClampPriorityClass(m_nPriorityClass);
    m_bPriorityClassSettable =
        SetPriorityClass(GetCurrentProcess(), kPriorityClasses[m_nPriorityClass]);
    if (!m_bPriorityClassSettable) {
        // The choice stays as it is and is still written at exit.
        manager.Message(0, "Can't set process priority class.\n", MESSAGE_LEVEL_MESSAGE);
    }
    return m_bPriorityClassSettable;
}
