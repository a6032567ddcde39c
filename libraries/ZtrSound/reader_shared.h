// What the file reader blocks share: the refusal of a file that cannot take the running file's
// place, and the pacing of an active reader (a polling period of one buffer, or one buffer per
// "Read buffer" command through a wake event).
#pragma once

#include <atomic>

#include "zontara/sdk/block.h"

// "<reader>::SetParam -- File <name> cannot be opened while the patch is running!" and a line
// for each property of the new file that differs from the running one's.
void ReportRunTimeFileMismatch(CZtrBlock& block, const char* reader, const char* name,
                               bool sameChannels, bool sameRate, bool hasData);

// The wake event and the pending "Read buffer" count of a reader in OnEvent mode.
class CReaderPacing {
public:
    enum Activation { kPeriodic = 0, kOnEvent = 1 };

    ~CReaderPacing() { CloseWakeEvent(); }
    // Polling once per `pollingMilliseconds`, or the wake event for OnEvent; E_FAIL with a message
    // for any other mode.
    HRESULT Begin(CZtrBlock& block, int activation, DWORD pollingMilliseconds);
    // Start of a run: no command pending.
    void Reset();
    // A "Read buffer" command: one more buffer to read.
    void Request();
    // After a pass in OnEvent mode: the block wakes again while commands remain.
    void PassDone();
    void CloseWakeEvent();

private:
    std::atomic<int> m_pending{0};
    HANDLE m_wakeEvent = nullptr;
};
