#include "zontara/core/datatype_type.h"

#include "catalog_registry.h"
#include "zontara/core/common_tasks.h"
#include "zontara/core/datatype_object.h"
#include "zontara/core/library_tree.h"

IMPLEMENT_DYNAMIC(CDatatypeType, CCOMTypeInfo)

CDatatypeType::CDatatypeType(REFCLSID clsid, std::string strName, CLibraryTree* pLibraryTree)
    : CCOMTypeInfo(clsid, std::move(strName), pLibraryTree) {}

CDatatypeType::~CDatatypeType() {
    RemoveAllCommonTasks();
}

CDatatypeObject* CDatatypeType::CreateDatatypeObject() {
    auto* pObject = new CDatatypeObject(this);
    if (!pObject->Create()) {
        delete pObject;
        return nullptr;
    }
    if (m_pLibraryTree != nullptr)
        m_pLibraryTree->AddInUse();
    return pObject;
}

BOOL CDatatypeType::ReleaseDatatypeObject(CDatatypeObject* pObject) {
    if (pObject == nullptr)
        return FALSE;
    pObject->Release();
    delete pObject;
    if (m_pLibraryTree != nullptr)
        m_pLibraryTree->RemoveInUse();
    return TRUE;
}

BOOL CDatatypeType::CanConvertTo(ZTR_PARAM_CAST eCast) {
    if (eCast == ZTRP_NO_CAST)
        return TRUE;
    {
        std::lock_guard lock(m_castLock);
        const auto cached = m_conversions.find(eCast);
        if (cached != m_conversions.end())
            return cached->second;
    }
    // Asked outside the lock: the datatype's code must not run under it. Two threads asking at
    // once both ask an object and store the same answer.
    CDatatypeObject* pObject = CreateDatatypeObject();
    if (pObject == nullptr)
        return FALSE;
    const BOOL bConverts = SUCCEEDED(pObject->GetDatatype()->ConvertTo(eCast, nullptr));
    ReleaseDatatypeObject(pObject);
    std::lock_guard lock(m_castLock);
    m_conversions[eCast] = bConverts;
    return bConverts;
}

COLORREF CDatatypeType::GetDefaultLinkColor() const {
    if (IsEqualCLSID(m_clsid, CLSID_NULL))
        return 0;
    const std::string path = "CLSID\\" + ztr::GuidToString(m_clsid) + "\\linkColorRef";
    const ztr::catalog::ReadKey key(HKEY_CLASSES_ROOT, path.c_str());
    DWORD color = 0;
    return ztr::catalog::ReadDword(key.get(), nullptr, &color) ? color : 0;
}

void CDatatypeType::ResetLinkColor() {
    m_linkColor = GetDefaultLinkColor();
    m_bCustomColor = FALSE;
}

void CDatatypeType::AddCommonTask(CCommonTask* pTask, BOOL bModified) {
    pTask->SetOwner(this);
    m_commonTasks.push_back(pTask);
    m_bTasksModified = bModified;
}

void CDatatypeType::RemoveCommonTask(int nIndex) {
    if (nIndex < 0 || nIndex >= static_cast<int>(m_commonTasks.size()))
        return;
    delete m_commonTasks[static_cast<std::size_t>(nIndex)];
    m_commonTasks.erase(m_commonTasks.begin() + nIndex);
    m_bTasksModified = TRUE;
}

void CDatatypeType::SwapCommonTasks(int i, int j) {
    const int count = static_cast<int>(m_commonTasks.size());
    if (i < 0 || i >= count || j < 0 || j >= count)
        return;
    std::swap(m_commonTasks[static_cast<std::size_t>(i)],
              m_commonTasks[static_cast<std::size_t>(j)]);
    m_bTasksModified = TRUE;
}

void CDatatypeType::ResetCommonTasks() {
    RemoveAllCommonTasks();
    m_bTasksModified = FALSE;
    if (m_pLibraryTree != nullptr)
        m_pLibraryTree->LoadDefaultCommonTasks(this);
}

void CDatatypeType::RemoveAllCommonTasks() {
    for (CCommonTask* pTask : m_commonTasks)
        delete pTask;
    m_commonTasks.clear();
}

void CDatatypeType::CopyFrom(const CDatatypeType& other) {
    if (this == &other)
        return;
    if (!IsEqualCLSID(m_clsid, other.m_clsid)) {
        // The answers belong to the class.
        std::lock_guard lock(m_castLock);
        m_conversions.clear();
    }
    CCOMTypeInfo::operator=(other);
    m_linkColor = other.m_linkColor;
    m_bCustomColor = other.m_bCustomColor;
    RemoveAllCommonTasks();
    for (const CCommonTask* pTask : other.m_commonTasks) {
        auto* pCopy = new CCommonTask(*pTask);
        pCopy->SetOwner(this);
        m_commonTasks.push_back(pCopy);
    }
    m_bTasksModified = other.m_bTasksModified;
}
