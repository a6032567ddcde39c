// The patch window: its drawing, the notices it hands to the document and to block views, the
// commands sent to it, the cursor kinds and the protection command.
#include <gtest/gtest.h>

#include <QtCore/QCoreApplication>
#include <QtGui/QImage>
#include <QtWidgets/QScrollBar>

#include "document_fixture.h"
#include "platform/sync.h"
#include "platform/window_message.h"
#include "sample_ids.h"
#include "zontara/app/editor/block_view.h"
#include "zontara/app/editor/patch_view.h"
#include "zontara/app/editor/zontara_view.h"
#include "zontara/app/shell/command_ids.h"
#include "zontara/app/shell/zontara_doc.h"
#include "zontara/core/scheduler_records.h"

namespace doctest {
namespace {

using ZontaraViewTest = DocumentTest;

int CountNonWhite(const QImage& image, const QRect& area) {
    int n = 0;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            if (image.pixel(x, y) != qRgb(255, 255, 255))
                ++n;
        }
    }
    return n;
}

TEST_F(ZontaraViewTest, PaintsThePatchAtItsScrollPosition) {
    CZontaraDoc* pDocument = host.documents.OnFileNew();
    CBlockView* pBlock = Insert(*pDocument->GetPatchView(), CLSID_SampleCounter, POINT{100, 100});
    ASSERT_NE(pBlock, nullptr);
    CZontaraView* pView = pDocument->GetView();
    pDocument->GetFrame()->resize(440, 360);
    pDocument->GetFrame()->show();
    ASSERT_GE(pView->width(), 300);
    ASSERT_GE(pView->height(), 200);
    const RECT rect = pBlock->GetBoundingRect();
    const QRect blockArea(rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top);

    QImage image(pView->size(), QImage::Format_RGB32);
    image.fill(Qt::white);
    pView->render(&image);
    EXPECT_GT(CountNonWhite(image, blockArea), 0);
    EXPECT_EQ(CountNonWhite(image, QRect(200, 150, 80, 40)), 0);

    // Scrolled by (50, 40): the block is drawn that much up and to the left.
    pDocument->GetPatchView()->SetScrollPosition(POINT{50, 40});
    QImage scrolled(pView->size(), QImage::Format_RGB32);
    scrolled.fill(Qt::white);
    pView->render(&scrolled);
    EXPECT_EQ(scrolled.copy(blockArea.translated(-50, -40)), image.copy(blockArea));
}

TEST_F(ZontaraViewTest, ScrollBarsShowWhileThePatchIsLargerThanTheWindow) {
    CZontaraDoc* pDocument = host.documents.OnFileNew();
    CPatchView* pPatch = pDocument->GetPatchView();
    CZontaraView* pView = pDocument->GetView();
    pDocument->GetFrame()->resize(440, 360);
    pDocument->GetFrame()->show();
    Insert(*pPatch, CLSID_SampleCounter, POINT{100, 100});
    pView->RefreshPatch();
    EXPECT_FALSE(pView->GetHorizontalScrollBar()->isVisible());
    EXPECT_FALSE(pView->GetVerticalScrollBar()->isVisible());

    // Only wider than the window.
    Insert(*pPatch, CLSID_SampleCounter, POINT{1500, 100});
    pView->RefreshPatch();
    const QSize total = pView->GetTotalSize();
    EXPECT_EQ(total, QSize(pPatch->GetExtent().cx, pPatch->GetExtent().cy));
    QScrollBar* pHorizontal = pView->GetHorizontalScrollBar();
    ASSERT_TRUE(pHorizontal->isVisible());
    EXPECT_FALSE(pView->GetVerticalScrollBar()->isVisible());
    EXPECT_EQ(pHorizontal->maximum(), total.width() - pView->width());
    EXPECT_EQ(pHorizontal->pageStep(), pView->width());

    // Scrolling moves the patch, and the position is kept within the range.
    pHorizontal->setValue(300);
    EXPECT_EQ(pPatch->GetScrollPosition().x, 300);
    pPatch->SetScrollPosition(POINT{100000, 0});
    pView->RefreshPatch();
    EXPECT_EQ(pPatch->GetScrollPosition().x, pHorizontal->maximum());

    // Both ways: each bar leaves room for the other.
    Insert(*pPatch, CLSID_SampleCounter, POINT{100, 1200});
    pView->RefreshPatch();
    QScrollBar* pVertical = pView->GetVerticalScrollBar();
    ASSERT_TRUE(pVertical->isVisible());
    EXPECT_EQ(pHorizontal->maximum(), total.width() - (pView->width() - pVertical->width()));
    EXPECT_EQ(pVertical->maximum(),
              pView->GetTotalSize().height() - (pView->height() - pHorizontal->height()));
}

TEST_F(ZontaraViewTest, BlockNoticesReachOnlyBlocksOfThePatch) {
    CZontaraDoc* pDocument = host.documents.OnFileNew();
    CBlockView* pBlock = Insert(*pDocument->GetPatchView(), CLSID_SampleCounter, POINT{100, 100});
    ASSERT_NE(pBlock, nullptr);
    HWND hWnd = pDocument->GetView()->Hwnd();
    const auto cookie = reinterpret_cast<WPARAM>(static_cast<CEngineBlockView*>(pBlock));

    // A notice for a block the patch does not have changes nothing.
    CPatchView other;
    CBlockView* pStranger = Insert(other, CLSID_SampleCounter, POINT{10, 10});
    ASSERT_TRUE(PostMessage(hWnd, WM_BLOCK_PRIVATEDATACHANGED,
                            reinterpret_cast<WPARAM>(static_cast<CEngineBlockView*>(pStranger)),
                            0));
    QCoreApplication::processEvents();
    EXPECT_FALSE(pDocument->IsModified());

    struct Case {
        UINT message;
        LPARAM lParam;
        bool modifies;
    };
    const Case cases[] = {
        {WM_BLOCK_UPDATEPAINT, 0, false},       {WM_BLOCK_LABELCHANGED, kCounterStep, false},
        {WM_BLOCK_INFOCHANGED, 0, false},       {WM_BLOCK_PARAMCHANGED, -1, true},
        {WM_BLOCK_PRIVATEDATACHANGED, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        if (pDocument->IsModified())
            pDocument->ClearModified();
        ASSERT_TRUE(PostMessage(hWnd, c.message, cookie, c.lParam));
        QCoreApplication::processEvents();
        EXPECT_EQ(pDocument->IsModified() != FALSE, c.modifies);
        EXPECT_EQ(pDocument->GetTitle(), c.modifies ? "ZtrDoc1 *" : "ZtrDoc1");
    }
}

int g_callbackRuns = 0;
void CountCallback(DWORD_PTR dwUserData) {
    g_callbackRuns += static_cast<int>(dwUserData);
}

TEST_F(ZontaraViewTest, GuiCallBacksRunOnTheGuiThreadAndSignalOnlyWhenAsked) {
    CZontaraDoc* pDocument = host.documents.OnFileNew();
    HWND hWnd = pDocument->GetView()->Hwnd();
    g_callbackRuns = 0;
    // Without an event: run and freed (the sanitizer build would see a leak otherwise).
    auto* pRecord = new CGuiCallbackRecord{&CountCallback, 2, 0, nullptr};
    ASSERT_TRUE(PostMessage(hWnd, WM_BLOCK_GUICALLBACK, reinterpret_cast<WPARAM>(pRecord), 0));
    QCoreApplication::processEvents();
    EXPECT_EQ(g_callbackRuns, 2);
    // With an event: signalled after the run.
    HANDLE hEvent = CreateEvent(nullptr, FALSE, FALSE, nullptr);
    pRecord = new CGuiCallbackRecord{&CountCallback, 3, 1, hEvent};
    ASSERT_TRUE(PostMessage(hWnd, WM_BLOCK_GUICALLBACK, reinterpret_cast<WPARAM>(pRecord), 0));
    QCoreApplication::processEvents();
    EXPECT_EQ(g_callbackRuns, 5);
    EXPECT_EQ(WaitForSingleObject(hEvent, 0), WAIT_OBJECT_0);
    CloseHandle(hEvent);
}

TEST_F(ZontaraViewTest, ACommandSentToTheWindowLocksAndStartsItsPatch) {
    host.settings.m_bAutoSave = FALSE;
    CZontaraDoc* pDocument =
        host.documents.OpenDocumentFile(SavePatch("auto.ztr", {CLSID_SampleCounter}));
    ASSERT_NE(pDocument, nullptr);
    // As the start-up's AutoStart does, to the active view.
    ASSERT_NE(host.activeView, nullptr);
    ASSERT_TRUE(
        PostMessage(host.activeView->Hwnd(), CZontaraView::kMsgCommand, kCmdLockAndStart, 0));
    ASSERT_TRUE(PumpUntilOutcome(WM_PATCH_STARTED)) << TakeMessages();
    EXPECT_TRUE(pDocument->IsPatchLocked());
    // A command neither the window nor the document has is not handled.
    EXPECT_EQ(SendMessage(host.activeView->Hwnd(), CZontaraView::kMsgCommand, kCmdAppExit, 0), 1);
}

TEST_F(ZontaraViewTest, CursorKindsOutsideTheTableChangeNothing) {
    CZontaraView* pView = host.documents.OnFileNew()->GetView();
    EXPECT_EQ(pView->GetCursorMode(), 0);
    pView->SetCursorMode(14);
    EXPECT_EQ(pView->cursor().shape(), Qt::IBeamCursor);
    pView->SetCursorMode(15);
    EXPECT_EQ(pView->cursor().shape(), Qt::IBeamCursor);
    pView->RestoreCursorMode();
    EXPECT_EQ(pView->GetCursorMode(), 14);
    pView->SetCursorMode(9);
    pView->RestoreCursorMode();
    EXPECT_EQ(pView->GetCursorMode(), 14);
    EXPECT_EQ(pView->cursor().shape(), Qt::IBeamCursor);
}

TEST_F(ZontaraViewTest, ProtectionNeedsTheRightPasswordToComeOff) {
    CZontaraDoc* pDocument = host.documents.OnFileNew();
    CZontaraView* pView = pDocument->GetView();
    CPatchView* pPatch = pDocument->GetPatchView();
    CZontaraDoc::CCommandState state;

    host.password = "Secret";
    ASSERT_TRUE(pView->OnCommand(kCmdPatchProtection));
    EXPECT_TRUE(pPatch->IsPatchProtected());
    EXPECT_TRUE(pDocument->IsModified());
    ASSERT_TRUE(pView->GetCommandState(kCmdPatchProtection, state));
    EXPECT_TRUE(state.bEnabled);
    EXPECT_TRUE(state.bChecked);

    // A wrong password (the comparison is case-sensitive) leaves the protection on and the
    // document unmodified.
    pDocument->ClearModified();
    host.password = "secret";
    pView->OnCommand(kCmdPatchProtection);
    EXPECT_TRUE(pPatch->IsPatchProtected());
    EXPECT_FALSE(pDocument->IsModified());
    ASSERT_EQ(host.errors.size(), 1u);
    EXPECT_EQ(host.errors[0], "Wrong Password!");

    host.passwordCancel = true;
    pView->OnCommand(kCmdPatchProtection);
    EXPECT_TRUE(pPatch->IsPatchProtected());

    host.passwordCancel = false;
    host.password = "Secret";
    pView->OnCommand(kCmdPatchProtection);
    EXPECT_FALSE(pPatch->IsPatchProtected());
    EXPECT_TRUE(pDocument->IsModified());
}

}  // namespace
}  // namespace doctest
