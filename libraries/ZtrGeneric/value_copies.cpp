#include "value_copies.h"

#include <cstring>

#include "zontara/contract_ids.h"
#include "zontara/sdk/private_datatype.h"
#include "zontara/sdk/sdk_startup.h"

HRESULT CValueCopyMaker::Take(CZtrBlock* pBlock, int ID) {
    Clear();
    m_clsid = pBlock->GetInputCLSID(ID);
    HRESULT hr = ZtrGetErrorCode();
    auto* pData = static_cast<const unsigned char*>(pBlock->GetInputInitData(ID));
    DWORD dwSize = pBlock->GetInputInitDataSize(ID);
    if (pData != nullptr && dwSize > 0) {
        m_initData.assign(pData, pData + dwSize);
    }
    return hr;
}

void CValueCopyMaker::Clear() {
    m_clsid = CLSID_NULL;
    m_initData.clear();
}

IZontaraDatatype* CValueCopyMaker::Create() {
    auto* pCopy =
        static_cast<IZontaraDatatype*>(ZtrCreateDatatype(&m_clsid, &IID_IZontaraDatatype));
    if (pCopy == nullptr) {
        return nullptr;
    }
    if (FAILED(pCopy->Init(GetInitData()))) {
        ZtrReleaseDatatype(pCopy);
        return nullptr;
    }
    return pCopy;
}

void ReleaseValueCopy(IZontaraDatatype* pCopy) {
    if (pCopy != nullptr) {
        pCopy->Done();
        ZtrReleaseDatatype(pCopy);
    }
}
