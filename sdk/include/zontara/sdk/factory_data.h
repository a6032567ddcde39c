// The component record: one static CFactoryData per component class of a library, which enters the
// library's component list when the library loads and leaves it when the library unloads. The
// plug-in exports describe, create and register the components through this list.
#pragma once

#include "platform/guid.h"
#include "platform/types.h"
#include "platform/unknown.h"

// Makes a new object of a component class constructed with pCLSID and stores it in *ppNewComponent
// with no reference counted (the class factory's interface request gives the first one). S_OK, or
// E_FAIL when the object could not be allocated.
using ZtrCreatorFn = HRESULT (*)(IUnknown** ppNewComponent, const CLSID* pCLSID);

class CFactoryData {
public:
    // The texts are copied. Name and CompanyName are identifiers without blanks or dots;
    // Libraries holds the library-viewer paths, separated by ';', each made of library names
    // separated by '.'. A component with Register false is still created through
    // DllGetClassObject and registered by RegisterComponent, but DllRegisterServer and
    // DllUnregisterServer skip it. linkColor is the colour of the links carrying a datatype.
    CFactoryData(const CLSID* pCLSID, ZtrCreatorFn creator, LPCSTR Name, LPCSTR CompanyName,
                 LPCSTR Version, LPCSTR Libraries, bool Register, bool IsDatatype,
                 COLORREF linkColor = 0);
    ~CFactoryData();
    CFactoryData(const CFactoryData&) = delete;
    CFactoryData& operator=(const CFactoryData&) = delete;

    // The component list, in construction order. GetAt gives NULL outside 0 <= i < GetCount().
    static int GetCount();
    static CFactoryData* GetAt(int i);
    // The first record whose class id equals clsid, whatever its register flag; NULL when none.
    static CFactoryData* Find(REFCLSID clsid);

    const CLSID* m_pCLSID;
    ZtrCreatorFn CreateInstance;
    // "ZontaraBlock <Name>" or "ZontaraDatatype <Name>".
    char* m_szRegistryName;
    // "<CompanyName>.<g_szLibName>.<Name>.1"; the version-independent ProgID is the same text, so
    // both name one registry key.
    char* m_szProgID;
    char* m_szVerIndProgID;
    bool m_bIsDatatype;
    char* m_szVersion;
    char* m_szLibraries;
    bool m_bRegister;
    COLORREF m_LinkColor;
    int m_Index;
};
