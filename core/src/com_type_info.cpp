#include "zontara/core/com_type_info.h"

IMPLEMENT_DYNAMIC(CCOMTypeInfo, CObject)

CCOMTypeInfo::CCOMTypeInfo(REFCLSID clsid, std::string strName, CLibraryTree* pLibraryTree)
    : m_clsid(clsid), m_strName(std::move(strName)), m_pLibraryTree(pLibraryTree) {}
