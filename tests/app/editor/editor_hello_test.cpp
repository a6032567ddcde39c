// The README's example built from an empty document as a user builds it: blocks dropped from the
// catalog, links drawn with the mouse, the bang's period typed into an edit control while the
// patch runs; then saved with the Save As command, and run hidden by the program in a process of
// its own beside the committed example, with the same greetings in the same order.
#include <gtest/gtest.h>

#include <QtTest/QTest>
#include <QtWidgets/QLineEdit>

#include <cstring>

#include "editor_fixture.h"
#include "generic_clsids.h"
#include "zontara/app/editor/block_link_view.h"
#include "zontara/app/editor/block_view.h"
#include "zontara/app/editor/edit_changer_view.h"
#include "zontara/app/editor/live_controls.h"
#include "zontara/app/editor/param_link_view.h"
#include "zontara/app/editor/patch_view.h"
#include "zontara/app/editor/zontara_view.h"
#include "zontara/app/shell/command_ids.h"
#include "zontara/app/shell/zontara_doc.h"
#include "zontara/core/block_instance.h"
#include "zontara/core/param_value.h"

namespace editortest {
namespace {

constexpr const char* kGreeting = "Hello from Zontara, tick ";

using EditorHelloTest = EditorTest;

TEST_F(EditorHelloTest, TheExampleBuiltByHandRunsAsTheCommittedOne) {
    NewDocument();
    CBlockView* pBang = DropBlock(CLSID_GenericPeriodicBang, POINT{80, 120});
    CBlockView* pCount = DropBlock(CLSID_GenericTimingInfo, POINT{200, 120});
    CBlockView* pText = DropBlock(CLSID_GenericFromScalar, POINT{320, 120});
    CBlockView* pGreeting = DropBlock(CLSID_GenericConcatenate, POINT{440, 120});
    CBlockView* pLog = DropBlock(CLSID_GenericStringToMessageBar, POINT{560, 120});
    CBlockView* pDelay = DropBlock(CLSID_GenericTimeDelay, POINT{200, 240});
    CBlockView* pQuit = DropBlock(CLSID_GenericQuit, POINT{320, 240});
    ASSERT_NE(pQuit, nullptr);
    DrawLink(OutputPin(pBang, 0), InputPin(pCount, 0));
    DrawLink(OutputPin(pCount, 0), InputPin(pText, 0));
    DrawLink(OutputPin(pText, 0), InputPin(pGreeting, 0));
    DrawLink(OutputPin(pGreeting, 0), InputPin(pLog, 0));
    DrawLink(OutputPin(pBang, 0), InputPin(pDelay, 0));
    ASSERT_EQ(ObjectsOf<CBlockLinkView>().size(), 5u);

    // The settings that the block dialog offers.
    pCount->GetBlockInstance()->SetParam(0, CParamValue(3));  // Counter
    pGreeting->GetBlockInstance()->SetParam(0, CParamValue(std::string(kGreeting)));
    pGreeting->GetBlockInstance()->SetParam(1, CParamValue(std::string()));
    pDelay->GetBlockInstance()->SetParam(0, CParamValue(4000));
    pQuit->GetBlockInstance()->SetParam(0, CParamValue(2));  // NeverSave

    // The period, typed into an edit control on the bang's pin while the patch runs.
    ASSERT_TRUE(Command(kCmdToolEdit));
    Drag(POINT{40, 320}, POINT{140, 350});
    auto* pEdit = dynamic_cast<CEditParamChangerView*>(Patch().GetObjects().back());
    ASSERT_NE(pEdit, nullptr);
    DrawLink(PinCentre(pEdit, 0), ParamPin(pBang, 0));
    ASSERT_EQ(pEdit->GetLinks().size(), 1u);
    // The period's pin gives the control [1, 101]; the bounds dialog widens it.
    pEdit->SetRange(1, 10000, 1);
    document->OnLockAndStart();
    ASSERT_TRUE(PumpUntil([&] { return document->IsPatchLocked() && Enabled(32775); }))
        << TakeMessages();
    View().SyncLiveControls();
    auto* pLine =
        View().GetLiveControls().GetWidget(pEdit->GetControlID())->findChild<QLineEdit*>();
    ASSERT_NE(pLine, nullptr);
    pLine->selectAll();
    QTest::keyClicks(pLine, "500");
    QTest::keyClick(pLine, Qt::Key_Return);
    ASSERT_TRUE(PumpUntil([&] {
        CParamValue value;
        pBang->GetBlockInstance()->GetParam(0, &value);
        return value.GetInt() == 500;
    }));
    Unlock(*document);

    // The delayed bang fires the Quit block's command.
    DrawLink(OutputPin(pDelay, 0), ParamPin(pQuit, 0));
    ASSERT_EQ(ObjectsOf<CBlockLinkView>().size(), 6u);

    host.savePath = TempPath("hello_by_hand.ztr");
    ASSERT_TRUE(View().OnCommand(kCmdFileSaveAs));
    EXPECT_EQ(document->GetTitle().find(" *"), std::string::npos);

    const HiddenRun committed = RunHidden(ZTR_EXAMPLE_PATCH, kGreeting);
    const HiddenRun built = RunHidden(host.savePath, kGreeting);
    EXPECT_EQ(committed.nExit, 0);
    EXPECT_EQ(built.nExit, 0);
    ASSERT_GE(committed.lines.size(), 3u);
    ASSERT_GE(built.lines.size(), 3u);
    // Both greet twice a second until they quit; how many greetings fit is the machine's timing,
    // so only the ones both made are compared.
    const size_t nCompared = std::min(committed.lines.size(), built.lines.size());
    for (size_t i = 0; i < nCompared; ++i)
        EXPECT_EQ(built.lines[i], committed.lines[i]);
    EXPECT_EQ(built.lines[0], std::string(kGreeting) + "1");
}

}  // namespace
}  // namespace editortest
