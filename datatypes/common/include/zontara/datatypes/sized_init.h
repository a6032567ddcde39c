// Initialisation with the size of the init data known.
//
// IZontaraDatatype::Init takes a bare pointer: the datatype reads its own record from it and has to
// trust that the record is all there. Whoever holds init data with its size (a list handing each
// item its part, a player reading init data from a recording, a stream receiving it) asks the
// object for this interface instead, so that init data of the wrong size is refused rather than
// read past its end. Every datatype on the shared base answers it.
#pragma once

#include "platform/guid.h"
#include "platform/types.h"
#include "platform/unknown.h"

// {C18B07C0-AF4C-4B8E-A3EE-1142B8CF6B0F}
inline constexpr IID IID_IZtrDatatypeSizedInit = {
    0xC18B07C0, 0xAF4C, 0x4B8E, {0xA3, 0xEE, 0x11, 0x42, 0xB8, 0xCF, 0x6B, 0x0F}};

struct IZtrDatatypeSizedInit : IUnknown {
    // Init with the dwSize bytes at pInitData. A size of 0 (or a NULL pointer) means no init data
    // and acts as Init(NULL). Otherwise the size must be exactly that of the datatype's init-data
    // record (for a datatype whose init data describes its own length, exactly that length);
    // anything else fails with E_FAIL and leaves the object as it was.
    STDMETHOD(InitSized)(DWORD dwSize, void* pInitData) PURE;
};
