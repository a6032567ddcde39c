#include "zontara/core/datatype_object.h"

#include "platform/com.h"
#include "zontara/contract_ids.h"
#include "zontara/core/datatype_type.h"

CDatatypeObject::~CDatatypeObject() {
    Release();
}

BOOL CDatatypeObject::Create() {
    if (m_pDatatype != nullptr)
        return TRUE;
    void* pObject = nullptr;
    if (FAILED(CoCreateInstance(m_pType->GetCLSID(), nullptr, CLSCTX_INPROC_SERVER,
                                IID_IZontaraDatatype, &pObject)) ||
        pObject == nullptr) {
        return FALSE;
    }
    m_pDatatype = static_cast<IZontaraDatatype*>(pObject);
    return TRUE;
}

void* CDatatypeObject::GetInterface(REFIID riid) {
    if (m_pDatatype == nullptr)
        return nullptr;
    for (const auto& [iid, pKept] : m_interfaces) {
        if (iid == riid)
            return pKept;
    }
    void* pInterface = nullptr;
    if (FAILED(m_pDatatype->QueryInterface(riid, &pInterface)) || pInterface == nullptr)
        return nullptr;
    m_interfaces.emplace_back(riid, static_cast<IUnknown*>(pInterface));
    return pInterface;
}

BOOL CDatatypeObject::Release() {
    for (const auto& [iid, pInterface] : m_interfaces)
        pInterface->Release();
    m_interfaces.clear();
    if (m_pDatatype != nullptr) {
        if (m_bInitialized) {
            m_pDatatype->Done();
            m_bInitialized = 0;
        }
        m_pDatatype->Release();
        m_pDatatype = nullptr;
    }
    return TRUE;
}
