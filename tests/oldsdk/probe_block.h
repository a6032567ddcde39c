// A block of the older generation built the way its wizard's template builds one, with the
// describing members given by the test.
#pragma once

#include <vector>

#include "zontara/oldsdk/block.h"

namespace oldsdktest {

struct ProbeShape {
    bool active = false;
    bool customDialog = false;
    bool ownerDrawn = false;
    int inputs = 0;
    int requiredAtInit = 0;
    int requiredAtExec = 0;
    int outputs = 0;
    int params = 0;
    DWORD privateDataSize = 0;
};

class ProbeBlock : public CZtrOldBlock {
public:
    explicit ProbeBlock(const ProbeShape& shape, bool* destroyed = nullptr);
    ~ProbeBlock() override;

    STDMETHOD(SetParam)(int ID, ZTR_PARAM_VALUE* pValue) override;
    STDMETHOD(GetParam)(int ID, ZTR_PARAM_VALUE* pValue) override;
    STDMETHOD(Init)() override;
    STDMETHOD(Check)() override;
    STDMETHOD(Start)() override;
    STDMETHOD(Stop)() override;
    STDMETHOD(Done)() override;
    STDMETHOD(OpenCustomDlg)(HWND* pWnd) override;
    STDMETHOD(CloseCustomDlg)() override;
    STDMETHOD(OnPaint)(HDC hDC, RECT rect) override;
    STDMETHOD(SavePrivateData)(void* pData) override;

    HRESULT OnExecute() override;
    HRESULT OnLoadPrivateData(void* pData) override;

    // The record as the block keeps it, for a test that writes into it as a constructor would.
    ZTR_BLOCK_INFO& Record() { return m_BlockInfo; }

    HRESULT executeResult = S_OK;
    int executeCalls = 0;
    HRESULT loadResult = S_OK;
    std::vector<void*> loadedData;

private:
    bool* m_pDestroyed;
};

}  // namespace oldsdktest
