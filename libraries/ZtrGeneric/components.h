// The creation functions of the library's block classes, one per class, as the component records
// and the class factory call them: each makes a new block constructed with pCLSID (the class picks
// its variant from it) and stores it in *ppNewComponent, or answers E_FAIL when it cannot.
#pragma once

#include "zontara/sdk/factory_data.h"

HRESULT CreateAddItem(IUnknown** ppNewComponent, const CLSID* pCLSID);
HRESULT CreateAddList(IUnknown** ppNewComponent, const CLSID* pCLSID);
HRESULT CreateAsyncBang(IUnknown** ppNewComponent, const CLSID* pCLSID);
HRESULT CreateSnapshot(IUnknown** ppNewComponent, const CLSID* pCLSID);
HRESULT CreateCopier(IUnknown** ppNewComponent, const CLSID* pCLSID);
HRESULT CreateCoupler(IUnknown** ppNewComponent, const CLSID* pCLSID);
HRESULT CreateDecoupler(IUnknown** ppNewComponent, const CLSID* pCLSID);
HRESULT CreateExecute(IUnknown** ppNewComponent, const CLSID* pCLSID);
HRESULT CreateExtractItem(IUnknown** ppNewComponent, const CLSID* pCLSID);
HRESULT CreateStringFromScalar(IUnknown** ppNewComponent, const CLSID* pCLSID);
HRESULT CreateGetNumItems(IUnknown** ppNewComponent, const CLSID* pCLSID);
HRESULT CreateInputSwitch(IUnknown** ppNewComponent, const CLSID* pCLSID);
HRESULT CreateInverter(IUnknown** ppNewComponent, const CLSID* pCLSID);
HRESULT CreateStringListFiles(IUnknown** ppNewComponent, const CLSID* pCLSID);
HRESULT CreateLoadFromFile(IUnknown** ppNewComponent, const CLSID* pCLSID);
HRESULT CreateMakeList(IUnknown** ppNewComponent, const CLSID* pCLSID);
HRESULT CreateInputSwitchNto1(IUnknown** ppNewComponent, const CLSID* pCLSID);
HRESULT CreateOutputSwitch1toN(IUnknown** ppNewComponent, const CLSID* pCLSID);
HRESULT CreateOutputSwitch(IUnknown** ppNewComponent, const CLSID* pCLSID);
HRESULT CreatePeriodicBang(IUnknown** ppNewComponent, const CLSID* pCLSID);
HRESULT CreatePiper(IUnknown** ppNewComponent, const CLSID* pCLSID);
HRESULT CreateQueue(IUnknown** ppNewComponent, const CLSID* pCLSID);
HRESULT CreateQuit(IUnknown** ppNewComponent, const CLSID* pCLSID);
HRESULT CreateSaveToFile(IUnknown** ppNewComponent, const CLSID* pCLSID);
HRESULT CreateStringConcatenate(IUnknown** ppNewComponent, const CLSID* pCLSID);
HRESULT CreateRemoveSpaces(IUnknown** ppNewComponent, const CLSID* pCLSID);
HRESULT CreateStringFromFile(IUnknown** ppNewComponent, const CLSID* pCLSID);
HRESULT CreateStringGenerator(IUnknown** ppNewComponent, const CLSID* pCLSID);
HRESULT CreateStringLogToFile(IUnknown** ppNewComponent, const CLSID* pCLSID);
HRESULT CreateStringToMessageBar(IUnknown** ppNewComponent, const CLSID* pCLSID);
HRESULT CreateStringDisplay(IUnknown** ppNewComponent, const CLSID* pCLSID);
HRESULT CreateSwitch(IUnknown** ppNewComponent, const CLSID* pCLSID);
HRESULT CreateTimeDelay(IUnknown** ppNewComponent, const CLSID* pCLSID);
HRESULT CreateTimingInfo(IUnknown** ppNewComponent, const CLSID* pCLSID);
HRESULT CreateStringToScalar(IUnknown** ppNewComponent, const CLSID* pCLSID);
HRESULT CreateVector(IUnknown** ppNewComponent, const CLSID* pCLSID);
