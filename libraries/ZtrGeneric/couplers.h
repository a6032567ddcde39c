// Blocks that move values between schedulers: CDecoupler ("Decoupler") hands each input value to
// a scheduler of its own, so the blocks behind it run on a new thread; CCoupler ("Coupler") joins
// two inputs of different schedulers on its own scheduler.
#pragma once

#include <atomic>

#include "platform/guid.h"
#include "platform/types.h"
#include "platform/unknown.h"
#include "value_copies.h"
#include "zontara/sdk/block.h"

class CDecoupler : public CZtrBlock {
public:
    explicit CDecoupler(const CLSID* pCLSID);
    ~CDecoupler() override;

    STDMETHOD(SetParam)(int ID, ZTR_PARAM_VALUE* pValue) override;
    STDMETHOD(GetParam)(int ID, ZTR_PARAM_VALUE* pValue) override;
    STDMETHOD(Init)() override;
    STDMETHOD(Start)() override;
    STDMETHOD(Execute)(DWORD dwFlags, DWORD dwParams) override;
    STDMETHOD(Stop)() override;
    STDMETHOD(Done)() override;

private:
    static void OnInput(int ID, DWORD_PTR dwUserData);
    void TakeValue();
    void EmptyQueue();

    std::atomic<bool> m_bCanLoseData{true};
    CValueCopyMaker m_maker;
    CValueCopyQueue m_queue;  // guarded by m_csLock1
    HANDLE m_hWake = nullptr;
};

class CCoupler : public CZtrBlock {
public:
    explicit CCoupler(const CLSID* pCLSID);
    ~CCoupler() override;

    STDMETHOD(Init)() override;
    STDMETHOD(Execute)(DWORD dwFlags, DWORD dwParams) override;
    STDMETHOD(Done)() override;

private:
    static void OnInput(int ID, DWORD_PTR dwUserData);

    // Whether input 1 received a value since the last pass.
    std::atomic<bool> m_bArrived1{false};
    HANDLE m_hWake = nullptr;
};
