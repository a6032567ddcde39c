// Passive blocks that route one value: COutputSwitch ("OutputSwitch") and COutputSwitch1toN
// ("1 to 4", "1 to 3", "1 to 2") send the input to one chosen output, CSwitch ("Switch") lets
// values through or holds them back, CInverter ("Inverter") passes two inputs to two outputs
// straight or crossed.
//
// The switches and the gate declare their outputs in place on the input, so publishing the
// chosen output (lock and unlock) hands on the input's own object without a copy, and only the
// blocks downstream of that output run.
#pragma once

#include <atomic>

#include "platform/guid.h"
#include "platform/types.h"
#include "platform/unknown.h"
#include "zontara/sdk/block.h"

class COutputSwitch : public CZtrBlock {
public:
    explicit COutputSwitch(const CLSID* pCLSID);

    STDMETHOD(SetParam)(int ID, ZTR_PARAM_VALUE* pValue) override;
    STDMETHOD(GetParam)(int ID, ZTR_PARAM_VALUE* pValue) override;
    STDMETHOD(Execute)(DWORD dwFlags, DWORD dwParams) override;

private:
    void DeclareOutputs();

    int m_nOutputs = 2;
    std::atomic<int> m_iActiveOutput{0};
};

class COutputSwitch1toN : public CZtrBlock {
public:
    explicit COutputSwitch1toN(const CLSID* pCLSID);

    STDMETHOD(SetParam)(int ID, ZTR_PARAM_VALUE* pValue) override;
    STDMETHOD(GetParam)(int ID, ZTR_PARAM_VALUE* pValue) override;
    STDMETHOD(Execute)(DWORD dwFlags, DWORD dwParams) override;

private:
    std::atomic<int> m_iSelector{0};
};

class CSwitch : public CZtrBlock {
public:
    explicit CSwitch(const CLSID* pCLSID);

    STDMETHOD(SetParam)(int ID, ZTR_PARAM_VALUE* pValue) override;
    STDMETHOD(GetParam)(int ID, ZTR_PARAM_VALUE* pValue) override;
    STDMETHOD(Execute)(DWORD dwFlags, DWORD dwParams) override;
    STDMETHOD(GetPrivateDataSize)(DWORD* pdwSize) override;
    STDMETHOD(SavePrivateData)(void* pData) override;
    STDMETHOD(LoadPrivateData)(DWORD dwSize, void* pData) override;

private:
    void ShowState();

    std::atomic<int> m_iMode{0};  // 0 "Switch", 1 "Trigger"
    std::atomic<bool> m_bOpen{true};
};

class CInverter : public CZtrBlock {
public:
    explicit CInverter(const CLSID* pCLSID);

    STDMETHOD(SetParam)(int ID, ZTR_PARAM_VALUE* pValue) override;
    STDMETHOD(GetParam)(int ID, ZTR_PARAM_VALUE* pValue) override;
    STDMETHOD(Init)() override;
    STDMETHOD(Check)() override;
    STDMETHOD(Execute)(DWORD dwFlags, DWORD dwParams) override;

private:
    std::atomic<bool> m_bInvert{true};
};
