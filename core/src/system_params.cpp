#include "zontara/core/system_params.h"

#include "platform/thread.h"

namespace {

// The records hand out char* as the contract declares them; nothing writes through them.
char g_szMaxDataRate[] = "MaxDataRate";
char g_szMs[] = "ms";
char g_szPriority[] = "Priority";
char g_szDeactivate[] = "Deactivate";
char g_szActivate[] = "Activate";
char g_szLabel[] = "Label";
char g_szShowInList[] = "Show in list";

char g_szIdle[] = "IDLE";
char g_szLowest[] = "LOWEST";
char g_szBelowNormal[] = "BELOW_NORMAL";
char g_szNormal[] = "NORMAL";
char g_szAboveNormal[] = "ABOVE_NORMAL";
char g_szHighest[] = "HIGHEST";
char g_szTimeCritical[] = "TIME_CRITICAL";
char* g_priorityOptions[kNumPriorityIndexes] = {g_szIdle,        g_szLowest,      g_szBelowNormal,
                                                g_szNormal,      g_szAboveNormal, g_szHighest,
                                                g_szTimeCritical};

constexpr DWORD kAlways = ZTRP_DESIGNTIME_FLAG | ZTRP_RUNTIME_FLAG;

const ZTR_PARAM_INFO g_maxDataRate = {g_szMaxDataRate,
                                      g_szMs,
                                      ZTRP_INTEGER_PARAM,
                                      0,
                                      nullptr,
                                      kAlways | ZTRP_HASMIN_FLAG,
                                      0.0,
                                      0.0,
                                      0};
const ZTR_PARAM_INFO g_priority = {
    g_szPriority, nullptr, ZTRP_COMBO_PARAM, kNumPriorityIndexes, g_priorityOptions, kAlways, 0.0,
    0.0,          0};
const ZTR_PARAM_INFO g_deactivate = {
    g_szDeactivate, nullptr, ZTRP_COMMAND_PARAM, 0, nullptr, kAlways, 0.0, 0.0, 0};
const ZTR_PARAM_INFO g_activate = {
    g_szActivate, nullptr, ZTRP_COMMAND_PARAM, 0, nullptr, kAlways, 0.0, 0.0, 0};
const ZTR_PARAM_INFO g_label = {
    g_szLabel, nullptr, ZTRP_STRING_PARAM, 0, nullptr, ZTRP_DESIGNTIME_FLAG, 0.0, 0.0, 0};
const ZTR_PARAM_INFO g_showInList = {
    g_szShowInList, nullptr, ZTRP_BOOLEAN_PARAM, 0, nullptr, ZTRP_DESIGNTIME_FLAG, 0.0, 0.0, 0};

constexpr int kThreadPriorities[kNumPriorityIndexes] = {
    THREAD_PRIORITY_IDLE,         THREAD_PRIORITY_LOWEST,       THREAD_PRIORITY_BELOW_NORMAL,
    THREAD_PRIORITY_NORMAL,       THREAD_PRIORITY_ABOVE_NORMAL, THREAD_PRIORITY_HIGHEST,
    THREAD_PRIORITY_TIME_CRITICAL};

}  // namespace

const ZTR_PARAM_INFO* GetSystemParamInfo(int nOffset, BOOL bActiveBlock, BOOL bActivated) {
    switch (nOffset) {
        case kSystemParamRate:
            return bActiveBlock ? &g_priority : &g_maxDataRate;
        case kSystemParamActivation:
            return bActivated ? &g_deactivate : &g_activate;
        case kSystemParamLabel:
            return &g_label;
        case kSystemParamShowInList:
            return &g_showInList;
        default:
            return nullptr;
    }
}

int PriorityIndexToThreadPriority(int nIndex) {
    if (nIndex < 0 || nIndex >= kNumPriorityIndexes)
        return THREAD_PRIORITY_BELOW_NORMAL;
    return kThreadPriorities[nIndex];
}

int ThreadPriorityToPriorityIndex(int nPriority) {
    for (int i = 0; i < kNumPriorityIndexes; ++i) {
        if (kThreadPriorities[i] == nPriority)
            return i;
    }
    return -1;
}
