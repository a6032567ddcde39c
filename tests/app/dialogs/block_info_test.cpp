// The Block Info report of real blocks as golden texts (a block with every kind of pin and
// parameter, whose datatypes partly nobody registered, and a generic block without parameters),
// the wrapping of descriptions at column 80, and the Block Info window opened by the patch
// window's command: details, pin, its settings and its closing when another window is activated.
#include <gtest/gtest.h>

#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QToolButton>

#include <cstdio>
#include <string>

#include "dialog_fixture.h"
#include "everything_ids.h"
#include "generic_clsids.h"
#include "platform/guid.h"
#include "platform/profile.h"
#include "zontara/app/dialogs/block_info_dialog.h"
#include "zontara/app/dialogs/block_info_report.h"
#include "zontara/app/editor/block_view.h"
#include "zontara/app/editor/patch_view.h"
#include "zontara/app/editor/zontara_view.h"
#include "zontara/app/shell/command_ids.h"
#include "zontara/app/shell/zontara_doc.h"
#include "zontara/core/block_instance.h"
#include "zontara/core/block_type.h"

namespace dlgtest {
namespace {

// The report lines of Everything that both forms share, from its description on.
std::string EverythingBody(bool bDetailed) {
    const std::string strBang =
        bDetailed ? std::string(
                        "Bang(Generic.Bang); CLSID {DFFFF23D-A870-45A6-9FFE-DF921EFCA506}; "
                        "IID {2553D7E1-3947-11D4-A28A-97AD26084D74}; ModulePath(\"") +
                        ZTR_GENERIC_DATATYPE_PATH + "\"); "
                  : std::string();
    std::string text =
        "Has one pin and one parameter of every kind, so that every line of a report and every\r\n"
        "editor of a grid shows at least once.\r\n"
        "A second line.\r\n"
        "Active block;\r\n";
    if (bDetailed)
        text += "Has a custom dialog;\r\nIs owner drawn (width:40, height:30);\r\n";
    text +=
        "3 Input(s):\r\n"
        "    0) Anything(Any);  \r\n";
    text += bDetailed ? "    1) " + strBang + "\r\n" : "    1) Bang(Generic.Bang);  \r\n";
    text +=
        "    2) Ghost(ERROR: NOT REGISTERED);  \r\n"
        "4 Output(s):\r\n";
    text += bDetailed ? "    0) " + strBang + "\r\n" : "    0) Bang(Generic.Bang); \r\n";
    text +=
        "    1) Same(InPlaceNdx(0); AnyNdx(0));  \r\n"
        "    2) Like(AnyNdx(1));  \r\n"
        "    3) Lost(ERROR: NOT REGISTERED);  \r\n"
        "7 Declared parameter(s):\r\n"
        "   0) Count: Integer, Unit(items), HasMin(0), HasMax(10), Value = 3, DesignTime\r\n"
        "   1) Gain: Double, Unit(dB), HasMax(12.5), Value = -1.5, DesignTime, RunTime, "
        "ExportedByDefault\r\n"
        "   2) Loud: Boolean, Value = True, DesignTime, RunTime\r\n"
        "   3) Shape: Combo, DesignTime\r\n"
        "       Shape(0): Round\r\n"
        "       Shape(1): Square\r\n"
        "       Shape(2): Star, (Current Value)\r\n"
        "   4) Name: String, Value = \"box\", DesignTime\r\n"
        "   5) Fire: Command, DesignTime, RunTime\r\n"
        "   6) Path: FileName, Value = \"/tmp/in.txt\", DesignTime\r\n"
        "\r\n";
    return text;
}

class BlockInfoTest : public DialogTest {
protected:
    void SetUp() override {
        for (const char* pszEntry : {"posX", "posY", "sizeX", "sizeY", "pinned", "details"})
            ztr::WriteProfileString(CBlockInfoDlg::kSection, pszEntry, nullptr);
    }
};

TEST_F(BlockInfoTest, ReportsOfABlockWithEveryKindOfPinAndParameter) {
    CZontaraDoc* pDocument = OpenPatch({CLSID_DialogEverything});
    ASSERT_NE(pDocument, nullptr);
    CBlockInstance& instance = *BlockOf(*pDocument, 0)->GetBlockInstance();
    const std::string strFirst = "BlockType(Everything);  Label(" + instance.GetLabel() + ");\r\n";
    EXPECT_EQ(ztr::BuildBlockInfoReport(instance, false), strFirst + EverythingBody(false));
    EXPECT_EQ(ztr::BuildBlockInfoReport(instance, true),
              strFirst + "CLSID{6F1C2A40-9B3E-4D7A-8E21-3C5D7F9A0B12};\r\n" + "ModulePath(\"" +
                  ZTR_DIALOG_LIBRARY_PATH + "\");\r\nVersion(3.1);\r\nCompanyName(ZtrTest);\r\n" +
                  EverythingBody(true));
    // A name of the user's own: the type's own name is told too.
    instance.GetBlockType()->SetPersonalizedName("All of it");
    const std::string strShort = ztr::BuildBlockInfoReport(instance, false);
    instance.GetBlockType()->ResetPersonalizedName();
    EXPECT_EQ(strShort.substr(strFirst.size(), 31), "Default name is Everything\r\nHas");
}

TEST_F(BlockInfoTest, AGenericBlockWithoutParametersEndsWithTheFinalLineEnd) {
    CZontaraDoc* pDocument = OpenPatch({CLSID_GenericGetNumItems});
    ASSERT_NE(pDocument, nullptr);
    CBlockInstance& instance = *BlockOf(*pDocument, 0)->GetBlockInstance();
    EXPECT_EQ(ztr::BuildBlockInfoReport(instance, false),
              "BlockType(GetNumItems);  Label(" + instance.GetLabel() +
                  ");\r\n"
                  "Returns the number of items contained in the list.\r\n"
                  "1 Input(s):\r\n"
                  "    0) List(Generic.List);  \r\n"
                  "1 Output(s):\r\n"
                  "    0) Num entries(MathDatatype.Scalar); \r\n"
                  "No declared parameters;\r\n");
}

TEST(BlockInfoWrap, BreaksAtTheFirstSpaceFromColumnEightyAndNeverInAWord) {
    const std::string a77(77, 'a');
    const std::string a79(79, 'a');
    const std::string a80(80, 'a');
    const std::string a90(90, 'a');
    struct Case {
        std::string text;
        std::string wrapped;
    };
    const Case cases[] = {
        {"", ""},
        {"one\ntwo", "one\r\ntwo"},
        {a90, a90},
        {a77 + " b c", a77 + " b c"},
        {a79 + " b c", a79 + " b\r\nc"},
        {a80 + " b c", a80 + "\r\nb c"},
        {a79 + "xy z", a79 + "xy\r\nz"},
        {a90 + "\n" + a79 + "yy w", a90 + "\r\n" + a79 + "yy\r\nw"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ztr::WrapAt80(c.text.c_str()), c.wrapped) << c.text;
    EXPECT_EQ(ztr::WrapAt80(nullptr), "");
}

TEST_F(BlockInfoTest, TheWindowShowsTheBlockTogglesDetailsAndGoesWhenLeftUnpinned) {
    CZontaraDoc* pDocument = OpenPatch({CLSID_DialogEverything});
    ASSERT_NE(pDocument, nullptr);
    CBlockView* pBlock = BlockOf(*pDocument, 0);
    ASSERT_TRUE(RunCommand(*pDocument, pBlock, kCmdBlockInfo));
    CBlockInfoDlg* pDialog = ztr::FindBlockInfo();
    ASSERT_NE(pDialog, nullptr);
    EXPECT_EQ(pDialog->windowTitle(), QStringLiteral("Block Info"));
    CBlockInstance& instance = *pBlock->GetBlockInstance();
    auto shown = [](bool bDetailed, CBlockInstance& block) {
        return QString::fromStdString(ztr::BuildBlockInfoReport(block, bDetailed))
            .replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    };
    EXPECT_EQ(pDialog->GetShownText(), shown(false, instance));
    QTest::mouseClick(pDialog->GetDetailsButton(), Qt::LeftButton);
    EXPECT_EQ(pDialog->GetShownText(), shown(true, instance));
    EXPECT_EQ(pDialog->GetDetailsButton()->text(), QStringLiteral("Hide Details"));

    // Pinned, it stays when another window becomes active.
    QTest::mouseClick(pDialog->GetPinButton(), Qt::LeftButton);
    EXPECT_TRUE(pDialog->IsPinned());
    QEvent deactivate(QEvent::WindowDeactivate);
    QApplication::sendEvent(pDialog, &deactivate);
    Pump();
    ASSERT_EQ(ztr::FindBlockInfo(), pDialog);
    pDialog->ShowNotInstalled();
    EXPECT_EQ(pDialog->GetShownText(), QStringLiteral("The block is not correctly installed.\n"));
    // Selecting a block shows it in the open window.
    pDocument->GetView()->GetPatchView()->SelectObject(pBlock, TRUE, TRUE);
    EXPECT_EQ(pDialog->GetShownText(), shown(true, instance));
    pDialog->move(40, 50);
    pDialog->resize(350, 260);

    // Unpinned, it goes, and keeps its place, size, pin and details for the next time.
    QTest::mouseClick(pDialog->GetPinButton(), Qt::LeftButton);
    QApplication::sendEvent(pDialog, &deactivate);
    Pump();
    EXPECT_EQ(ztr::FindBlockInfo(), nullptr);
    EXPECT_EQ(ztr::GetProfileInt(CBlockInfoDlg::kSection, "details", 0), 1u);
    EXPECT_EQ(ztr::GetProfileInt(CBlockInfoDlg::kSection, "pinned", 1), 0u);
    ASSERT_TRUE(RunCommand(*pDocument, pBlock, kCmdBlockInfo));
    pDialog = ztr::FindBlockInfo();
    ASSERT_NE(pDialog, nullptr);
    EXPECT_TRUE(pDialog->IsShowingDetails());
    EXPECT_EQ(pDialog->pos(), QPoint(40, 50));
    EXPECT_EQ(pDialog->size(), QSize(350, 260));
    pDialog->close();
    Pump();
}

TEST_F(BlockInfoTest, AStoredPlaceOutsideTheWorkAreaLeavesTheWindowWhereItOpens) {
    ztr::WriteProfileInt(CBlockInfoDlg::kSection, "posX", -4000);
    ztr::WriteProfileInt(CBlockInfoDlg::kSection, "posY", 20);
    ztr::WriteProfileInt(CBlockInfoDlg::kSection, "sizeX", 500);
    ztr::WriteProfileInt(CBlockInfoDlg::kSection, "sizeY", 500);
    CBlockInfoDlg dialog;
    EXPECT_NE(dialog.pos(), QPoint(-4000, 20));
    EXPECT_NE(dialog.size(), QSize(500, 500));
}

}  // namespace
}  // namespace dlgtest
