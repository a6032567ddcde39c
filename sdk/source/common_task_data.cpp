#include "zontara/sdk/common_task_data.h"

#include "record_list.h"

namespace {

constinit ztr::sdk::RecordList<CCommonTaskData> s_commonTasks{};

const CLSID& IdOrNull(const CLSID* id) {
    return id != nullptr ? *id : CLSID_NULL;
}

}  // namespace

CCommonTaskData::CCommonTaskData(const CLSID* pDatatype, LPCSTR ShortName, LPCSTR LongName,
                                 LPCSTR Macro)
    : m_pDatatype(pDatatype),
      m_szShortName(ztr::sdk::CopyRecordText(ShortName)),
      m_szLongName(ztr::sdk::CopyRecordText(LongName)),
      m_szMacro(ztr::sdk::CopyRecordText(Macro)),
      m_pBlockCLSID(nullptr) {
    m_Index = s_commonTasks.Enter(this);
}

CCommonTaskData::CCommonTaskData(const CLSID* pDatatype, LPCSTR ShortName, LPCSTR LongName,
                                 const CLSID* pBlock)
    : m_pDatatype(pDatatype),
      m_szShortName(ztr::sdk::CopyRecordText(ShortName)),
      m_szLongName(ztr::sdk::CopyRecordText(LongName)),
      m_szMacro(nullptr),
      m_pBlockCLSID(pBlock) {
    m_Index = s_commonTasks.Enter(this);
}

CCommonTaskData::~CCommonTaskData() {
    s_commonTasks.Leave(m_Index);
    ztr::sdk::FreeRecordText(m_szShortName);
    ztr::sdk::FreeRecordText(m_szLongName);
    ztr::sdk::FreeRecordText(m_szMacro);
}

int CCommonTaskData::GetCount() {
    return s_commonTasks.count;
}

CCommonTaskData* CCommonTaskData::GetAt(int i) {
    return s_commonTasks.At(i);
}

bool CCommonTaskData::IsForDatatype(const CLSID* pDatatype) const {
    return IdOrNull(m_pDatatype) == IdOrNull(pDatatype);
}
