// Gain: a passive block that multiplies the number on its input by its factor and publishes the
// product on its output, which takes the datatype class of the input.
#pragma once

#include "zontara/oldsdk/block.h"
#include "zontara/oldsdk/locks.h"

class CGainBlock : public CZtrOldBlock {
public:
    static HRESULT CreateInstance(IUnknown** ppNewComponent);

    CGainBlock();
    ~CGainBlock() override;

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

private:
    enum { kParamFactor = 0 };

    // Set on the GUI thread or the scheduler thread, read by every pass.
    CZtrCriticalSection m_csFactor;
    double m_dFactor = 1.0;
};
