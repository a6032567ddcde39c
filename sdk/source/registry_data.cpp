#include "zontara/sdk/registry_data.h"

#include "record_list.h"

namespace {

constinit ztr::sdk::RecordList<CRegistryData> s_typedInterfaces{};

}  // namespace

CRegistryData::CRegistryData(const CLSID* pCLSID, const IID* pIID, LPCSTR name)
    : m_pCLSID(pCLSID), m_pIID(pIID), m_szName(ztr::sdk::CopyRecordText(name)) {
    m_Index = s_typedInterfaces.Enter(this);
}

CRegistryData::~CRegistryData() {
    s_typedInterfaces.Leave(m_Index);
    ztr::sdk::FreeRecordText(m_szName);
}

int CRegistryData::GetCount() {
    return s_typedInterfaces.count;
}

CRegistryData* CRegistryData::GetAt(int i) {
    return s_typedInterfaces.At(i);
}
