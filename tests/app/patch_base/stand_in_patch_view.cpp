#include "stand_in_patch_view.h"

#include <cstring>

IMPLEMENT_SERIAL(CPatchView, CObject, 2)

CPatchView::CPatchView() {
    m_font.SetLogFont(testing_support::MakeLogFont(-13, "Sans"));
}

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

UINT CPatchView::NewControlID(CObjectView* pObject) {
    m_controls[m_nNextID] = pObject;
    return m_nNextID++;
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

LOGFONT MakeLogFont(LONG height, const char* faceName) {
    LOGFONT lf{};
    lf.lfHeight = height;
    lf.lfWeight = 400;
    std::strncpy(lf.lfFaceName, faceName, LF_FACESIZE - 1);
    return lf;
}

}  // namespace testing_support
