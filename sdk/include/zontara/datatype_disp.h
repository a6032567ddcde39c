// The dual dispatch interface of a datatype; each typed datatype has a dispatch twin derived from
// it.
#pragma once

#include "platform/automation.h"
#include "platform/unknown.h"

struct IZontaraDatatypeDisp : IDispatch {
    // A new object of the same class, initialised with the same init data and holding a copy of
    // the payload.
    STDMETHOD(CopyTo)(IZontaraDatatypeDisp** ppDatatype) PURE;
    // The read-only property InfoStr: the text of GetInfoStr as a VT_BSTR.
    STDMETHOD(get_InfoStr)(VARIANT* pVal) PURE;
};
