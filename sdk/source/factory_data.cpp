#include "zontara/sdk/factory_data.h"

#include <cstdio>

#include "record_list.h"
#include "zontara/sdk/server_state.h"

namespace {

constinit ztr::sdk::RecordList<CFactoryData> s_components{};

// The record's texts are formatted in a buffer of this size; a longer result is cut to one
// character less.
constexpr int kTextBufferSize = 1024;

const char* OrEmpty(const char* text) {
    return text != nullptr ? text : "";
}

}  // namespace

CFactoryData::CFactoryData(const CLSID* pCLSID, ZtrCreatorFn creator, LPCSTR Name,
                           LPCSTR CompanyName, LPCSTR Version, LPCSTR Libraries, bool Register,
                           bool IsDatatype, COLORREF linkColor)
    : m_pCLSID(pCLSID),
      CreateInstance(creator),
      m_bIsDatatype(IsDatatype),
      m_szVersion(ztr::sdk::CopyRecordText(Version)),
      m_szLibraries(ztr::sdk::CopyRecordText(Libraries)),
      m_bRegister(Register),
      m_LinkColor(linkColor) {
    char text[kTextBufferSize];
    std::snprintf(text, sizeof text, "%s %s", IsDatatype ? "ZontaraDatatype" : "ZontaraBlock",
                  OrEmpty(Name));
    m_szRegistryName = ztr::sdk::CopyRecordText(text);
    std::snprintf(text, sizeof text, "%s.%s.%s.1", OrEmpty(CompanyName), OrEmpty(g_szLibName),
                  OrEmpty(Name));
    m_szProgID = ztr::sdk::CopyRecordText(text);
    m_szVerIndProgID = ztr::sdk::CopyRecordText(text);
    m_Index = s_components.Enter(this);
}

CFactoryData::~CFactoryData() {
    s_components.Leave(m_Index);
    ztr::sdk::FreeRecordText(m_szRegistryName);
    ztr::sdk::FreeRecordText(m_szProgID);
    ztr::sdk::FreeRecordText(m_szVerIndProgID);
    ztr::sdk::FreeRecordText(m_szVersion);
    ztr::sdk::FreeRecordText(m_szLibraries);
}

int CFactoryData::GetCount() {
    return s_components.count;
}

CFactoryData* CFactoryData::GetAt(int i) {
    return s_components.At(i);
}

CFactoryData* CFactoryData::Find(REFCLSID clsid) {
    for (int i = 0; i < s_components.length; ++i) {
        CFactoryData* record = s_components.slots[i];
        if (record != nullptr && record->m_pCLSID != nullptr && *record->m_pCLSID == clsid)
            return record;
    }
    return nullptr;
}
