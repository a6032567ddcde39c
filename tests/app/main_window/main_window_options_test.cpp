// The Options command as a user meets it around a running patch: not offered while a patch is
// locked, and its profiling switch reaching the block dialogs that are open, whose Profiling page
// shows the run's figures once the patch is unlocked.
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QDialogButtonBox>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTabWidget>

#include "main_window_support.h"
#include "zontara/app/dialogs/block_dialog.h"
#include "zontara/app/dialogs/options_sheet.h"
#include "zontara/app/editor/block_view.h"
#include "zontara/app/editor/patch_view.h"
#include "zontara/app/editor/zontara_view.h"
#include "zontara/app/shell/command_ids.h"
#include "zontara/app/shell/main_frame.h"
#include "zontara/app/shell/status_bar.h"
#include "zontara/app/shell/zontara_doc.h"

namespace {

using mwtest::FindAction;
using mwtest::ProgramRun;
using mwtest::PumpUntil;
using mwtest::Trigger;
using mwtest::WhenModal;

constexpr int kEnableProfiling = 1073;
constexpr int kAutoSummary = 1074;
constexpr int kAutoLog = 1075;

// Options from the menu, closed with OK after profiling is switched on or off (and the summary
// and log that would follow an unlock switched off).
bool SetProfiling(CMainFrame& frame, bool bOn) {
    bool bAnswered = false;
    WhenModal([&](QWidget* pModal) {
        auto* pSheet = dynamic_cast<COptionsSheet*>(pModal);
        ASSERT_NE(pSheet, nullptr);
        const auto check = [pSheet](int nId) {
            return pSheet->findChild<QCheckBox*>(QStringLiteral("ctl%1").arg(nId));
        };
        ASSERT_NE(check(kEnableProfiling), nullptr);
        ASSERT_TRUE(check(kEnableProfiling)->isEnabled());
        check(kEnableProfiling)->setChecked(bOn);
        check(kAutoSummary)->setChecked(false);
        check(kAutoLog)->setChecked(false);
        pSheet->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
        bAnswered = true;
    });
    return Trigger(frame, kCmdOptions) && bAnswered;
}

QWidget* ProfilingPage(const CBlockDlg& dialog) {
    for (int i = 0; i < dialog.GetTabs()->count(); ++i) {
        if (dialog.GetTabs()->tabText(i) == QStringLiteral("Profiling"))
            return dialog.GetTabs()->widget(i);
    }
    return nullptr;
}

std::string ProfilingText(const CBlockDlg& dialog) {
    QWidget* pPage = ProfilingPage(dialog);
    auto* pText = pPage != nullptr ? pPage->findChild<QPlainTextEdit*>() : nullptr;
    return pText != nullptr ? pText->toPlainText().toStdString() : "(no page)";
}

TEST(MainWindowOptions, WaitForUnlockedPatchesAndSwitchTheProfilingPagesOfOpenDialogs) {
    ProgramRun run({mwtest::Example("hello_counter.ztr")});
    ASSERT_TRUE(run.Start());
    CMainFrame& frame = run.frame();
    CZontaraDoc* pDocument = run.ActiveDocument();
    ASSERT_NE(pDocument, nullptr);
    CPatchView& patch = *pDocument->GetView()->GetPatchView();
    CBlockView* pBlock = nullptr;
    for (CObjectView* pObject : patch.GetObjects()) {
        if (pBlock == nullptr)
            pBlock = dynamic_cast<CBlockView*>(pObject);
    }
    ASSERT_NE(pBlock, nullptr);
    patch.ClearSelection();
    patch.SelectObject(pBlock, TRUE, TRUE);
    ASSERT_TRUE(pDocument->GetView()->OnCommand(kCmdSetParams));
    CBlockDlg* pDialog = pBlock->FindDialog();
    ASSERT_TRUE(pDialog != nullptr && pDialog->IsOpen());
    ASSERT_EQ(ProfilingPage(*pDialog), nullptr);

    // Switched on, the open dialog gains its page and the status bar says so at once.
    ASSERT_TRUE(SetProfiling(frame, true));
    EXPECT_NE(ProfilingPage(*pDialog), nullptr);
    EXPECT_EQ(
        frame.GetStatusBar()->GetIndicatorText(ZtrStatusBar::kIndicatorProfiling).toStdString(),
        "PROFILING");

    // While the patch is locked the settings it runs with stay: Options is not offered.
    ASSERT_TRUE(Trigger(frame, kCmdLockAndStart));
    ASSERT_TRUE(PumpUntil([&] { return FindAction(frame, kCmdStop)->isEnabled(); }));
    EXPECT_FALSE(FindAction(frame, kCmdOptions)->isEnabled());
    EXPECT_FALSE(Trigger(frame, kCmdOptions));
    EXPECT_EQ(ProfilingText(*pDialog), "Profiling...");
    ASSERT_TRUE(Trigger(frame, kCmdUnlock));
    ASSERT_TRUE(
        PumpUntil([&] { return !pDocument->IsPatchLocked() && !pDocument->HasRunThread(); }));
    EXPECT_TRUE(FindAction(frame, kCmdOptions)->isEnabled());
    // The page shows what the run measured.
    EXPECT_NE(ProfilingText(*pDialog).find("Samples: "), std::string::npos)
        << ProfilingText(*pDialog);

    // Switched off, the page goes.
    ASSERT_TRUE(SetProfiling(frame, false));
    EXPECT_EQ(ProfilingPage(*pDialog), nullptr);
    EXPECT_EQ(
        frame.GetStatusBar()->GetIndicatorText(ZtrStatusBar::kIndicatorProfiling).toStdString(),
        "");
}

}  // namespace
