#include <gtest/gtest.h>

#include <string>

#include "link_stand_ins.h"
#include "zontara/app/block_link_view.h"
#include "zontara/app/param_link_view.h"

namespace {

using testing_support::LoadPatch;
using testing_support::Store;

// Little-endian byte strings of the archive's primitives.
struct Bytes {
    std::vector<BYTE> v;
    Bytes& W(WORD w) {
        v.push_back(static_cast<BYTE>(w));
        v.push_back(static_cast<BYTE>(w >> 8));
        return *this;
    }
    Bytes& D(DWORD d) { return W(static_cast<WORD>(d)).W(static_cast<WORD>(d >> 16)); }
    Bytes& NewClass(const std::string& name) {
        W(0xFFFF).W(2).W(static_cast<WORD>(name.size()));
        v.insert(v.end(), name.begin(), name.end());
        return *this;
    }
    Bytes& Point(LONG x, LONG y) { return D(static_cast<DWORD>(x)).D(static_cast<DWORD>(y)); }
};

// A patch whose first object is a data link, so that the link record writes both blocks in full.
struct DataLinkPatch {
    DataLinkPatch() {
        pView = std::make_unique<CPatchView>();
        auto* pLink = pView->Add(new CBlockLinkView(pView.get()));
        auto* pSource = pView->Add(new CTestBlockView(pView.get()));
        auto* pDestination = pView->Add(new CTestBlockView(pView.get()));
        pSource->SetPins({RECT{0, 0, 6, 12}, RECT{94, 10, 100, 22}});
        pDestination->SetPins({RECT{200, 40, 206, 52}, RECT{200, 60, 206, 72}});
        pLink->StartAtOutput(pSource, 1);  // no block information: output 1 is pin 1
        pLink->AddAnchor(POINT{-150, 16});
        pLink->ConnectTo(pDestination, 1, CBlockLinkView::kToInput);
    }
    ~DataLinkPatch() { static_cast<CLinkView*>(pView->At(0))->Detach(); }
    std::unique_ptr<CPatchView> pView;
};

TEST(LinkRecord, DataLinkGoldenBytesAndRoundTrip) {
    DataLinkPatch patch;
    const std::vector<BYTE> stored = Store(patch.pView.get());

    Bytes expected;
    expected.NewClass("CPatchView").W(3);                        // class 1, view 2; 3 objects
    expected.NewClass("CBlockLinkView");                         // class 3, link 4
    expected.D(1).W(2);                                          // link record, owner
    expected.NewClass("CTestBlockView");                         // class 5, destination 6
    expected.D(1);                                               // destination input
    expected.W(3).Point(97, 16).Point(-150, 16).Point(204, 66);  // the polyline
    expected.D(1).W(0x8005);                                     // source: a new object, 7
    expected.D(1).D(0);                                          // output 1, into an input
    expected.W(7).W(6);                                          // the list: source, destination
    EXPECT_EQ(stored, expected.v);

    // The stand-in blocks have no instance: the loaded link hangs and is marked broken, and
    // stores back the same bytes.
    std::unique_ptr<CPatchView> pLoaded = LoadPatch(stored);
    ASSERT_EQ(pLoaded->Count(), 3u);
    auto* pLink = dynamic_cast<CBlockLinkView*>(pLoaded->At(0));
    ASSERT_NE(pLink, nullptr);
    EXPECT_TRUE(pLink->IsBroken());
    EXPECT_EQ(pLink->GetSource(), pLoaded->At(1));
    EXPECT_EQ(pLink->GetDestination(), pLoaded->At(2));
    EXPECT_EQ(pLink->GetOwner(), pLoaded.get());
    EXPECT_EQ(pLink->GetAnchorCount(), 3);
    EXPECT_EQ(pLink->GetBoundingRect().left, -155);
    EXPECT_EQ(Store(pLoaded.get()), stored);
}

TEST(LinkRecord, TheVersionWordsAreNotTestedAndStoreBackAsOne) {
    DataLinkPatch patch;
    const std::vector<BYTE> stored = Store(patch.pView.get());
    std::vector<BYTE> other = stored;
    // The link record's DWORD 1 (after the view and link class names, the count and the link's
    // class tag) and the data link's (after the source reference).
    const size_t linkVersion = 2 + 2 + 2 + 10 + 2 + 2 + 2 + 2 + 14;
    ASSERT_EQ(other[linkVersion], 1);
    other[linkVersion] = 9;
    // From the end: the list's two references, kind, output, the source's tag, the version.
    const size_t dataVersion = stored.size() - 2 * 2 - 4 - 4 - 2 - 4;
    ASSERT_EQ(other[dataVersion], 1);
    other[dataVersion] = 7;
    std::unique_ptr<CPatchView> pLoaded = LoadPatch(other);
    EXPECT_EQ(Store(pLoaded.get()), stored);
}

TEST(LinkRecord, ParamLinkRoundTrip) {
    CPatchView view;
    auto* pChanger = view.Add(new CTestChanger(&view));
    auto* pBlock = view.Add(new CTestBlockView(&view));
    auto* pLink = view.Add(new CParamLinkView(&view));
    pChanger->SetPin(RECT{10, 10, 16, 16});
    pBlock->SetPins({RECT{100, 0, 112, 5}});
    pBlock->SetExported(2, TRUE);
    pLink->StartAtChanger(pChanger);
    pLink->ConnectTo(pBlock, 0);
    const std::vector<BYTE> stored = Store(&view);

    Bytes tail;  // the link's own part ends the record: DWORD 1 and the changer (object 4)
    tail.D(1).W(4);
    ASSERT_GT(stored.size(), tail.v.size());
    EXPECT_TRUE(std::equal(tail.v.begin(), tail.v.end(), stored.end() - 4 - 2));

    std::unique_ptr<CPatchView> pLoaded = LoadPatch(stored);
    auto* pLoadedLink = dynamic_cast<CParamLinkView*>(pLoaded->At(2));
    ASSERT_NE(pLoadedLink, nullptr);
    EXPECT_EQ(pLoadedLink->GetChanger(), dynamic_cast<CTestChanger*>(pLoaded->At(0)));
    EXPECT_EQ(pLoadedLink->GetDestinationIndex(), 2);
    EXPECT_TRUE(pLoadedLink->IsBroken());  // the stand-in block has no parameters
    EXPECT_EQ(Store(pLoaded.get()), stored);
    pLink->Detach();
}

TEST(LinkRecord, EveryTruncationIsRefusedWithoutALeak) {
    DataLinkPatch patch;
    const std::vector<BYTE> stored = Store(patch.pView.get());
    for (size_t n = 0; n < stored.size(); ++n) {
        const std::vector<BYTE> cut(stored.begin(), stored.begin() + static_cast<long>(n));
        EXPECT_THROW(LoadPatch(cut), CArchiveException) << n;
    }
}

TEST(LinkRecord, EndsOfTheWrongClassAreRefused) {
    // A data link whose source is a changer.
    Bytes wrongSource;
    wrongSource.NewClass("CPatchView").W(1).NewClass("CBlockLinkView");
    wrongSource.D(1).W(2).NewClass("CTestBlockView").D(0).W(0);
    wrongSource.D(1).NewClass("CTestChanger").D(0).D(0);
    // A parameter link whose changer is a block.
    Bytes wrongChanger;
    wrongChanger.NewClass("CPatchView").W(1).NewClass("CParamLinkView");
    wrongChanger.D(1).W(2).NewClass("CTestBlockView").D(0).W(0);
    wrongChanger.D(1).W(0x8005);
    // A parameter link ending at a changer.
    Bytes wrongDestination;
    wrongDestination.NewClass("CPatchView").W(1).NewClass("CParamLinkView");
    wrongDestination.D(1).W(2).NewClass("CTestChanger").D(0).W(0).D(1).W(6);
    for (const Bytes* pBytes : {&wrongSource, &wrongChanger, &wrongDestination}) {
        try {
            LoadPatch(pBytes->v);
            ADD_FAILURE() << "loaded";
        } catch (const CArchiveException& e) {
            EXPECT_EQ(e.m_cause, CArchiveException::badClass) << e.what();
        }
    }
}

TEST(LinkRecord, AnAbsurdPointCountIsRefused) {
    Bytes huge;
    huge.NewClass("CPatchView").W(1).NewClass("CBlockLinkView");
    huge.D(1).W(2).W(0).D(0).W(0xFFFF).D(0x7FFFFFFF);
    EXPECT_THROW(LoadPatch(huge.v), CArchiveException);
}

}  // namespace
