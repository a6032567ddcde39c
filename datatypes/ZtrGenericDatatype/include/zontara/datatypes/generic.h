// The generic datatypes: bang, string and list. Their class ids, typed interfaces and dispatch
// twins, as block libraries use them (they never link the datatype library itself).
//
// List init data (no record; little-endian, packed):
//   offset 0        4 bytes   N, the number of items
//   offset 4        16 x N    the class id of each item's datatype, item 0 first
//   then, per item  4 bytes   S, the size of the item's init data, followed by those S bytes
// Total 4 + 20 N + S0 + ... + S(N-1). An item whose datatype has no init data has S = 0.
//
// Serialised list:
//   offset 0        4 bytes   N
//   offset 4        4 x N     Z0 .. Z(N-1), each item's serialised size
//   offset 4 + 4N             each item's serialised value, item 0 first, no padding
// Total 4 + 4N + Z0 + ... + Z(N-1). A serialised string is its characters without a terminator;
// a serialised bang is empty.
#pragma once

#include "platform/automation.h"
#include "platform/guid.h"
#include "platform/types.h"
#include "zontara/contract_ids.h"
#include "zontara/datatype.h"
#include "zontara/datatype_disp.h"

// ---- Classes -----------------------------------------------------------------------------------

// The bang: an event without a value. It has no typed interface: use IZontaraDatatype.
// {DFFFF23D-A870-45A6-9FFE-DF921EFCA506}
inline constexpr CLSID CLSID_DTBang = {
    0xDFFFF23D, 0xA870, 0x45A6, {0x9F, 0xFE, 0xDF, 0x92, 0x1E, 0xFC, 0xA5, 0x06}};
// {3B465A9A-F28B-4FEF-BB39-82827C49E7AA}
inline constexpr CLSID CLSID_DTList = {
    0x3B465A9A, 0xF28B, 0x4FEF, {0xBB, 0x39, 0x82, 0x82, 0x7C, 0x49, 0xE7, 0xAA}};
// {DF357CAF-E8AB-41AF-B775-76F0C0255B1C}
inline constexpr CLSID CLSID_DTString = {
    0xDF357CAF, 0xE8AB, 0x41AF, {0xB7, 0x75, 0x76, 0xF0, 0xC0, 0x25, 0x5B, 0x1C}};

// ---- Interface ids -----------------------------------------------------------------------------

// {4072BE1B-21F3-4C0F-9F53-CF8379B7E3C0}
inline constexpr IID IID_IDTList = {
    0x4072BE1B, 0x21F3, 0x4C0F, {0x9F, 0x53, 0xCF, 0x83, 0x79, 0xB7, 0xE3, 0xC0}};
// {4FBB1803-9DA6-42BB-B2AE-8CC273B61F24}
inline constexpr IID IID_IDTListDisp = {
    0x4FBB1803, 0x9DA6, 0x42BB, {0xB2, 0xAE, 0x8C, 0xC2, 0x73, 0xB6, 0x1F, 0x24}};
// {26308782-5E70-436D-BCF5-65D12683A31B}
inline constexpr IID IID_IDTString = {
    0x26308782, 0x5E70, 0x436D, {0xBC, 0xF5, 0x65, 0xD1, 0x26, 0x83, 0xA3, 0x1B}};
// {1E6B207F-62AD-45BF-A374-2CF16E0093C8}
inline constexpr IID IID_IDTStringDisp = {
    0x1E6B207F, 0x62AD, 0x45BF, {0xA3, 0x74, 0x2C, 0xF1, 0x6E, 0x00, 0x93, 0xC8}};

// ---- String ------------------------------------------------------------------------------------

// A text of 8-bit characters (UTF-8). No init data.
struct IDTString : IZontaraDatatype {
    // The text, borrowed until the object next changes; NULL when the text is empty.
    STDMETHOD_(unsigned char*, GetValue)() PURE;
    // The text becomes a copy of szValue (up to its terminator); NULL empties it.
    STDMETHOD_(void, SetValue)(unsigned char* szValue) PURE;
    // The number of characters.
    STDMETHOD_(int, GetLength)() PURE;
    // With szBuffer not NULL and iBufferLength positive: copies at most iBufferLength characters
    // and fills the rest of the iBufferLength bytes with zeros; a text of iBufferLength
    // characters or more is copied without a terminating zero.
    STDMETHOD_(void, CopyValue)(unsigned char* szBuffer, int iBufferLength) PURE;
};

struct IDTStringDisp : IZontaraDatatypeDisp {
    // Property "value": the text as a new wide string; E_POINTER for NULL.
    STDMETHOD(get_value)(BSTR* pValue) PURE;
};

// ---- List --------------------------------------------------------------------------------------

// A fixed sequence of datatype objects of any datatype library, each with a counter and a time
// stamp; its shape comes from its init data. Indexes at or above GetNumItems() are ignored:
// getters give NULL or 0, setters do nothing.
struct IDTList : IZontaraDatatype {
    STDMETHOD_(DWORD, GetNumItems)() PURE;
    // The item itself, borrowed (no reference added).
    STDMETHOD_(IZontaraDatatype*, GetValue)(DWORD dwItemIndex) PURE;
    STDMETHOD_(DWORD, GetTimestamp)(DWORD dwItemIndex) PURE;
    STDMETHOD_(DWORD, GetCounter)(DWORD dwItemIndex) PURE;
    // The item copies pDatatype with its own CopyFrom (whose result is not reported); its counter
    // and time stamp become 0.
    STDMETHOD_(void, SetValue)(DWORD dwItemIndex, IZontaraDatatype* pDatatype) PURE;
    // The same copy; the counter and time stamp become the ones given.
    STDMETHOD_(void, SetValueAndMetadata)
    (DWORD dwItemIndex, IZontaraDatatype* pDatatype, DWORD dwCounter, DWORD dwTimeStamp) PURE;
};

// Properties taking an item index: E_ACCESSDENIED for an index that is negative or not below the
// item count, E_POINTER for a NULL result.
struct IDTListDisp : IZontaraDatatypeDisp {
    // Property "value": the item's dispatch interface (a new reference).
    STDMETHOD(get_value)(LONG ItemIndex, IZontaraDatatypeDisp** pValue) PURE;
    // Properties "Timestamp" and "Counter".
    STDMETHOD(get_Timestamp)(LONG ItemIndex, LONG* Timestamp) PURE;
    STDMETHOD(get_Counter)(LONG ItemIndex, LONG* Counter) PURE;
};
