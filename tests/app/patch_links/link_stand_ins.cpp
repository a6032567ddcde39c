#include "link_stand_ins.h"

IMPLEMENT_SERIAL(CPatchView, CObject, 2)
IMPLEMENT_SERIAL(CTestBlockView, CBlockView, 2)
IMPLEMENT_SERIAL(CTestChanger, CObjectView, 2)

CPatchView::CPatchView() : m_pPatchData(s_pLoadPatchData) {}

CPatchView::~CPatchView() = default;

void CPatchView::Serialize(CArchive& ar) {
    if (ar.IsStoring()) {
        ar.WriteCount(m_objects.size());
        for (const auto& pObject : m_objects) {
            ar.WriteObject(pObject.get());
        }
        return;
    }
    const DWORD_PTR count = ar.ReadCount();
    for (DWORD_PTR i = 0; i < count; ++i) {
        CObject* const pObject = ar.ReadObject(RUNTIME_CLASS(CObjectView));
        ar.ClaimObject(pObject);
        m_objects.emplace_back(static_cast<CObjectView*>(pObject));
    }
}

namespace testing_support {

std::vector<BYTE> Store(const CObject* pObject) {
    CMemFile file;
    CArchive ar(&file, CArchive::store);
    ar.WriteObject(pObject);
    ar.Close();
    return file.GetData();
}

std::unique_ptr<CPatchView> LoadPatch(const std::vector<BYTE>& bytes) {
    CMemFile file(bytes);
    CArchive ar(&file, CArchive::load);
    CObject* const pObject = ar.ReadObject(RUNTIME_CLASS(CPatchView));
    ar.ClaimObject(pObject);
    return std::unique_ptr<CPatchView>(static_cast<CPatchView*>(pObject));
}

}  // namespace testing_support
