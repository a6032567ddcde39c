// The creators of the sample library's block classes.
#pragma once

#include "platform/guid.h"
#include "platform/unknown.h"

HRESULT CreateSampleCounter(IUnknown** ppNewComponent, const CLSID* pCLSID);
HRESULT CreateSampleGain(IUnknown** ppNewComponent, const CLSID* pCLSID);
HRESULT CreateSampleHidden(IUnknown** ppNewComponent, const CLSID* pCLSID);
