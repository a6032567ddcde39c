// Counter: an active block that adds its step to a running count on every pass and publishes the
// count on its output. Its private data is the count it starts from (4 bytes, little-endian).
#pragma once

#include "zontara/oldsdk/block.h"

class CCounterBlock : public CZtrOldBlock {
public:
    static HRESULT CreateInstance(IUnknown** ppNewComponent);

    CCounterBlock();
    ~CCounterBlock() override;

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
    enum { kParamStep = 0 };

    int m_iStep = 1;
    int m_iStartValue = 0;
    int m_iCount = 0;
};
