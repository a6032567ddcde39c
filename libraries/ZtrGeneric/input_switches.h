// Blocks that choose among several inputs of one datatype, or merge them, into one output:
// CInputSwitch ("InputSwitch"), CInputSwitchNto1 ("4 to 1" ... "2 to 1 Sync") and CPiper
// ("Piper_4_1" ... "Piper_2_1").
//
// The active forms take values on the producers' scheduler threads (input call-backs) and hand
// them to their own scheduler through a queue of private copies, so they also join data flows
// that run on different schedulers.
#pragma once

#include <atomic>

#include "platform/guid.h"
#include "platform/types.h"
#include "platform/unknown.h"
#include "value_copies.h"
#include "zontara/sdk/block.h"

// What the three classes share: the choice inputs, the selection queue and its wake event.
class CChoiceBlock : public CZtrBlock {
public:
    STDMETHOD(Stop)() override;
    STDMETHOD(Done)() override;

protected:
    explicit CChoiceBlock(const CLSID* pCLSID) : CZtrBlock(pCLSID) {}
    ~CChoiceBlock() override;

    virtual int FirstChoice() const = 0;
    virtual int NumChoices() const = 0;
    // Whether a value arriving on input ID is taken, and whether a value is dropped while the
    // queue already holds one.
    virtual bool TakesInput(int ID) const = 0;
    virtual bool DropsWhileBusy() const = 0;
    // Reports the first mismatch that Check finds at choice input `choice`.
    virtual void ReportClassMismatch(int choice) = 0;
    virtual void ReportInitDataMismatch(int choice) = 0;

    // Declares choice input i with "Input %d" at pin FirstChoice() + i.
    void DeclareChoices();
    // Records the first choice's class and init data; for the active forms, also creates the
    // wake event and registers the call-backs (the failure is reported when bReportFailure).
    HRESULT InitSelection(bool bActive, bool bReportFailure);
    // Compares every choice input after the first with the first one; bOnlyWithInitData skips
    // the inputs that have no init data.
    HRESULT CheckChoices(bool bOnlyWithInitData);
    // A pass of an active form: publishes the oldest queued value.
    HRESULT ExecuteQueued();
    // A passive pass that copies choice input `pin` into output 0.
    HRESULT CopyInputToOutput(int pin);

    CValueCopyMaker m_maker;

private:
    static void OnInput(int ID, DWORD_PTR dwUserData);
    void TakeValue(int ID);
    void EmptyQueue();

    CValueCopyQueue m_queue;  // guarded by m_csLock1
    HANDLE m_hWake = nullptr;
    bool m_bActive = false;
};

class CInputSwitch : public CChoiceBlock {
public:
    explicit CInputSwitch(const CLSID* pCLSID);

    STDMETHOD(SetParam)(int ID, ZTR_PARAM_VALUE* pValue) override;
    STDMETHOD(GetParam)(int ID, ZTR_PARAM_VALUE* pValue) override;
    STDMETHOD(Init)() override;
    STDMETHOD(Check)() override;
    STDMETHOD(Execute)(DWORD dwFlags, DWORD dwParams) override;

protected:
    int FirstChoice() const override { return m_iFirstChoice; }
    int NumChoices() const override { return m_nInputs; }
    bool TakesInput(int ID) const override { return ID == m_iFirstChoice + m_iActiveInput; }
    bool DropsWhileBusy() const override { return m_bCanLoseData; }
    void ReportClassMismatch(int choice) override;
    void ReportInitDataMismatch(int choice) override;

private:
    void DeclarePins();
    void DeclareMode();

    int m_iMode = 0;
    int m_nInputs = 2;
    // Read by the call-backs on the producers' threads.
    std::atomic<int> m_iActiveInput{0};
    std::atomic<bool> m_bCanLoseData{false};
    int m_iFirstChoice = 0;
};

class CInputSwitchNto1 : public CChoiceBlock {
public:
    explicit CInputSwitchNto1(const CLSID* pCLSID);

    STDMETHOD(SetParam)(int ID, ZTR_PARAM_VALUE* pValue) override;
    STDMETHOD(GetParam)(int ID, ZTR_PARAM_VALUE* pValue) override;
    STDMETHOD(Init)() override;
    STDMETHOD(Check)() override;
    STDMETHOD(Execute)(DWORD dwFlags, DWORD dwParams) override;

protected:
    int FirstChoice() const override { return 0; }
    int NumChoices() const override { return m_nChoices; }
    bool TakesInput(int ID) const override { return ID == m_iSel; }
    bool DropsWhileBusy() const override { return m_bCanLoseData; }
    void ReportClassMismatch(int choice) override;
    void ReportInitDataMismatch(int choice) override;

private:
    int m_nChoices;
    bool m_bActive;
    std::atomic<int> m_iSel{0};
    std::atomic<bool> m_bCanLoseData{true};
};

class CPiper : public CChoiceBlock {
public:
    explicit CPiper(const CLSID* pCLSID);

    STDMETHOD(Init)() override;
    STDMETHOD(Check)() override;
    STDMETHOD(Execute)(DWORD dwFlags, DWORD dwParams) override;

protected:
    int FirstChoice() const override { return 0; }
    int NumChoices() const override { return m_nChoices; }
    bool TakesInput(int /*ID*/) const override { return true; }
    bool DropsWhileBusy() const override { return false; }
    void ReportClassMismatch(int choice) override;
    void ReportInitDataMismatch(int choice) override;

private:
    int m_nChoices;
};
