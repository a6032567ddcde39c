#include "test_classes.h"

#include <utility>
#include <vector>

namespace archive_test {

int g_liveObjects = 0;

IMPLEMENT_SERIAL(CTestNode, CObject, 1)
IMPLEMENT_SERIAL(CTestLeaf, CTestNode, 1)
IMPLEMENT_SERIAL(CTestOther, CObject, 3)
IMPLEMENT_DYNAMIC(CTestDynamic, CObject)
IMPLEMENT_DYNCREATE(CTestCreatable, CObject)

// A chain of nodes as deep as the archive loads goes one node at a time, not by recursion.
CTestNode::~CTestNode() {
    std::vector<CObject*> pending = std::move(m_children);
    while (!pending.empty()) {
        CObject* child = pending.back();
        pending.pop_back();
        if (auto* node = dynamic_cast<CTestNode*>(child)) {
            pending.insert(pending.end(), node->m_children.begin(), node->m_children.end());
            node->m_children.clear();
        }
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
