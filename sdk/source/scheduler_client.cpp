#include "zontara/sdk/scheduler_client.h"

#include "platform/thread.h"
#include "sdk_notice.h"
#include "sdk_state.h"
#include "zontara/scheduler_pins.h"
#include "zontara/sdk/assertion.h"
#include "zontara/sdk/gui_thread.h"
#include "zontara/sdk/sdk_startup.h"

// The guard texts of the pin and parameter wrappers, built from the wrapper's name.
#define ZTR_PIN_GUARD_TEXT(name) "CZtrSchedulerClient::" name " - invalid ID. Out of range!"
#define ZTR_PARAM_GUARD_TEXT(name) \
    "CZtrSchedulerClient::" name " - invalid dwParamID. Out of range!"

namespace {

// The entry check without its call where it has nothing to do: with the kernel keeping the
// threads' records, a build without the SDK's checks has nothing to make or report, and a block
// calls these wrappers several times per pass.
inline void EntryCheck() {
    if (ZTR_SDK_CHECKS || hKernelDll == nullptr) {
        ZtrSdkEntryCheck();
    }
}

// Every wrapper makes its entry check first: its result goes straight to the bound error record,
// without a second check (a block locks and unlocks its pins several times per pass).
void StoreResult(HRESULT hr) {
    ZtrStoreErrorCode(hr);
}

// Where the calling thread's code goes when a pin call may skip its entry check: a build without
// the SDK's checks, with the kernel (which keeps the threads' records) holding this thread's code
// at its fixed place. NULL otherwise.
inline HRESULT* DirectCode() {
    return ZTR_SDK_CHECKS ? nullptr : ZtrDirectErrorCode();
}

constexpr char kNotConnected[] =
    "Block has not yet been connected to scheduler!\n"
    "CSchedulerClient methods cannot be called when the scheduler has not yet been connected,\n"
    "unless differently stated in the reference manual!\n";
constexpr char kSampledNotSupported[] =
    "SetSampledParamInfocalled without checking that it is supported by current version of "
    "Zontara\n use IsSampledParamSupportedto know whether the invoked method is supported.";

}  // namespace

CZtrSchedulerClient::CZtrSchedulerClient() : m_dwGuiThreadId(GetCurrentThreadId()) {}

CZtrSchedulerClient::~CZtrSchedulerClient() {
    m_pSchedulerInfo = nullptr;
}

bool CZtrSchedulerClient::CheckConnected() {
    if (ZTR_BLOCK_CHECK(m_pScheduler != nullptr, kNotConnected)) {
        return true;
    }
    ZtrSetErrorCode(E_FAIL);
    return false;
}

bool CZtrSchedulerClient::CheckInput(int ID, LPCSTR text) {
    const bool valid = m_pSchedulerInfo != nullptr && 0 <= ID && ID < m_pSchedulerInfo->iNumInputs;
    if (ZTR_BLOCK_CHECK(valid, text)) {
        return true;
    }
    ZtrSetErrorCode(E_FAIL);
    return false;
}

bool CZtrSchedulerClient::CheckOutput(int ID, LPCSTR text) {
    const bool valid = m_pSchedulerInfo != nullptr && 0 <= ID && ID < m_pSchedulerInfo->iNumOutputs;
    if (ZTR_BLOCK_CHECK(valid, text)) {
        return true;
    }
    ZtrSetErrorCode(E_FAIL);
    return false;
}

bool CZtrSchedulerClient::CheckParam(DWORD dwParamID, LPCSTR text) {
    // Unsigned: a parameter count is never negative, and a huge ID must not pass as a small one.
    const bool valid = m_pSchedulerInfo != nullptr && m_pSchedulerInfo->iNumParams > 0 &&
                       dwParamID < static_cast<DWORD>(m_pSchedulerInfo->iNumParams);
    if (ZTR_BLOCK_CHECK(valid, text)) {
        return true;
    }
    ZtrSetErrorCode(E_FAIL);
    return false;
}

// One unsigned compare: the block's own counts are never negative (its tables are resized to at
// least 0), and a negative ID is a huge one.
bool CZtrSchedulerClient::IsDirectInput(int ID) const {
    return m_pPins != nullptr &&
           static_cast<unsigned>(ID) < static_cast<unsigned>(m_pSchedulerInfo->iNumInputs);
}

bool CZtrSchedulerClient::IsDirectOutput(int ID) const {
    return m_pPins != nullptr &&
           static_cast<unsigned>(ID) < static_cast<unsigned>(m_pSchedulerInfo->iNumOutputs);
}

// The direct pin calls do what the engine's interface does for the same pins, with its results:
// an input not linked gives NULL and S_OK, an output the engine does not have E_FAIL on unlock.
//
// Each pin call first tries its common case without any call: the pin has no lock to take and the
// code goes straight to its place. Everything else is the call "in full".

namespace {

// The common case of a pin's lock or unlock (either is `step`, on a pin that may be NULL): no lock
// to take, and the code's place known. False, with nothing done, otherwise.
template <typename Pin, typename Step>
bool StepAtOnce(Pin* pPin, Step step) {
    HRESULT* pCode = DirectCode();
    if (pCode == nullptr || (pPin != nullptr && pPin->pLock != nullptr)) {
        return false;
    }
    step(pPin);
    *pCode = S_OK;
    return true;
}

}  // namespace

void* CZtrSchedulerClient::LockInputByTable(int ID) {
    void* p = nullptr;
    const auto lock = [&p](ZtrInputPin* pPin) { p = pPin != nullptr ? pPin->LockPin() : nullptr; };
    if (IsDirectInput(ID) && StepAtOnce(m_pPins->Input(ID), lock)) {
        return p;
    }
    return LockInputInFull(ID);
}

void* CZtrSchedulerClient::LockOutputByTable(int ID) {
    void* p = nullptr;
    const auto lock = [&p](ZtrOutputPin* pPin) { p = pPin != nullptr ? pPin->LockPin() : nullptr; };
    if (IsDirectOutput(ID) && StepAtOnce(m_pPins->Output(ID), lock)) {
        return p;
    }
    return LockOutputInFull(ID);
}

void CZtrSchedulerClient::UnlockInputByTable(int ID) {
    const auto unlock = [](ZtrInputPin* pPin) {
        if (pPin != nullptr)
            pPin->UnlockPin();
    };
    if (IsDirectInput(ID) && StepAtOnce(m_pPins->Input(ID), unlock)) {
        return;
    }
    UnlockInputInFull(ID);
}

void CZtrSchedulerClient::UnlockOutputByTable(int ID) {
    if (IsDirectOutput(ID)) {
        const ZtrPinTable* pPins = m_pPins;
        ZtrOutputPin* pPin = pPins->Output(ID);
        HRESULT* pCode = DirectCode();
        if (pCode != nullptr && pPin != nullptr) {
            // The publication is the engine's; its result is the code.
            *pCode = pPins->Publish(pPin);
            return;
        }
    }
    UnlockOutputInFull(ID);
}

void* CZtrSchedulerClient::LockInputInFull(int ID) {
    EntryCheck();
    if (IsDirectInput(ID)) {
        ZtrInputPin* pPin = m_pPins->Input(ID);
        void* p = pPin != nullptr ? pPin->LockPin() : nullptr;
        StoreResult(S_OK);
        return p;
    }
    void* p = nullptr;
    if (CheckConnected() && CheckInput(ID, ZTR_PIN_GUARD_TEXT("LockInput"))) {
        StoreResult(m_pScheduler->LockInput(m_dwSchedulerCookie, ID, &p));
    }
    return p;
}

void* CZtrSchedulerClient::LockOutputInFull(int ID) {
    EntryCheck();
    if (IsDirectOutput(ID)) {
        ZtrOutputPin* pPin = m_pPins->Output(ID);
        void* p = pPin != nullptr ? pPin->LockPin() : nullptr;
        StoreResult(S_OK);
        return p;
    }
    void* p = nullptr;
    if (CheckConnected() && CheckOutput(ID, ZTR_PIN_GUARD_TEXT("LockOutput"))) {
        StoreResult(m_pScheduler->LockOutput(m_dwSchedulerCookie, ID, &p));
    }
    return p;
}

void CZtrSchedulerClient::UnlockInputInFull(int ID) {
    EntryCheck();
    if (IsDirectInput(ID)) {
        if (ZtrInputPin* pPin = m_pPins->Input(ID))
            pPin->UnlockPin();
        StoreResult(S_OK);
        return;
    }
    if (CheckConnected() && CheckInput(ID, ZTR_PIN_GUARD_TEXT("UnlockInput"))) {
        StoreResult(m_pScheduler->UnlockInput(m_dwSchedulerCookie, ID));
    }
}

void CZtrSchedulerClient::UnlockOutputInFull(int ID) {
    EntryCheck();
    if (IsDirectOutput(ID)) {
        const ZtrPinTable* pPins = m_pPins;
        ZtrOutputPin* pPin = pPins->Output(ID);
        StoreResult(pPin != nullptr ? pPins->Publish(pPin) : E_FAIL);
        return;
    }
    if (CheckConnected() && CheckOutput(ID, ZTR_PIN_GUARD_TEXT("UnlockOutput"))) {
        StoreResult(m_pScheduler->UnlockOutput(m_dwSchedulerCookie, ID));
    }
}

void CZtrSchedulerClient::SetOutputTimeStamp(int ID, DWORD dwTimeStamp) {
    EntryCheck();
    if (CheckConnected() && CheckOutput(ID, ZTR_PIN_GUARD_TEXT("SetOutputTimeStamp"))) {
        StoreResult(m_pScheduler->SetOutputTimeStamp(m_dwSchedulerCookie, ID, dwTimeStamp));
    }
}

void CZtrSchedulerClient::SetOutputCounter(int ID, DWORD dwCounter) {
    EntryCheck();
    if (CheckConnected() && CheckOutput(ID, ZTR_PIN_GUARD_TEXT("SetOutputCounter"))) {
        StoreResult(m_pScheduler->SetOutputCounter(m_dwSchedulerCookie, ID, dwCounter));
    }
}

DWORD CZtrSchedulerClient::GetInputTimeStamp(int ID) {
    EntryCheck();
    DWORD value = 0;
    if (CheckConnected() && CheckInput(ID, ZTR_PIN_GUARD_TEXT("GetInputTimeStamp"))) {
        StoreResult(m_pScheduler->GetInputTimeStamp(m_dwSchedulerCookie, ID, &value));
    }
    return value;
}

DWORD CZtrSchedulerClient::GetInputCounter(int ID) {
    EntryCheck();
    DWORD value = 0;
    if (CheckConnected() && CheckInput(ID, ZTR_PIN_GUARD_TEXT("GetInputCounter"))) {
        StoreResult(m_pScheduler->GetInputCounter(m_dwSchedulerCookie, ID, &value));
    }
    return value;
}

DWORD CZtrSchedulerClient::GetSystemTimeStamp() {
    EntryCheck();
    DWORD value = 0;
    if (CheckConnected()) {
        StoreResult(m_pScheduler->GetSystemTimeStamp(m_dwSchedulerCookie, &value));
    }
    return value;
}

void CZtrSchedulerClient::SetWakeEvent(HANDLE hEvent) {
    EntryCheck();
    if (CheckConnected()) {
        StoreResult(m_pScheduler->SetWakeEvent(m_dwSchedulerCookie, hEvent));
    }
}

void CZtrSchedulerClient::SetPollingTime(DWORD dwMsecs) {
    EntryCheck();
    if (CheckConnected()) {
        StoreResult(m_pScheduler->SetPollingTime(m_dwSchedulerCookie, dwMsecs));
    }
}

void CZtrSchedulerClient::SetInputCallback(int ID, ZTR_InputCallback pfn, DWORD_PTR dwUserData) {
    EntryCheck();
    if (CheckConnected() && CheckInput(ID, ZTR_PIN_GUARD_TEXT("SetInputCallback"))) {
        StoreResult(m_pScheduler->SetInputCallback(m_dwSchedulerCookie, ID, pfn, dwUserData));
    }
}

void* CZtrSchedulerClient::GetInputInitData(int ID) {
    EntryCheck();
    void* p = nullptr;
    if (CheckConnected() && CheckInput(ID, ZTR_PIN_GUARD_TEXT("GetInputInitData"))) {
        StoreResult(m_pScheduler->GetInputInitData(m_dwSchedulerCookie, ID, &p));
    }
    return p;
}

DWORD CZtrSchedulerClient::GetInputInitDataSize(int ID) {
    EntryCheck();
    DWORD size = 0;
    if (CheckConnected() && CheckInput(ID, ZTR_PIN_GUARD_TEXT("GetInputInitDataSize"))) {
        StoreResult(m_pScheduler->GetInputInitDataSize(m_dwSchedulerCookie, ID, &size));
    }
    return size;
}

CLSID CZtrSchedulerClient::GetInputCLSID(int ID) {
    EntryCheck();
    CLSID clsid = CLSID_NULL;
    if (CheckConnected() && CheckInput(ID, ZTR_PIN_GUARD_TEXT("GetInputCLSID"))) {
        StoreResult(m_pScheduler->GetInputCLSID(m_dwSchedulerCookie, ID, &clsid));
    }
    return clsid;
}

void CZtrSchedulerClient::SetOutputCLSID(int ID, CLSID clsid) {
    EntryCheck();
    if (CheckConnected() && CheckOutput(ID, ZTR_PIN_GUARD_TEXT("SetOutputCLSID"))) {
        StoreResult(m_pScheduler->SetOutputCLSID(m_dwSchedulerCookie, ID, clsid));
    }
}

void CZtrSchedulerClient::SetOutputIID(int ID, IID iid) {
    EntryCheck();
    if (CheckConnected() && CheckOutput(ID, ZTR_PIN_GUARD_TEXT("SetOutputIID"))) {
        StoreResult(m_pScheduler->SetOutputIID(m_dwSchedulerCookie, ID, iid));
    }
}

void CZtrSchedulerClient::SetOutputInitData(int ID, void* pInitData) {
    EntryCheck();
    if (CheckConnected() && CheckOutput(ID, ZTR_PIN_GUARD_TEXT("SetOutputInitData"))) {
        StoreResult(m_pScheduler->SetOutputInitData(m_dwSchedulerCookie, ID, pInitData));
    }
}

void CZtrSchedulerClient::StopScheduler() {
    EntryCheck();
    if (CheckConnected()) {
        StoreResult(m_pScheduler->Stop(m_dwSchedulerCookie));
    }
}

UINT CZtrSchedulerClient::SetMultimediaTimer(UINT uDelay, UINT uResolution, ZTR_TimerCallback pfn,
                                             DWORD_PTR dwUser, UINT fuEvent, UINT uInitialDelay) {
    EntryCheck();
    UINT id = 0;
    if (CheckConnected()) {
        StoreResult(m_pScheduler->SetMultimediaTimer(m_dwSchedulerCookie, uDelay, uResolution, pfn,
                                                     dwUser, fuEvent, uInitialDelay, &id));
    }
    return id;
}

void CZtrSchedulerClient::ChangeMultimediaTimer(UINT uTimerId, UINT uDelay, UINT uInitialDelay) {
    EntryCheck();
    if (CheckConnected()) {
        StoreResult(m_pScheduler->ChangeMultimediaTimer(m_dwSchedulerCookie, uTimerId, uDelay,
                                                        uInitialDelay));
    }
}

void CZtrSchedulerClient::KillMultimediaTimer(UINT uTimerId) {
    EntryCheck();
    if (CheckConnected()) {
        StoreResult(m_pScheduler->KillMultimediaTimer(m_dwSchedulerCookie, uTimerId));
    }
}

void CZtrSchedulerClient::InvokeGUICallback(ZTR_GUICallback pfn, DWORD_PTR dwUserData,
                                            DWORD dwFlags) {
    EntryCheck();
    const bool connected = ZTR_BLOCK_CHECK(m_pScheduler != nullptr, kNotConnected);
    const DWORD hostGuiThread = ZtrGetGuiThreadId();
    const DWORD guiThread = hostGuiThread != 0 ? hostGuiThread : m_dwGuiThreadId;
    if (GetCurrentThreadId() == guiThread) {
        // Through the scheduler the call-back would wait on this very thread.
        StoreResult(S_OK);
        pfn(dwUserData);
        return;
    }
    StoreResult(connected
                    ? m_pScheduler->InvokeGUICallback(m_dwSchedulerCookie, pfn, dwUserData, dwFlags)
                    : E_FAIL);
}

void CZtrSchedulerClient::InvokeSchedulerCallback(ZTR_SchedulerCallback /*pfn*/,
                                                  DWORD_PTR /*dwUserData*/, DWORD /*dwFlags*/) {
    EntryCheck();
}

bool CZtrSchedulerClient::IsConnectedToScheduler() {
    EntryCheck();
    StoreResult(S_OK);
    return m_pScheduler != nullptr;
}

bool CZtrSchedulerClient::IsBlockStartedSupported() {
    EntryCheck();
    StoreResult(S_OK);
    return m_pSchedulerEx != nullptr;
}

bool CZtrSchedulerClient::IsSampledParamSupported() {
    EntryCheck();
    StoreResult(S_OK);
    return m_pSchedulerEx != nullptr;
}

bool CZtrSchedulerClient::IsBlockStarted() {
    EntryCheck();
    BOOL b = 0;
    StoreResult(m_pSchedulerEx != nullptr ? m_pSchedulerEx->IsBlockStarted(m_dwSchedulerCookie, &b)
                                          : S_OK);
    return b != 0;
}

void CZtrSchedulerClient::SetSampledParamInfo(DWORD dwParamID, DWORD dw1, DWORD dw2, DWORD dw3,
                                              DWORD dw4, DWORD dw5) {
    EntryCheck();
    if (!CheckParam(dwParamID, ZTR_PARAM_GUARD_TEXT("SetSampledParamInfo"))) {
        return;
    }
    if (!ZTR_BLOCK_CHECK(m_pSchedulerEx != nullptr, kSampledNotSupported)) {
        StoreResult(E_FAIL);
        return;
    }
    StoreResult(m_pSchedulerEx->SetSampledParamInfo(m_dwSchedulerCookie, dwParamID, dw1, dw2, dw3,
                                                    dw4, dw5));
}

DWORD_PTR CZtrSchedulerClient::GetSampledParamValue(DWORD dwParamID) {
    EntryCheck();
    if (!CheckParam(dwParamID, ZTR_PARAM_GUARD_TEXT("GetSampledParamValue"))) {
        return 0;
    }
    if (m_pSchedulerEx == nullptr) {
        // No samples to point at: a block that reads the address must see the failure.
        StoreResult(E_FAIL);
        return 0;
    }
    DWORD_PTR value = 0;
    const HRESULT hr = m_pSchedulerEx->GetSampledParamValue(m_dwSchedulerCookie, dwParamID, &value);
    StoreResult(hr);
    return SUCCEEDED(hr) ? value : 0;
}
