// Blocks that deal with time: CAsyncBang ("AsyncBang") turns a command into a bang,
// CPeriodicBang ("PeriodicBang") emits bangs at a fixed period, CTimeDelay ("TimeDelay") outputs
// each input value a fixed time after it arrived and CTimingInfo ("TimingInfo") reports the
// timing of its input as a scalar.
//
// Times are the scheduler's 32-bit millisecond stamps, which wrap every 2^32 ms: they are only
// ever compared through their signed difference.
#pragma once

#include <atomic>
#include <list>

#include "platform/guid.h"
#include "platform/types.h"
#include "platform/unknown.h"
#include "value_copies.h"
#include "zontara/datatypes/math.h"
#include "zontara/sdk/block.h"

class CAsyncBang : public CZtrBlock {
public:
    explicit CAsyncBang(const CLSID* pCLSID);
    ~CAsyncBang() override;

    STDMETHOD(SetParam)(int ID, ZTR_PARAM_VALUE* pValue) override;
    STDMETHOD(GetParam)(int ID, ZTR_PARAM_VALUE* pValue) override;
    STDMETHOD(Init)() override;
    STDMETHOD(Execute)(DWORD dwFlags, DWORD dwParams) override;
    STDMETHOD(Done)() override;

private:
    std::atomic<HANDLE> m_hWake{nullptr};
};

class CPeriodicBang : public CZtrBlock {
public:
    explicit CPeriodicBang(const CLSID* pCLSID);

    STDMETHOD(SetParam)(int ID, ZTR_PARAM_VALUE* pValue) override;
    STDMETHOD(GetParam)(int ID, ZTR_PARAM_VALUE* pValue) override;
    STDMETHOD(Init)() override;
    STDMETHOD(Execute)(DWORD dwFlags, DWORD dwParams) override;

private:
    std::atomic<int> m_iPeriod{40};
};

class CTimeDelay : public CZtrBlock {
public:
    explicit CTimeDelay(const CLSID* pCLSID);
    ~CTimeDelay() override;

    STDMETHOD(SetParam)(int ID, ZTR_PARAM_VALUE* pValue) override;
    STDMETHOD(GetParam)(int ID, ZTR_PARAM_VALUE* pValue) override;
    STDMETHOD(Init)() override;
    STDMETHOD(Start)() override;
    STDMETHOD(Execute)(DWORD dwFlags, DWORD dwParams) override;
    STDMETHOD(Stop)() override;
    STDMETHOD(Done)() override;

private:
    struct Pending {
        IZontaraDatatype* pCopy;
        DWORD dwDue;
    };

    static void OnInput(int ID, DWORD_PTR dwUserData);
    void TakeValue();
    // Drops the entries more than "max delay" late at dwNow (when values may be lost).
    void Purge(DWORD dwNow);
    void EmptyPending();
    void PlanWake(DWORD dwPollingTime, DWORD dwFrom);

    std::atomic<int> m_iDelay{1000};
    std::atomic<bool> m_bLoseAfterMaxDelay{true};
    std::atomic<int> m_iMaxDelay{10000};
    CValueCopyMaker m_maker;
    std::list<Pending> m_pending;  // arrival order; guarded by m_csLock1
    DWORD m_dwLastPass = 0;
    DWORD m_dwNextWake = 0;
    DWORD m_dwPollingTime = 0;
};

class CTimingInfo : public CZtrBlock {
public:
    explicit CTimingInfo(const CLSID* pCLSID);

    STDMETHOD(SetParam)(int ID, ZTR_PARAM_VALUE* pValue) override;
    STDMETHOD(GetParam)(int ID, ZTR_PARAM_VALUE* pValue) override;
    STDMETHOD(Init)() override;
    STDMETHOD(Start)() override;
    STDMETHOD(Execute)(DWORD dwFlags, DWORD dwParams) override;

private:
    int m_iType = 0;  // 0 "Delta T", 1 "TimeStamp", 2 "Frames per second", 3 "Counter"
    ZTR_SCALAR_INIT_DATA m_outputInitData{0};
    DWORD m_dwLastTime = 0;
    DWORD m_dwLastCounter = 0;
};
