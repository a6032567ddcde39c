#include "fuzz_classes.h"

namespace archive_fuzz {

IMPLEMENT_SERIAL(CFuzzNode, CObject, 2)
IMPLEMENT_SERIAL(CFuzzDerived, CFuzzNode, 1)
IMPLEMENT_SERIAL(CFuzzBox, CObject, 5)

CFuzzNode::~CFuzzNode() {
    for (CObject* child : m_children) {
        delete child;
    }
}

void CFuzzNode::Serialize(CArchive& ar) {
    if (ar.IsStoring()) {
        ar << m_version << m_name;
        if (m_version >= 2) {
            ztr::SerializeIntList(ar, m_numbers);
        }
        ar.WriteCount(m_children.size());
        for (CObject* child : m_children) {
            ar << child;
        }
        ar << m_peer;
        ztr::SerializePointArray(ar, m_points);
        return;
    }
    ar >> m_version >> m_name;
    if (m_version >= 2) {
        ztr::SerializeIntList(ar, m_numbers);
    }
    DWORD_PTR count = ar.ReadCount();
    m_children.reserve(count);
    for (DWORD_PTR i = 0; i < count; ++i) {
        CObject* child;
        ar >> child;
        ar.ClaimObject(child);
        m_children.push_back(child);
    }
    ar >> m_peer;
    ztr::SerializePointArray(ar, m_points);
}

void CFuzzDerived::Serialize(CArchive& ar) {
    CFuzzNode::Serialize(ar);
    if (ar.IsStoring()) {
        ar << m_double << m_float << m_short << m_char << m_guid;
    } else {
        ar >> m_double >> m_float >> m_short >> m_char >> m_guid;
    }
    ztr::SerializeRectArray(ar, m_rects);
}

void CFuzzBox::Serialize(CArchive& ar) {
    if (ar.IsStoring()) {
        ar << m_byte << m_word << m_label << static_cast<DWORD>(m_payload.size());
        ar.Write(m_payload.data(), m_payload.size());
        ar << m_holder;
        return;
    }
    DWORD size;
    ar >> m_byte >> m_word >> m_label >> size;
    ar.CheckCount(size, 1);
    m_payload.resize(size);
    ar.Read(m_payload.data(), m_payload.size());
    ar >> m_holder;
}

}  // namespace archive_fuzz
