// The typed-interface record of a datatype library: one static CRegistryData per typed datatype
// interface (IDTString, IDTMatrix ...). Registering the datatype class writes each matching record
// as a named value of the class's Interface key.
#pragma once

#include "platform/guid.h"
#include "platform/types.h"

class CRegistryData {
public:
    // The name is copied; a NULL name or interface id makes the record one registration skips.
    CRegistryData(const CLSID* pCLSID, const IID* pIID, LPCSTR name);
    ~CRegistryData();
    CRegistryData(const CRegistryData&) = delete;
    CRegistryData& operator=(const CRegistryData&) = delete;

    // The registry-data list, in construction order. GetAt gives NULL outside 0 <= i < GetCount().
    static int GetCount();
    static CRegistryData* GetAt(int i);

    const CLSID* m_pCLSID;
    const IID* m_pIID;
    char* m_szName;
    int m_Index;
};
