// The command changer's record: golden bytes of a new changer, each older version loaded and
// stored back as the current version, the rectangle applied again after the command fields, and
// damaged records refused.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "changer_kinds_support.h"
#include "platform/archive.h"
#include "zontara/app/editor/changer_text_metrics.h"
#include "zontara/app/editor/command_changer_view.h"

namespace changertest {
namespace {

using apptest::Bytes;

// The command fields as this program stores them (version 3).
struct CommandFields {
    DWORD mode = 0;
    DWORD press = 1;
    DWORD release = 0;
    DWORD key = 112;
    DWORD period = 1000;
    std::string keyName = "F1";
    std::string eventText;
    std::string label;
    bool arialFont = false;  // else the control font
    DWORD textColor = 0;
    DWORD bkColor = 0x00F0F0F0;
    DWORD custom = 0;
};

Bytes& AppendCommandFields(Bytes& b, const CommandFields& f) {
    b.u32(3).u32(f.mode).u32(f.press).u32(f.release).u32(f.key).u32(f.period);
    b.str(f.keyName).str(f.eventText).str(f.label);
    if (f.arialFont) {
        b.defaultFont();
    } else {
        AppendControlFont(b);
    }
    return b.u32(f.textColor).u32(f.bkColor).u32(f.custom);
}

std::vector<BYTE> CommandPatch(const std::vector<BYTE>& commandPart) {
    Bytes record;
    AppendChangerRecord(record, ChangerRecord{}).raw(commandPart);
    return SingleObjectPatch("CCommandParamChangerView", record.v);
}

class CommandRecordTest : public ChangerTest {};

TEST_F(CommandRecordTest, ANewChangerStoresTheCurrentVersionWithItsDefaults) {
    CPatchView view;
    auto* pChanger = apptest::AddTo(view, new CCommandParamChangerView(&view));
    pChanger->SetRect(ChangerRecord{}.rect, FALSE);
    Bytes command;
    AppendCommandFields(command, CommandFields{});
    const std::vector<BYTE> expected = CommandPatch(command.v);
    ASSERT_EQ(Store(view), expected);

    std::unique_ptr<CPatchView> pLoaded = LoadPatch(expected);
    ASSERT_EQ(pLoaded->GetObjects().size(), 1u);
    auto* pLoadedChanger = dynamic_cast<CCommandParamChangerView*>(pLoaded->GetObjects()[0]);
    ASSERT_NE(pLoadedChanger, nullptr);
    EXPECT_EQ(pLoadedChanger->GetEventMode(), kEventMouseClick);
    EXPECT_EQ(pLoadedChanger->GetFontRecord().GetFaceName(), "Tahoma");
    EXPECT_EQ(Store(*pLoaded), expected);
}

struct VersionCase {
    const char* name;
    std::vector<BYTE> stored;  // the command fields as an older (or this) program wrote them
    CommandFields loaded;      // what the changer holds afterwards, stored as version 3
};

std::vector<VersionCase> VersionCases() {
    std::vector<VersionCase> cases;
    {
        // Version 1: no label, font or colours; the control font and the button colours stay.
        Bytes b;
        b.u32(1).u32(6).u32(113).u32(250).str("F2").str("250 ms");
        CommandFields f;
        f.mode = 6;
        f.key = 113;
        f.period = 250;
        f.keyName = "F2";
        f.eventText = "250 ms";
        cases.push_back({"version 1", b.v, f});
    }
    {
        // Version 2: label, font and colours, but no fire flags: fire on press only.
        Bytes b;
        b.u32(2).u32(1).u32(65).u32(1000).str("A").str("Key('A')").str("Go").defaultFont();
        b.u32(0x000000FF).u32(0x0000FFFF).u32(1);
        CommandFields f;
        f.mode = 1;
        f.key = 65;
        f.keyName = "A";
        f.eventText = "Key('A')";
        f.label = "Go";
        f.arialFont = true;
        f.textColor = 0x000000FF;
        f.bkColor = 0x0000FFFF;
        f.custom = 1;
        cases.push_back({"version 2", b.v, f});
    }
    const auto v3 = [](DWORD press, DWORD release) {
        CommandFields f;
        f.press = press;
        f.release = release;
        f.label = "Push";
        Bytes b;
        AppendCommandFields(b, f);
        return b.v;
    };
    CommandFields pressOnly;
    pressOnly.label = "Push";
    cases.push_back({"version 3 firing on neither fires on press", v3(0, 0), pressOnly});
    CommandFields releaseOnly = pressOnly;
    releaseOnly.press = 0;
    releaseOnly.release = 1;
    cases.push_back({"version 3 on release", v3(0, 1), releaseOnly});
    CommandFields both = pressOnly;
    both.release = 1;
    cases.push_back({"version 3 on both", v3(1, 1), both});
    return cases;
}

TEST_F(CommandRecordTest, EveryVersionLoadsAndStoresBackAsTheCurrentOne) {
    for (const VersionCase& c : VersionCases()) {
        SCOPED_TRACE(c.name);
        std::string error;
        std::unique_ptr<CPatchView> pLoaded = Load(CommandPatch(c.stored), &error);
        ASSERT_NE(pLoaded, nullptr) << error;
        auto* pChanger = dynamic_cast<CCommandParamChangerView*>(pLoaded->GetObjects().at(0));
        ASSERT_NE(pChanger, nullptr);
        EXPECT_EQ(pChanger->GetFireOnPress(), static_cast<BOOL>(c.loaded.press));
        EXPECT_EQ(pChanger->GetFireOnRelease(), static_cast<BOOL>(c.loaded.release));
        EXPECT_FALSE(pChanger->IsRegistered());  // loading registers nothing
        Bytes expected;
        AppendCommandFields(expected, c.loaded);
        EXPECT_EQ(Store(*pLoaded), CommandPatch(expected.v));
    }
}

TEST_F(CommandRecordTest, TheRectangleIsAppliedAgainOnceTheLabelAndFontAreKnown) {
    // The changer record's rectangle is far too small for the label in the stored font; only
    // the second application, after the command fields, knows them.
    ChangerRecord tiny;
    tiny.rect = RECT{10, 20, 11, 21};
    CommandFields f;
    f.label = "A rather long caption";
    f.arialFont = true;
    Bytes record;
    AppendChangerRecord(record, tiny);
    AppendCommandFields(record, f);
    std::unique_ptr<CPatchView> pLoaded =
        LoadPatch(SingleObjectPatch("CCommandParamChangerView", record.v));
    auto* pChanger = dynamic_cast<CCommandParamChangerView*>(pLoaded->GetObjects().at(0));
    ASSERT_NE(pChanger, nullptr);
    const SIZE text = ztr::MeasureChangerText(pChanger->GetFontRecord(), f.label);
    const RECT& rc = pChanger->GetBoundingRect();
    EXPECT_EQ(rc.left, 10);
    EXPECT_EQ(rc.top, 20);
    EXPECT_EQ(rc.right - rc.left, text.cx + CCommandParamChangerView::kTextMarginX);
    EXPECT_EQ(rc.bottom - rc.top, text.cy + CCommandParamChangerView::kTextMarginY);
}

TEST_F(CommandRecordTest, EveryTruncationOfARecordIsRefused) {
    Bytes v1;
    v1.u32(1).u32(6).u32(113).u32(250).str("F2").str("250 ms");
    Bytes v3;
    AppendCommandFields(v3, CommandFields{});
    for (const std::vector<BYTE>& whole : {CommandPatch(v1.v), CommandPatch(v3.v)}) {
        for (size_t n = 0; n < whole.size(); ++n) {
            const std::vector<BYTE> cut(whole.begin(), whole.begin() + static_cast<long>(n));
            EXPECT_THROW(LoadPatch(cut), CArchiveException) << "cut at " << n;
        }
    }
    EXPECT_EQ(InUse(), 0);
}

}  // namespace
}  // namespace changertest
