// What loading rejects, and that a rejected load leaves no object behind: unknown classes, other
// schemas, references of the wrong class or to nothing, objects given two owners or none,
// nesting beyond the limit, and a stream cut anywhere.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <pthread.h>

#include <memory>

#include "archive_bytes.h"
#include "test_classes.h"

namespace archive_test {
namespace {

using ::testing::HasSubstr;

struct Rejection {
    int cause = 0;
    std::string message;
};

// Loads one root object; returns the error, or cause 0 when the load succeeded.
Rejection LoadRootExpectingFailure(const std::vector<BYTE>& bytes) {
    Rejection result;
    LoadWith(bytes, [&](CArchive& ar) {
        try {
            CObject* pOb;
            ar >> pOb;
            ar.ClaimObject(pOb);
            delete pOb;
        } catch (const CArchiveException& e) {
            result = {e.m_cause, e.what()};
        }
    });
    return result;
}

// The start of a CTestNode record as the first object of an archive (class 1, object 2):
// value, empty name, then the child count.
Bytes RootNode(WORD childCount) {
    return Bytes().newClass(1, "CTestNode").u32(0).str("").u16(childCount);
}

TEST(ArchiveLoadErrors, MalformedArchivesAreRejectedWithoutLeaks) {
    struct Case {
        const char* name;
        Bytes bytes;
        int cause;
        const char* message;
    };
    const Case cases[] = {
        {"unknown class", Bytes().newClass(1, "CNoSuchClass").u32(0), CArchiveException::badClass,
         "unknown class \"CNoSuchClass\""},
        {"other schema", Bytes().newClass(7, "CTestNode").u32(0), CArchiveException::badSchema,
         "class CTestNode is stored with schema 7; this program reads schema 1"},
        {"new object of the wrong class", RootNode(0).newClass(3, "CTestOther").u16(5),
         CArchiveException::badClass,
         "expected an object of class CTestNode, found one of class CTestOther"},
        {"class reference of the wrong class",
         RootNode(1).newClass(3, "CTestOther").u16(5).u16(0x8003).u16(6),
         CArchiveException::badClass,
         "expected an object of class CTestNode, found one of class CTestOther"},
        {"back-reference of the wrong class", RootNode(1).newClass(3, "CTestOther").u16(5).u16(4),
         CArchiveException::badClass,
         "expected an object of class CTestNode, found one of class CTestOther"},
        {"object not yet defined", RootNode(0).u16(9), CArchiveException::badIndex,
         "reference to object 9"},
        {"object reference naming a class", RootNode(0).u16(1), CArchiveException::badIndex,
         "reference to object 1"},
        {"class reference naming an object", RootNode(0).u16(0x8002), CArchiveException::badIndex,
         "reference to class 2"},
        {"class not yet defined", RootNode(0).u16(0x7FFF).u32(0x80000063),
         CArchiveException::badIndex, "reference to class 99"},
        {"child owned twice", RootNode(2).newClass(3, "CTestOther").u16(5).u16(4).u16(0),
         CArchiveException::badOwnership, "object 4 (class CTestOther) is given a second owner"},
        {"object owning itself", RootNode(1).u16(2).u16(0), CArchiveException::badOwnership,
         "object 2 (class CTestNode) is given to an object it contains"},
        {"object owning its container",
         RootNode(1).u16(0x8001).u32(0).str("").u16(1).u16(2).u16(0).u16(0),
         CArchiveException::badOwnership,
         "object 2 (class CTestNode) is given to an object it contains"},
        {"object nobody owns", RootNode(0).u16(0x8001).u32(0).str("").u16(0).u16(0),
         CArchiveException::badOwnership, "object 3 (class CTestNode) belongs to no other object"},
        {"absurd child count", RootNode(0xFFFF).u32(0x10000000).u16(0),
         CArchiveException::endOfFile, "runs past the end"},
        {"absurd class name length", Bytes().u16(0xFFFF).u16(1).u16(0xFFF0).text("CTest"),
         CArchiveException::endOfFile, "runs past the end"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Rejection r = LoadRootExpectingFailure(c.bytes.v);
        EXPECT_EQ(r.cause, c.cause);
        EXPECT_THAT(r.message, HasSubstr(c.message));
        EXPECT_EQ(g_liveObjects, 0);
    }
}

TEST(ArchiveLoadErrors, AStreamCutAnywhereIsRejectedWithoutLeaks) {
    CTestNode root;
    root.m_name = "root";
    auto* leaf = new CTestLeaf;
    leaf->m_name = std::string(300, 'n');
    leaf->m_peer = &root;
    auto* other = new CTestOther;
    root.m_children = {leaf, other, new CTestNode};
    root.m_peer = leaf;
    std::vector<BYTE> stored = StoreObject(&root);
    const int live = g_liveObjects;

    for (size_t cut = 0; cut < stored.size(); ++cut) {
        SCOPED_TRACE(cut);
        std::vector<BYTE> prefix(stored.begin(), stored.begin() + static_cast<ptrdiff_t>(cut));
        EXPECT_EQ(LoadRootExpectingFailure(prefix).cause, CArchiveException::endOfFile);
        EXPECT_EQ(g_liveObjects, live);
    }
    EXPECT_EQ(LoadRootExpectingFailure(stored).cause, 0);
}

// An archive of `depth` nodes, each the only child of the one before.
std::vector<BYTE> ChainOf(UINT depth) {
    auto head = std::make_unique<CTestNode>();
    CTestNode* tail = head.get();
    for (UINT i = 1; i < depth; ++i) {
        auto* next = new CTestNode;
        tail->m_children.push_back(next);
        tail = next;
    }
    return StoreObject(head.get());
}

TEST(ArchiveLoadErrors, NestingIsBoundedAtTheLoadDepthLimit) {
    EXPECT_EQ(LoadRootExpectingFailure(ChainOf(CArchive::kMaxLoadDepth)).cause, 0);
    Rejection r = LoadRootExpectingFailure(ChainOf(CArchive::kMaxLoadDepth + 1));
    EXPECT_EQ(r.cause, CArchiveException::tooDeep);
    EXPECT_THAT(r.message,
                HasSubstr("nested more than " + std::to_string(CArchive::kMaxLoadDepth) + " deep"));
    EXPECT_EQ(g_liveObjects, 0);
}

// The records nest on stacks of the archive's own making, not on the thread's: a thread with a
// small stack stores and loads a chain as deep as the archive takes, and a failure deep inside
// unwinds through every one of those stacks.
TEST(ArchiveLoadErrors, AThreadWithASmallStackStoresAndLoadsTheDeepestChain) {
    struct Job {
        std::vector<BYTE> bytes;
        Rejection whole;
        Rejection cut;
    } job{};
    pthread_attr_t attr;
    pthread_attr_init(&attr);
    pthread_attr_setstacksize(&attr, 256 * 1024);
    pthread_t thread;
    auto run = [](void* p) -> void* {
        auto* j = static_cast<Job*>(p);
        j->bytes = ChainOf(CArchive::kMaxLoadDepth);
        j->whole = LoadRootExpectingFailure(j->bytes);
        j->bytes.resize(j->bytes.size() - 3);
        j->cut = LoadRootExpectingFailure(j->bytes);
        return nullptr;
    };
    ASSERT_EQ(pthread_create(&thread, &attr, run, &job), 0);
    pthread_join(thread, nullptr);
    pthread_attr_destroy(&attr);
    EXPECT_EQ(job.whole.cause, 0) << job.whole.message;
    EXPECT_EQ(job.cut.cause, CArchiveException::endOfFile);
    EXPECT_EQ(g_liveObjects, 0);
}

TEST(ArchiveLoadErrors, AFailedReadKeepsWhatEarlierReadsReturned) {
    // The first object loads; the second names it and then breaks off.
    Bytes bytes = RootNode(0).u16(0);
    bytes.u16(0x8001).u32(7).str("second").u16(1).newClass(3, "CTestOther").u16(1).u16(2);
    bytes.v.pop_back();
    LoadWith(bytes.v, [](CArchive& ar) {
        CTestNode* first;
        ar >> first;
        ar.ClaimObject(first);
        std::unique_ptr<CTestNode> own(first);
        CTestNode* second = nullptr;
        EXPECT_THROW(ar >> second, CArchiveException);
        EXPECT_EQ(second, nullptr);
        EXPECT_EQ(g_liveObjects, 1);
    });
    EXPECT_EQ(g_liveObjects, 0);
}

TEST(ArchiveLoadErrors, OnlyObjectsTheArchiveLoadedCanBeClaimed) {
    LoadWith(RootNode(0).u16(0).v, [](CArchive& ar) {
        CTestOther stranger;
        try {
            ar.ClaimObject(&stranger);
            FAIL() << "no exception";
        } catch (const CArchiveException& e) {
            EXPECT_EQ(e.m_cause, CArchiveException::badOwnership);
        }
        CObject* root;
        ar >> root;
        ar.ClaimObject(root);
        std::unique_ptr<CObject> own(root);
        EXPECT_THROW(ar.ClaimObject(root), CArchiveException);
    });
}

}  // namespace
}  // namespace archive_test
