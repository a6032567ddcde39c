#include "reader_shared.h"

void ReportRunTimeFileMismatch(CZtrBlock& block, const char* reader, const char* name,
                               bool sameChannels, bool sameRate, bool hasData) {
    block.PrintError("%s::SetParam -- File %s cannot be opened while the patch is running!\n",
                     reader, name);
    constexpr const char kIndent[] = "                                        ";
    if (!sameChannels) {
        block.PrintError("%sThe number of channels differs from the file currently in use.\n",
                         kIndent);
    }
    if (!sameRate) {
        block.PrintError("%sThe sampling frequency differs from the file currently in use.\n",
                         kIndent);
    }
    if (!hasData) {
        block.PrintError("%sThe specified file has no data.\n", kIndent);
    }
}

HRESULT CReaderPacing::Begin(CZtrBlock& block, int activation, DWORD pollingMilliseconds) {
    if (activation == kPeriodic) {
        block.SetPollingTime(pollingMilliseconds);
        return S_OK;
    }
    if (activation == kOnEvent) {
        CloseWakeEvent();
        m_wakeEvent = CreateEvent(nullptr, FALSE, FALSE, nullptr);
        block.SetWakeEvent(m_wakeEvent);
        return S_OK;
    }
    block.PrintMessage("Unsupported activation mode, use Periodic or OnEvent\n");
    return E_FAIL;
}

void CReaderPacing::Reset() {
    if (m_wakeEvent != nullptr) {
        ResetEvent(m_wakeEvent);
    }
    m_pending = 0;
}

void CReaderPacing::Request() {
    m_pending.fetch_add(1);
    if (m_wakeEvent != nullptr) {
        SetEvent(m_wakeEvent);
    }
}

void CReaderPacing::PassDone() {
    if (m_pending.fetch_sub(1) - 1 > 0 && m_wakeEvent != nullptr) {
        SetEvent(m_wakeEvent);
    }
}

void CReaderPacing::CloseWakeEvent() {
    if (m_wakeEvent != nullptr) {
        CloseHandle(m_wakeEvent);
        m_wakeEvent = nullptr;
    }
}
