// The text label's record in the patch file: golden bytes, round trips and damaged records.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "patch_view_fixture.h"
#include "platform/archive.h"
#include "record_bytes.h"
#include "zontara/app/editor/label_view.h"
#include "zontara/app/editor/patch_view.h"

namespace {

using apptest::Bytes;
using apptest::MakeLogFont;
using LabelViewRecord = apptest::PatchViewTest;

// A patch holding one label up to the label's record: the view's head and the label's class.
Bytes LabelHead() {
    Bytes b;
    b.patchHead(1).newClass("CLabelView");
    return b;
}

// A patch holding one label: the label's record between the view's head and tail.
Bytes PatchWithLabel(DWORD version, const std::string& faceName) {
    Bytes b = LabelHead();
    b.u32(version).u16(2);               // version, owner: the patch (index 2)
    b.u32(10).u32(20).u32(110).u32(60);  // rectangle
    b.str("Hello");                      // text
    b.u32(static_cast<DWORD>(-13)).u32(0).u32(0).u32(0).u32(700);  // LOGFONT longs
    b.u8(1).u8(0).u8(0).u8(0).u8(3).u8(2).u8(1).u8(34);            // LOGFONT bytes
    b.str(faceName);
    b.u32(0x00112233);  // text colour
    return b.patchTail();
}

TEST_F(LabelViewRecord, StoresTheGoldenBytesAndLoadsThemBack) {
    CPatchView patch;
    auto* const pLabel = apptest::AddTo(patch, new CLabelView(&patch));
    pLabel->SetRect({10, 20, 110, 60}, FALSE);
    pLabel->SetText("Hello");
    LOGFONT lf = MakeLogFont(-13, "Arial");
    lf.lfWeight = 700;
    lf.lfItalic = 1;
    lf.lfOutPrecision = 3;
    lf.lfClipPrecision = 2;
    lf.lfQuality = 1;
    lf.lfPitchAndFamily = 34;
    pLabel->SetFont(lf);
    pLabel->SetTextColor(0x00112233);

    const std::vector<BYTE> golden = PatchWithLabel(1, "Arial").v;
    ASSERT_EQ(Store(patch), golden);

    const auto loaded = LoadPatch(golden);
    ASSERT_EQ(loaded->GetObjects().size(), 1u);
    auto* const pLoaded = dynamic_cast<CLabelView*>(loaded->GetObjects().at(0));
    ASSERT_NE(pLoaded, nullptr);
    EXPECT_EQ(pLoaded->GetOwner(), loaded.get());
    EXPECT_EQ(pLoaded->GetText(), "Hello");
    EXPECT_EQ(pLoaded->GetTextColor(), 0x00112233u);
    EXPECT_EQ(pLoaded->GetAnchorCount(), 8);
    EXPECT_EQ(pLoaded->GetBoundingRect().right, 110);
    LOGFONT back{};
    pLoaded->GetFont(back);
    EXPECT_STREQ(back.lfFaceName, "Arial");
    EXPECT_EQ(back.lfHeight, -13);
    EXPECT_EQ(pLoaded->GetDescription({0, 0}), "TextLabel; FontFaceName(Arial);");
    EXPECT_EQ(Store(*loaded), golden);
}

TEST_F(LabelViewRecord, UntestedVersionsAndLongFaceNamesRoundTripByteForByte) {
    const std::string longName(40, 'F');
    for (const DWORD version : {1u, 0u, 7u}) {
        for (const std::string& face : {std::string("Arial"), longName, std::string()}) {
            const std::vector<BYTE> bytes = PatchWithLabel(version, face).v;
            const auto loaded = LoadPatch(bytes);
            std::vector<BYTE> expected = PatchWithLabel(1, face).v;
            EXPECT_EQ(Store(*loaded), expected) << "version " << version;
            LOGFONT lf{};
            static_cast<CLabelView*>(loaded->GetObjects().at(0))->GetFont(lf);
            // The LOGFONT keeps the first 31 bytes of a longer name.
            EXPECT_EQ(std::string(lf.lfFaceName), face.substr(0, 31));
        }
    }
}

TEST_F(LabelViewRecord, TruncatedRecordsAreRefusedAtEveryLength) {
    const std::vector<BYTE> bytes = PatchWithLabel(1, "Arial").v;
    for (size_t n = 0; n < bytes.size(); ++n) {
        const std::vector<BYTE> cut(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(n));
        EXPECT_THROW(LoadPatch(cut), CArchiveException) << "length " << n;
    }
}

TEST_F(LabelViewRecord, DamagedRecordsAreRefusedWithAClearError) {
    const std::vector<BYTE> good = PatchWithLabel(1, "Arial").v;
    const size_t record = LabelHead().v.size();  // start of the label record
    struct Damage {
        const char* what;
        size_t offset;
        std::vector<BYTE> bytes;
    };
    const Damage damages[] = {
        // The owner reference names the label itself: not a patch view.
        {"owner of another class", record + 4, {4, 0}},
        {"owner index not yet defined", record + 4, {9, 0}},
        {"text longer than the file", record + 4 + 2 + 16, {200}},
        {"face name longer than the file", record + 4 + 2 + 16 + 6 + 28, {0xFF, 0xF0, 0xFF}},
    };
    for (const Damage& d : damages) {
        std::vector<BYTE> bytes = good;
        std::copy(d.bytes.begin(), d.bytes.end(),
                  bytes.begin() + static_cast<std::ptrdiff_t>(d.offset));
        try {
            LoadPatch(bytes);
            ADD_FAILURE() << d.what << ": loaded";
        } catch (const CArchiveException& e) {
            EXPECT_FALSE(std::string(e.what()).empty()) << d.what;
        }
    }
}

TEST_F(LabelViewRecord, AnInvertedRectangleLoadsNormalised) {
    Bytes b = LabelHead();
    b.u32(1).u16(2).u32(110).u32(60).u32(10).u32(20).str("");
    for (int i = 0; i < 5; ++i) {
        b.u32(0);
    }
    for (int i = 0; i < 8; ++i) {
        b.u8(0);
    }
    b.str("").u32(0).patchTail();
    const auto loaded = LoadPatch(b.v);
    const RECT& rc = loaded->GetObjects().at(0)->GetBoundingRect();
    EXPECT_EQ(rc.left, 10);
    EXPECT_EQ(rc.top, 20);
    EXPECT_EQ(rc.right, 110);
    EXPECT_EQ(rc.bottom, 60);
}

}  // namespace
