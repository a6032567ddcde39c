// Objects stored by reference: class descriptions, back-references, cycles, the shared index
// sequence and its 0x7FFF escape, and a store after a load giving back the same bytes.
#include <gtest/gtest.h>

#include <memory>

#include "archive_bytes.h"
#include "test_classes.h"

namespace archive_test {
namespace {

// Loads one object by reference, the way a document reads its root, and takes it.
std::unique_ptr<CObject> LoadRoot(const std::vector<BYTE>& bytes) {
    std::unique_ptr<CObject> root;
    LoadWith(bytes, [&](CArchive& ar) {
        CObject* pOb;
        ar >> pOb;
        ar.ClaimObject(pOb);
        root.reset(pOb);
    });
    return root;
}

TEST(ArchiveObjects, NestedObjectsBackReferencesAndACycle) {
    // A owns B and C and names C; B names A (a cycle back to an object whose record is still
    // being written); C names B. A null child ends A's list.
    auto a = std::make_unique<CTestNode>();
    auto* b = new CTestLeaf;
    auto* c = new CTestNode;
    a->m_value = 1;
    a->m_name = "A";
    a->m_children = {b, c, nullptr};
    a->m_peer = c;
    b->m_value = 2;
    b->m_name = "B";
    b->m_peer = a.get();
    b->m_weight = 0.5;
    c->m_value = 3;
    c->m_name = "C";
    c->m_peer = b;

    Bytes expected;
    expected.newClass(1, "CTestNode");                // index 1
    expected.u32(1).str("A").u16(3);                  // A, index 2
    expected.newClass(1, "CTestLeaf");                // index 3
    expected.u32(2).str("B").u16(0).u16(2).f64(0.5);  // B, index 4, names A
    expected.u16(0x8001);                             // class 1 again
    expected.u32(3).str("C").u16(0).u16(4);           // C, index 5, names B
    expected.u16(0);                                  // null child
    expected.u16(5);                                  // A names C
    std::vector<BYTE> stored = StoreObject(a.get());
    ASSERT_EQ(stored, expected.v);

    std::unique_ptr<CObject> root = LoadRoot(stored);
    auto* la = dynamic_cast<CTestNode*>(root.get());
    ASSERT_NE(la, nullptr);
    ASSERT_EQ(la->m_children.size(), 3u);
    auto* lb = dynamic_cast<CTestLeaf*>(la->m_children[0]);
    auto* lc = dynamic_cast<CTestNode*>(la->m_children[1]);
    ASSERT_NE(lb, nullptr);
    ASSERT_NE(lc, nullptr);
    EXPECT_EQ(lc->GetRuntimeClass(), RUNTIME_CLASS(CTestNode));
    EXPECT_EQ(la->m_children[2], nullptr);
    EXPECT_EQ(la->m_name, "A");
    EXPECT_EQ(lb->m_value, 2u);
    EXPECT_EQ(lb->m_weight, 0.5);
    EXPECT_EQ(la->m_peer, lc);
    EXPECT_EQ(lb->m_peer, la);
    EXPECT_EQ(lc->m_peer, lb);
    EXPECT_EQ(StoreObject(root.get()), stored);
}

TEST(ArchiveObjects, IndicesFrom0x7FFFUseTheDwordEscape) {
    // The root (class 1, object 2) owns 40000 nodes (objects 3 to 40002), then two leaves: the
    // leaf class takes index 40003, so the second leaf names its class through the escape. The
    // leaves name the objects just below and at 0x7FFF; the root names the second leaf.
    constexpr DWORD kNodes = 40000;
    CTestNode root;
    for (DWORD k = 1; k <= kNodes; ++k) {
        auto* node = new CTestNode;
        node->m_value = k;
        root.m_children.push_back(node);
    }
    auto* leaf1 = new CTestLeaf;
    auto* leaf2 = new CTestLeaf;
    leaf1->m_peer = static_cast<CTestNode*>(root.m_children[0x7FFE - 3]);
    leaf2->m_peer = static_cast<CTestNode*>(root.m_children[0x7FFF - 3]);
    root.m_children.push_back(leaf1);
    root.m_children.push_back(leaf2);
    root.m_peer = leaf2;

    Bytes expected;
    expected.newClass(1, "CTestNode").u32(0).str("").u16(kNodes + 2);
    for (DWORD k = 1; k <= kNodes; ++k) {
        expected.u16(0x8001).u32(k).str("").u16(0).u16(0);
    }
    expected.newClass(1, "CTestLeaf").u32(0).str("").u16(0).u16(0x7FFE).f64(0);
    expected.u16(0x7FFF).u32(0x80000000 | 40003).u32(0).str("").u16(0);
    expected.u16(0x7FFF).u32(0x7FFF).f64(0);
    expected.u16(0x7FFF).u32(40005);
    std::vector<BYTE> stored = StoreObject(&root);
    ASSERT_EQ(stored, expected.v);

    std::unique_ptr<CObject> loaded = LoadRoot(stored);
    auto* lroot = static_cast<CTestNode*>(loaded.get());
    ASSERT_EQ(lroot->m_children.size(), kNodes + 2);
    auto* l1 = dynamic_cast<CTestLeaf*>(lroot->m_children[kNodes]);
    auto* l2 = dynamic_cast<CTestLeaf*>(lroot->m_children[kNodes + 1]);
    ASSERT_NE(l1, nullptr);
    ASSERT_NE(l2, nullptr);
    EXPECT_EQ(l1->m_peer, lroot->m_children[0x7FFE - 3]);
    EXPECT_EQ(l2->m_peer, lroot->m_children[0x7FFF - 3]);
    EXPECT_EQ(l2->m_peer->m_value, 0x7FFFu - 2);
    EXPECT_EQ(lroot->m_peer, l2);
    EXPECT_EQ(StoreObject(loaded.get()), stored);
}

TEST(ArchiveObjects, ObjectSchemaIsThatOfTheRecordBeingLoaded) {
    CTestNode root;
    auto* other = new CTestOther;
    other->m_word = 0x4242;
    root.m_children.push_back(other);
    std::vector<BYTE> stored = StoreObject(&root);

    LoadWith(stored, [](CArchive& ar) {
        EXPECT_EQ(ar.GetObjectSchema(), static_cast<UINT>(-1));
        CTestNode* node;
        ar >> node;
        ar.ClaimObject(node);
        std::unique_ptr<CTestNode> owner(node);
        auto* loaded = dynamic_cast<CTestOther*>(node->m_children.at(0));
        ASSERT_NE(loaded, nullptr);
        EXPECT_EQ(loaded->m_word, 0x4242);
        EXPECT_EQ(loaded->m_loadedSchema, 3u);
        EXPECT_EQ(ar.GetObjectSchema(), static_cast<UINT>(-1));
    });
}

TEST(ArchiveObjects, ClassAndObjectIndicesAreSharedAcrossTopLevelReferences) {
    // A document record: a DWORD, then two objects read one after the other; the second names
    // the first and reuses its class.
    CTestNode first;
    CTestNode second;
    second.m_peer = &first;
    std::vector<BYTE> stored =
        StoreWith([&](CArchive& ar) { ar << DWORD{1} << &first << &second << &first; });
    Bytes expected;
    expected.u32(1).newClass(1, "CTestNode").u32(0).str("").u16(0).u16(0);
    expected.u16(0x8001).u32(0).str("").u16(0).u16(2);
    expected.u16(2);
    EXPECT_EQ(stored, expected.v);

    LoadWith(stored, [](CArchive& ar) {
        DWORD version;
        CTestNode* a;
        CTestNode* b;
        CTestNode* again;
        ar >> version >> a;
        ar.ClaimObject(a);
        ar >> b;
        ar.ClaimObject(b);
        ar >> again;
        std::unique_ptr<CTestNode> ownA(a);
        std::unique_ptr<CTestNode> ownB(b);
        EXPECT_EQ(b->m_peer, a);
        EXPECT_EQ(again, a);
    });
}

}  // namespace
}  // namespace archive_test
