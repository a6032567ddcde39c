#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "link_test_doubles.h"
#include "patch_view_fixture.h"
#include "record_bytes.h"
#include "zontara/app/editor/block_link_view.h"
#include "zontara/app/editor/param_link_view.h"
#include "zontara/app/editor/patch_view.h"

namespace {

using apptest::AddTo;
using apptest::Bytes;
using LinkRecord = apptest::PatchViewTest;

// The bytes a new patch view writes after its objects.
size_t TailSize() {
    return Bytes().patchTail().v.size();
}

// A patch whose first object is a data link, so that the link record writes both blocks in full.
struct DataLinkPatch {
    DataLinkPatch() {
        pView = std::make_unique<CPatchView>();
        auto* pLink = AddTo(*pView, new CBlockLinkView(pView.get()));
        auto* pSource = AddTo(*pView, new CTestBlockView(pView.get()));
        auto* pDestination = AddTo(*pView, new CTestBlockView(pView.get()));
        pSource->SetPins({RECT{0, 0, 6, 12}, RECT{94, 10, 100, 22}});
        pDestination->SetPins({RECT{200, 40, 206, 52}, RECT{200, 60, 206, 72}});
        pLink->StartAtOutput(pSource, 1);  // no block information: output 1 is pin 1
        pLink->AddAnchor(POINT{-150, 16});
        pLink->ConnectTo(pDestination, 1, CBlockLinkView::kToInput);
    }
    ~DataLinkPatch() { static_cast<CLinkView*>(pView->GetObjects().at(0))->Detach(); }
    std::unique_ptr<CPatchView> pView;
};

TEST_F(LinkRecord, DataLinkGoldenBytesAndRoundTrip) {
    DataLinkPatch patch;
    const std::vector<BYTE> stored = Store(*patch.pView);

    Bytes expected;
    expected.patchHead(3);                // class 1, view 2; 3 objects
    expected.newClass("CBlockLinkView");  // class 3, link 4
    expected.u32(1).u16(2);               // link record, owner
    expected.newClass("CTestBlockView");  // class 5, destination 6
    expected.u32(1);                      // destination input
    // The ends are the pins' centres (97, 16) and (203, 66) on the default 6 x 6 grid, the input
    // end one unit right.
    expected.u16(3).point(96, 18).point(-150, 16).point(199, 66);
    expected.u32(1).u16(0x8005);  // source: a new object, 7
    expected.u32(1).u32(0);       // output 1, into an input
    expected.u16(7).u16(6);       // the list: source, destination
    expected.patchTail();
    EXPECT_EQ(stored, expected.v);

    // The test blocks have no instance: the loaded link hangs and is marked broken, and
    // stores back the same bytes.
    std::unique_ptr<CPatchView> pLoaded = LoadPatch(stored);
    ASSERT_EQ(pLoaded->GetObjects().size(), 3u);
    auto* pLink = dynamic_cast<CBlockLinkView*>(pLoaded->GetObjects().at(0));
    ASSERT_NE(pLink, nullptr);
    EXPECT_TRUE(pLink->IsBroken());
    EXPECT_EQ(pLink->GetSource(), pLoaded->GetObjects().at(1));
    EXPECT_EQ(pLink->GetDestination(), pLoaded->GetObjects().at(2));
    EXPECT_EQ(pLink->GetOwner(), pLoaded.get());
    EXPECT_EQ(pLink->GetAnchorCount(), 3);
    EXPECT_EQ(pLink->GetBoundingRect().left, -155);
    EXPECT_EQ(Store(*pLoaded), stored);
}

TEST_F(LinkRecord, TheVersionWordsAreNotTestedAndStoreBackAsOne) {
    DataLinkPatch patch;
    const std::vector<BYTE> stored = Store(*patch.pView);
    std::vector<BYTE> other = stored;
    // The link record's DWORD 1 (after the view and link class names, the count and the link's
    // class tag) and the data link's (after the source reference).
    const size_t linkVersion = Bytes().patchHead(3).newClass("CBlockLinkView").v.size();
    ASSERT_EQ(other[linkVersion], 1);
    other[linkVersion] = 9;
    // From the end: the view's tail, the list's two references, kind, output, the source's tag,
    // the version.
    const size_t dataVersion = stored.size() - TailSize() - 2 * 2 - 4 - 4 - 2 - 4;
    ASSERT_EQ(other[dataVersion], 1);
    other[dataVersion] = 7;
    std::unique_ptr<CPatchView> pLoaded = LoadPatch(other);
    EXPECT_EQ(Store(*pLoaded), stored);
}

TEST_F(LinkRecord, ParamLinkRoundTrip) {
    CPatchView view;
    auto* pChanger = AddTo(view, new CTestChanger(&view));
    auto* pBlock = AddTo(view, new CTestBlockView(&view));
    auto* pLink = AddTo(view, new CParamLinkView(&view));
    pChanger->SetPin(RECT{10, 10, 16, 16});
    pBlock->SetPins({RECT{100, 0, 112, 5}});
    pBlock->SetExported(2, TRUE);
    pLink->StartAtChanger(pChanger);
    pLink->ConnectTo(pBlock, 0);
    const std::vector<BYTE> stored = Store(view);

    // The link's own part ends its record, before the view's tail: DWORD 1 and the changer
    // (object 4).
    Bytes tail;
    tail.u32(1).u16(4);
    ASSERT_GT(stored.size(), tail.v.size() + TailSize());
    EXPECT_TRUE(std::equal(tail.v.begin(), tail.v.end(),
                           stored.end() - static_cast<long>(TailSize()) - 4 - 2));

    std::unique_ptr<CPatchView> pLoaded = LoadPatch(stored);
    auto* pLoadedLink = dynamic_cast<CParamLinkView*>(pLoaded->GetObjects().at(2));
    ASSERT_NE(pLoadedLink, nullptr);
    EXPECT_EQ(pLoadedLink->GetChanger(), dynamic_cast<CTestChanger*>(pLoaded->GetObjects().at(0)));
    EXPECT_EQ(pLoadedLink->GetDestinationIndex(), 2);
    EXPECT_TRUE(pLoadedLink->IsBroken());  // the test block has no parameters
    EXPECT_EQ(Store(*pLoaded), stored);
    pLink->Detach();
}

TEST_F(LinkRecord, EveryTruncationIsRefusedWithoutALeak) {
    DataLinkPatch patch;
    const std::vector<BYTE> stored = Store(*patch.pView);
    for (size_t n = 0; n < stored.size(); ++n) {
        const std::vector<BYTE> cut(stored.begin(), stored.begin() + static_cast<long>(n));
        EXPECT_THROW(LoadPatch(cut), CArchiveException) << n;
    }
}

TEST_F(LinkRecord, EndsOfTheWrongClassAreRefused) {
    // A data link whose source is a changer.
    Bytes wrongSource;
    wrongSource.patchHead(1).newClass("CBlockLinkView");
    wrongSource.u32(1).u16(2).newClass("CTestBlockView").u32(0).u16(0);
    wrongSource.u32(1).newClass("CTestChanger").u32(0).u32(0).patchTail();
    // A parameter link whose changer is a block.
    Bytes wrongChanger;
    wrongChanger.patchHead(1).newClass("CParamLinkView");
    wrongChanger.u32(1).u16(2).newClass("CTestBlockView").u32(0).u16(0);
    wrongChanger.u32(1).u16(0x8005).patchTail();
    // A parameter link ending at a changer.
    Bytes wrongDestination;
    wrongDestination.patchHead(1).newClass("CParamLinkView");
    wrongDestination.u32(1).u16(2).newClass("CTestChanger").u32(0).u16(0).u32(1).u16(6);
    wrongDestination.patchTail();
    for (const Bytes* pBytes : {&wrongSource, &wrongChanger, &wrongDestination}) {
        try {
            LoadPatch(pBytes->v);
            ADD_FAILURE() << "loaded";
        } catch (const CArchiveException& e) {
            EXPECT_EQ(e.m_cause, CArchiveException::badClass) << e.what();
        }
    }
}

TEST_F(LinkRecord, AnAbsurdPointCountIsRefused) {
    Bytes huge;
    huge.patchHead(1).newClass("CBlockLinkView");
    huge.u32(1).u16(2).u16(0).u32(0).u16(0xFFFF).u32(0x7FFFFFFF).patchTail();
    EXPECT_THROW(LoadPatch(huge.v), CArchiveException);
}

}  // namespace
