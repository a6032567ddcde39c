// The component categories manager: which classes implement (or require) which categories.
//
// Kept in the registry where Windows keeps it, under HKEY_CLASSES_ROOT:
//   Component Categories\{catid}                        one value per locale, named by the locale
//                                                       id in hex ("409"), holding the description
//   CLSID\{clsid}\Implemented Categories\{catid}        the class implements the category
//   CLSID\{clsid}\Required Categories\{catid}           the class needs its container to support it
// Create it with CoCreateInstance(CLSID_StdComponentCategoriesMgr, nullptr,
// CLSCTX_INPROC_SERVER, IID_ICatRegister or IID_ICatInformation, ...): the COM runtime serves it
// itself, no registration needed. Descriptions are `char` text, as all registry text here.
#pragma once

#include "platform/unknown.h"

// {0002E005-0000-0000-C000-000000000046}
inline constexpr CLSID CLSID_StdComponentCategoriesMgr = {
    0x0002E005, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};
// {0002E000-0000-0000-C000-000000000046}
inline constexpr IID IID_IEnumGUID = {
    0x0002E000, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};
inline constexpr IID IID_IEnumCLSID = IID_IEnumGUID;
inline constexpr IID IID_IEnumCATID = IID_IEnumGUID;
// {0002E011-0000-0000-C000-000000000046}
inline constexpr IID IID_IEnumCATEGORYINFO = {
    0x0002E011, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};
// {0002E012-0000-0000-C000-000000000046}
inline constexpr IID IID_ICatRegister = {
    0x0002E012, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};
// {0002E013-0000-0000-C000-000000000046}
inline constexpr IID IID_ICatInformation = {
    0x0002E013, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};

inline constexpr HRESULT CAT_E_CATIDNOEXIST = static_cast<HRESULT>(0x80040160);
inline constexpr HRESULT CAT_E_NODESCRIPTION = static_cast<HRESULT>(0x80040161);

struct CATEGORYINFO {
    CATID catid;
    LCID lcid;
    char szDescription[128];  // zero-terminated unless all 128 characters are used
};
using LPCATEGORYINFO = CATEGORYINFO*;

// Next copies up to celt items and returns S_OK when it copied celt, S_FALSE when it reached the
// end first; pceltFetched may be NULL only when celt is 1. Skip returns S_FALSE when it reached
// the end. A clone starts at the same position and moves on its own.
struct IEnumGUID : IUnknown {
    STDMETHOD(Next)(ULONG celt, GUID* rgelt, ULONG* pceltFetched) PURE;
    STDMETHOD(Skip)(ULONG celt) PURE;
    STDMETHOD(Reset)() PURE;
    STDMETHOD(Clone)(IEnumGUID** ppenum) PURE;
};
using IEnumCLSID = IEnumGUID;
using IEnumCATID = IEnumGUID;

struct IEnumCATEGORYINFO : IUnknown {
    STDMETHOD(Next)(ULONG celt, CATEGORYINFO* rgelt, ULONG* pceltFetched) PURE;
    STDMETHOD(Skip)(ULONG celt) PURE;
    STDMETHOD(Reset)() PURE;
    STDMETHOD(Clone)(IEnumCATEGORYINFO** ppenum) PURE;
};

struct ICatRegister : IUnknown {
    // Writes each category's description under its locale (other locales' texts stay).
    STDMETHOD(RegisterCategories)(ULONG cCategories, const CATEGORYINFO* rgCategoryInfo) PURE;
    // Removes the categories with all their descriptions; class memberships stay.
    STDMETHOD(UnRegisterCategories)(ULONG cCategories, const CATID* rgcatid) PURE;
    STDMETHOD(RegisterClassImplCategories)
    (REFCLSID rclsid, ULONG cCategories, const CATID* rgcatid) PURE;
    // Removes the memberships, and the class's "Implemented Categories" key once it is empty.
    STDMETHOD(UnRegisterClassImplCategories)
    (REFCLSID rclsid, ULONG cCategories, const CATID* rgcatid) PURE;
    STDMETHOD(RegisterClassReqCategories)
    (REFCLSID rclsid, ULONG cCategories, const CATID* rgcatid) PURE;
    STDMETHOD(UnRegisterClassReqCategories)
    (REFCLSID rclsid, ULONG cCategories, const CATID* rgcatid) PURE;
};

struct ICatInformation : IUnknown {
    // Every registered category, with its description in lcid or, when it has none there, in the
    // first locale it has (the item's lcid says which).
    STDMETHOD(EnumCategories)(LCID lcid, IEnumCATEGORYINFO** ppenumCategoryInfo) PURE;
    // The description in exactly that locale, in CoTaskMemAlloc'd memory. CAT_E_CATIDNOEXIST for
    // an unknown category, CAT_E_NODESCRIPTION when it has no text in that locale.
    STDMETHOD(GetCategoryDesc)(REFCATID rcatid, LCID lcid, LPSTR* pszDesc) PURE;
    // The classes that implement every category of rgcatidImpl (cImplemented (ULONG)-1: whatever
    // they implement) and require nothing outside rgcatidReq (cRequired (ULONG)-1: whatever they
    // require), in registry order. The list is read when the enumerator is made.
    STDMETHOD(EnumClassesOfCategories)
    (ULONG cImplemented, const CATID* rgcatidImpl, ULONG cRequired, const CATID* rgcatidReq,
     IEnumCLSID** ppenumClsid) PURE;
    // S_OK when the class passes the same test, S_FALSE when not.
    STDMETHOD(IsClassOfCategories)
    (REFCLSID rclsid, ULONG cImplemented, const CATID* rgcatidImpl, ULONG cRequired,
     const CATID* rgcatidReq) PURE;
    STDMETHOD(EnumImplCategoriesOfClass)(REFCLSID rclsid, IEnumCATID** ppenumCatid) PURE;
    STDMETHOD(EnumReqCategoriesOfClass)(REFCLSID rclsid, IEnumCATID** ppenumCatid) PURE;
};
