// Serial classes for the archive tests: a node that owns its children and names a peer it does
// not own, a derived node, and an unrelated class that records the schema it was loaded with.
#pragma once

#include <string>
#include <vector>

#include "platform/archive.h"
#include "platform/object.h"

namespace archive_test {

// Objects of the classes below alive now; a load that fails must bring it back to where it was.
extern int g_liveObjects;

class CTestNode : public CObject {
    DECLARE_SERIAL(CTestNode)
public:
    CTestNode() { ++g_liveObjects; }
    ~CTestNode() override;
    void Serialize(CArchive& ar) override;

    // Record: DWORD value, string name, count and references of the children, peer reference.
    DWORD m_value = 0;
    std::string m_name;
    std::vector<CObject*> m_children;  // owned
    CTestNode* m_peer = nullptr;       // not owned
};

class CTestLeaf : public CTestNode {
    DECLARE_SERIAL(CTestLeaf)
public:
    void Serialize(CArchive& ar) override;

    double m_weight = 0;  // after the node's record
};

class CTestOther : public CObject {
    DECLARE_SERIAL(CTestOther)
public:
    CTestOther() { ++g_liveObjects; }
    ~CTestOther() override { --g_liveObjects; }
    void Serialize(CArchive& ar) override;

    WORD m_word = 0;  // the whole record
    UINT m_loadedSchema = 0;
};

class CTestDynamic : public CObject {
    DECLARE_DYNAMIC(CTestDynamic)
};

class CTestCreatable : public CObject {
    DECLARE_DYNCREATE(CTestCreatable)
};

}  // namespace archive_test
