// The patch view's record: the bytes of an empty patch, the version-1 branch, the password, and
// damaged records refused with a clear message and nothing left behind.
#include <algorithm>

#include "patch_view_support.h"
#include "sample_ids.h"
#include "zontara/app/editor/block_link_view.h"
#include "zontara/app/editor/block_view.h"
#include "zontara/app/editor/patch_view.h"

namespace patchviewtest {
namespace {

// The document word, the view's class (index 1) and the view (index 2), version 2, the default
// font and text colour.
Bytes EmptyHead(DWORD dwVersion = 2) {
    Bytes b;
    b.u32(1).newClass("CPatchView").u32(dwVersion).defaultFont().u32(0);
    return b;
}

using PatchViewRecordTest = PatchViewTest;

TEST_F(PatchViewRecordTest, AnEmptyPatchStoresItsRecordWithAZeroCount) {
    CPatchView view;
    EXPECT_EQ(view.GetExtent().cx, 0);
    EXPECT_EQ(view.GetExtent().cy, 0);
    Bytes expected = EmptyHead();
    expected.u16(0).u32(0).u32(0);  // no objects, scroll position (0, 0)
    expected.u32(0).str("");        // unprotected, no password
    const std::vector<BYTE> stored = Store(view);
    EXPECT_EQ(stored, expected.v);

    std::string error;
    std::unique_ptr<CPatchView> pLoaded = Load(stored, &error);
    ASSERT_NE(pLoaded, nullptr) << error;
    EXPECT_TRUE(pLoaded->GetObjects().empty());
    EXPECT_EQ(Store(*pLoaded), stored);
}

TEST_F(PatchViewRecordTest, AVersionOneRecordLoadsUnprotectedAndStoresAsVersionTwo) {
    Bytes file = EmptyHead(1);
    file.u16(0).u32(30).u32(40);  // scroll position, then the record ends
    std::string error;
    std::unique_ptr<CPatchView> pLoaded = Load(file.v, &error);
    ASSERT_NE(pLoaded, nullptr) << error;
    EXPECT_FALSE(pLoaded->IsPatchProtected());
    EXPECT_TRUE(pLoaded->CheckPassword(""));
    EXPECT_EQ(pLoaded->GetScrollPosition().x, 30);
    EXPECT_EQ(pLoaded->GetScrollPosition().y, 40);

    Bytes expected = EmptyHead();
    expected.u16(0).u32(30).u32(40).u32(0).str("");
    EXPECT_EQ(Store(*pLoaded), expected.v);
}

TEST_F(PatchViewRecordTest, ThePasswordIsStoredTransformedAndComesBack) {
    CPatchView view;
    view.Protect("secret");
    const std::vector<BYTE> stored = Store(view);
    const std::string text(stored.begin(), stored.end());
    EXPECT_EQ(text.find("secret"), std::string::npos);

    std::string error;
    std::unique_ptr<CPatchView> pLoaded = Load(stored, &error);
    ASSERT_NE(pLoaded, nullptr) << error;
    EXPECT_TRUE(pLoaded->IsPatchProtected());
    EXPECT_TRUE(pLoaded->CheckPassword("secret"));
    EXPECT_FALSE(pLoaded->CheckPassword("Secret"));
    EXPECT_EQ(Store(*pLoaded), stored);
}

TEST_F(PatchViewRecordTest, DamagedRecordsAreRefusedWithAClearMessage) {
    struct Case {
        const char* name;
        Bytes bytes;
        const char* message;
    };
    Bytes unknownVersion = EmptyHead(3);
    unknownVersion.u16(0).u32(0).u32(0).u32(0).str("");
    Bytes emptyEntry = EmptyHead();
    emptyEntry.u16(1).u16(0).u32(0).u32(0).u32(0).str("");
    Bytes hugeCount = EmptyHead();
    hugeCount.u16(0xFFFF).u32(0x7FFFFFFF);
    Bytes notAnObject = EmptyHead();
    notAnObject.u16(1).u16(2);  // the view itself in its own object list
    Bytes notAView;
    notAView.u32(1).newClass("CLabelView");
    const Case cases[] = {
        {"unknown version", unknownVersion, "version 3"},
        {"empty entry", emptyEntry, "empty entry"},
        {"huge count", hugeCount, ""},
        {"view in its list", notAnObject, ""},
        {"not a patch view", notAView, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string error;
        EXPECT_EQ(Load(c.bytes.v, &error), nullptr);
        EXPECT_FALSE(error.empty());
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
    }
}

// Every prefix of a patch with blocks and a link (written inside the link's record) is refused, and
// the blocks made on the way are released (the sanitizer build checks the memory).
TEST_F(PatchViewRecordTest, EveryTruncationOfAPatchIsRefusedWithoutLeavingBlocks) {
    std::vector<BYTE> stored;
    {
        CPatchView view;
        Insert(view, CLSID_SampleCounter, POINT{100, 100});
        CBlockView* pSource = Insert(view, CLSID_SampleGain, POINT{200, 100});
        CBlockView* pDestination = Insert(view, CLSID_SampleGain, POINT{300, 100});
        auto* pLink = new CBlockLinkView(&view);
        view.AddObject(pLink, TRUE);
        pLink->StartAtOutput(pSource, 0);
        pLink->ConnectTo(pDestination, 0, CBlockLinkView::kToInput);
        ASSERT_NE(pLink->GetConnection(), nullptr);
        stored = Store(view);
    }
    ASSERT_EQ(InUse(), 0);
    for (size_t n = 0; n < stored.size(); ++n) {
        const std::vector<BYTE> prefix(stored.begin(), stored.begin() + static_cast<long>(n));
        std::string error;
        ASSERT_EQ(Load(prefix, &error), nullptr) << n;
        ASSERT_FALSE(error.empty());
        ASSERT_EQ(InUse(), 0) << n;
    }
}

TEST_F(PatchViewRecordTest, AnObjectListedTwiceIsRefused) {
    CPatchView view;
    Insert(view, CLSID_SampleCounter, POINT{100, 100});
    std::vector<BYTE> stored = Store(view);
    // The list of one block becomes a list of the block twice: count 2, then after the block's
    // record a reference to its index (class 1, view 2, block class 3, block 4).
    const Bytes head = EmptyHead();
    ASSERT_EQ(stored[head.v.size()], 1);
    stored[head.v.size()] = 2;
    const size_t tail = stored.size() - (8 + 4 + 1);  // scroll, protected flag, password
    stored.insert(stored.begin() + static_cast<long>(tail), {4, 0});
    const int nInUse = InUse();  // the original's block
    std::string error;
    EXPECT_EQ(Load(stored, &error), nullptr);
    EXPECT_NE(error.find("owner"), std::string::npos) << error;
    EXPECT_EQ(InUse(), nInUse);
}

}  // namespace
}  // namespace patchviewtest
