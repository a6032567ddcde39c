// The text label's record in the patch file: golden bytes, round trips and damaged records.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/archive.h"
#include "stand_in_patch_view.h"
#include "zontara/app/label_view.h"

namespace {

using testing_support::LoadPatch;
using testing_support::MakeLogFont;
using testing_support::Store;

class Bytes {
public:
    Bytes& Word(WORD w) { return Raw(w, 2); }
    Bytes& Dword(DWORD d) { return Raw(d, 4); }
    Bytes& Byte(BYTE b) { return Raw(b, 1); }
    Bytes& Text(const std::string& s) {
        m_bytes.insert(m_bytes.end(), s.begin(), s.end());
        return *this;
    }
    // An archive string shorter than 255 bytes.
    Bytes& String(const std::string& s) { return Byte(static_cast<BYTE>(s.size())).Text(s); }
    const std::vector<BYTE>& Get() const { return m_bytes; }

private:
    Bytes& Raw(unsigned long long v, int n) {
        for (int i = 0; i < n; ++i) {
            m_bytes.push_back(static_cast<BYTE>(v >> (8 * i)));
        }
        return *this;
    }
    std::vector<BYTE> m_bytes;
};

// A patch stand-in holding one label: the class and object headers of both, the label's record.
Bytes PatchWithLabel(DWORD version, const std::string& faceName) {
    Bytes b;
    b.Word(0xFFFF).Word(2).Word(10).Text("CPatchView").Word(1);
    b.Word(0xFFFF).Word(2).Word(10).Text("CLabelView");
    b.Dword(version).Word(2);                    // version, owner: the patch (index 2)
    b.Dword(10).Dword(20).Dword(110).Dword(60);  // rectangle
    b.String("Hello");                           // text
    b.Dword(static_cast<DWORD>(-13)).Dword(0).Dword(0).Dword(0).Dword(700);  // LOGFONT longs
    b.Byte(1).Byte(0).Byte(0).Byte(0).Byte(3).Byte(2).Byte(1).Byte(34);      // LOGFONT bytes
    b.String(faceName);
    b.Dword(0x00112233);  // text colour
    return b;
}

TEST(LabelViewRecord, StoresTheGoldenBytesAndLoadsThemBack) {
    CPatchView patch;
    auto* const pLabel = new CLabelView(&patch);
    patch.Add(pLabel);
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

    const std::vector<BYTE> golden = PatchWithLabel(1, "Arial").Get();
    ASSERT_EQ(Store(&patch), golden);

    const auto loaded = LoadPatch(golden);
    ASSERT_EQ(loaded->Count(), 1u);
    auto* const pLoaded = dynamic_cast<CLabelView*>(loaded->At(0));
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
    EXPECT_EQ(Store(loaded.get()), golden);
}

TEST(LabelViewRecord, UntestedVersionsAndLongFaceNamesRoundTripByteForByte) {
    const std::string longName(40, 'F');
    for (const DWORD version : {1u, 0u, 7u}) {
        for (const std::string& face : {std::string("Arial"), longName, std::string()}) {
            const std::vector<BYTE> bytes = PatchWithLabel(version, face).Get();
            const auto loaded = LoadPatch(bytes);
            std::vector<BYTE> expected = PatchWithLabel(1, face).Get();
            EXPECT_EQ(Store(loaded.get()), expected) << "version " << version;
            LOGFONT lf{};
            static_cast<CLabelView*>(loaded->At(0))->GetFont(lf);
            // The LOGFONT keeps the first 31 bytes of a longer name.
            EXPECT_EQ(std::string(lf.lfFaceName), face.substr(0, 31));
        }
    }
}

TEST(LabelViewRecord, TruncatedRecordsAreRefusedAtEveryLength) {
    const std::vector<BYTE> bytes = PatchWithLabel(1, "Arial").Get();
    for (size_t n = 0; n < bytes.size(); ++n) {
        const std::vector<BYTE> cut(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(n));
        EXPECT_THROW(LoadPatch(cut), CArchiveException) << "length " << n;
    }
}

TEST(LabelViewRecord, DamagedRecordsAreRefusedWithAClearError) {
    const std::vector<BYTE> good = PatchWithLabel(1, "Arial").Get();
    const size_t record = 2 + 2 + 2 + 10 + 2 + 2 + 2 + 2 + 10;  // start of the label record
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

TEST(LabelViewRecord, AnInvertedRectangleLoadsNormalised) {
    Bytes b;
    b.Word(0xFFFF).Word(2).Word(10).Text("CPatchView").Word(1);
    b.Word(0xFFFF).Word(2).Word(10).Text("CLabelView");
    b.Dword(1).Word(2).Dword(110).Dword(60).Dword(10).Dword(20).String("");
    for (int i = 0; i < 5; ++i) {
        b.Dword(0);
    }
    for (int i = 0; i < 8; ++i) {
        b.Byte(0);
    }
    b.String("").Dword(0);
    const auto loaded = LoadPatch(b.Get());
    const RECT& rc = loaded->At(0)->GetBoundingRect();
    EXPECT_EQ(rc.left, 10);
    EXPECT_EQ(rc.top, 20);
    EXPECT_EQ(rc.right, 110);
    EXPECT_EQ(rc.bottom, 60);
}

}  // namespace
