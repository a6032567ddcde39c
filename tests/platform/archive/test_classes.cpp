#include "test_classes.h"

namespace archive_test {

int g_liveObjects = 0;

IMPLEMENT_SERIAL(CTestNode, CObject, 1)
IMPLEMENT_SERIAL(CTestLeaf, CTestNode, 1)
IMPLEMENT_SERIAL(CTestOther, CObject, 3)
IMPLEMENT_DYNAMIC(CTestDynamic, CObject)
IMPLEMENT_DYNCREATE(CTestCreatable, CObject)

CTestNode::~CTestNode() {
    for (CObject* child : m_children) {
        delete child;
    }
    --g_liveObjects;
}

void CTestNode::Serialize(CArchive& ar) {
    if (ar.IsStoring()) {
        ar << m_value << m_name;
        ar.WriteCount(m_children.size());
        for (CObject* child : m_children) {
            ar << child;
        }
        ar << m_peer;
    } else {
        ar >> m_value >> m_name;
        DWORD_PTR count = ar.ReadCount();
        for (DWORD_PTR i = 0; i < count; ++i) {
            CObject* child;
            ar >> child;
            ar.ClaimObject(child);
            m_children.push_back(child);
        }
        ar >> m_peer;
    }
}

void CTestLeaf::Serialize(CArchive& ar) {
    CTestNode::Serialize(ar);
    if (ar.IsStoring()) {
        ar << m_weight;
    } else {
        ar >> m_weight;
    }
}

void CTestOther::Serialize(CArchive& ar) {
    if (ar.IsStoring()) {
        ar << m_word;
    } else {
        m_loadedSchema = ar.GetObjectSchema();
        ar >> m_word;
    }
}

}  // namespace archive_test
