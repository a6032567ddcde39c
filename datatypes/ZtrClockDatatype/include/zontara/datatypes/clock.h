// The periodic clock: the datatype of clock-generator outputs. Its class id, typed interface,
// dispatch twin and init data, as block libraries use them (they never link the datatype library
// itself).
//
// A clock carries no value: each arrival on a link is one tick, and its only content is its
// period, fixed by the init data. The serialised form is empty (size 0).
//
// Init data (8 bytes, little-endian):
//   offset 0        8 bytes   m_uPeriod, the period in microseconds (unsigned)
#pragma once

#include "platform/automation.h"
#include "platform/guid.h"
#include "platform/types.h"
#include "zontara/datatype.h"
#include "zontara/datatype_disp.h"

// {C2B57388-3225-4979-AFD6-EAA4517CCE54}
inline constexpr CLSID CLSID_DTPeriodicClock = {
    0xC2B57388, 0x3225, 0x4979, {0xAF, 0xD6, 0xEA, 0xA4, 0x51, 0x7C, 0xCE, 0x54}};
// {3AC13F32-F7B4-430B-A0A8-CB8D48EF996E}
inline constexpr IID IID_IDTPeriodicClock = {
    0x3AC13F32, 0xF7B4, 0x430B, {0xA0, 0xA8, 0xCB, 0x8D, 0x48, 0xEF, 0x99, 0x6E}};
// {E9BB10B4-CA93-4A60-A9D2-79E9D08ADAEF}
inline constexpr IID IID_IDTPeriodicClockDisp = {
    0xE9BB10B4, 0xCA93, 0x4A60, {0xA9, 0xD2, 0x79, 0xE9, 0xD0, 0x8A, 0xDA, 0xEF}};

struct alignas(8) ZTR_PERIODICCLOCK_INIT_DATA {
    ULONGLONG m_uPeriod;  // microseconds
};
static_assert(sizeof(ZTR_PERIODICCLOCK_INIT_DATA) == 8);

struct IDTPeriodicClock : IZontaraDatatype {
    // The period in microseconds (0 before the first Init).
    STDMETHOD_(ULONGLONG, GetPeriod)() PURE;
};

struct IDTPeriodicClockDisp : IZontaraDatatypeDisp {
    // Property "Period": the 64 bits of the period unchanged, so that a client reading the
    // currency sees the microseconds divided by 10000. E_POINTER for NULL.
    STDMETHOD(get_Period)(CY* pValue) PURE;
};
