// The shared behaviour behind the datatype base templates (CZtrSimpleDatatype, CZtrDatatype):
// what every datatype does the same way, kept out of the templates so that it is compiled once.
#pragma once

#include <string>

#include "platform/automation.h"
#include "platform/guid.h"
#include "platform/types.h"
#include "zontara/datatype.h"
#include "zontara/datatype_disp.h"

namespace ztr::datatype {

// The copy through serialisation: the source's serialised form is unserialised into the target.
// The source must answer typedIid, the target's typed interface (E_FAIL otherwise: a value of
// another datatype is never taken for this one's). A source whose serialised size is 0 leaves the
// target as it is.
HRESULT GenericCopyFrom(IZontaraDatatype* target, REFIID typedIid, IZontaraDatatype* source);

// A new object of class clsid (through COM) initialised with self's init data and holding a copy
// of self's value, handed out as its dispatch interface. The first failing step's result; the
// half-made object is released.
HRESULT CopyTo(REFCLSID clsid, IZontaraDatatype* self, IZontaraDatatypeDisp** ppDatatype);

// self's info text as a new VT_BSTR variant.
HRESULT InfoStr(IZontaraDatatype* self, VARIANT* pVal);

// InitSized for a datatype whose init data is a fixed record of GetInitDataSize() bytes (0 for a
// datatype without init data): size 0 or a NULL pointer gives Init(NULL), the record's exact size
// gives Init(pInitData), any other size E_FAIL.
HRESULT InitSizedRecord(IZontaraDatatype* self, DWORD dwSize, void* pInitData);

// Hands out a text the object keeps (GetInfoStr): borrowed until the object next changes.
inline HRESULT HandOutText(const std::string& text, unsigned char** ppchText) {
    if (ppchText == nullptr)
        return E_POINTER;
    *ppchText = reinterpret_cast<unsigned char*>(const_cast<char*>(text.c_str()));
    return S_OK;
}

// The DISPIDs of the two members every dispatch twin has. A typed twin numbers its own members
// from kDispIdFirstTyped on, in the order of its interface.
inline constexpr DISPID kDispIdCopyTo = 1;
inline constexpr DISPID kDispIdInfoStr = 2;
inline constexpr DISPID kDispIdFirstTyped = 3;

}  // namespace ztr::datatype
