// The example patch being edited in the main window, as a user sees it halfway through two
// drags: a selection band pulled across some blocks, and a link being drawn from an output with
// a bend point already placed. The pictures stay in the build tree.
#include <gtest/gtest.h>

#include <QtCore/QDir>
#include <QtCore/QElapsedTimer>
#include <QtGui/QImage>
#include <QtGui/QKeyEvent>
#include <QtGui/QMouseEvent>
#include <QtWidgets/QApplication>

#include "datatype_test_support.h"
#include "zontara/app/editor/block_view.h"
#include "zontara/app/editor/patch_view.h"
#include "zontara/app/editor/zontara_view.h"
#include "zontara/app/shell/command_ids.h"
#include "zontara/app/shell/document_manager.h"
#include "zontara/app/shell/main_frame.h"
#include "zontara/app/shell/startup_splash.h"
#include "zontara/app/shell/zontara_app.h"
#include "zontara/app/shell/zontara_doc.h"

namespace {

[[maybe_unused]] auto* const g_environment =
    ::testing::AddGlobalTestEnvironment(new dttest::RegisteredLibraries(
        {ZTR_MATH_DATATYPE_PATH, ZTR_GENERIC_DATATYPE_PATH, ZTR_GENERIC_LIBRARY_PATH}));

void Mouse(CZontaraView& view, QEvent::Type type, POINT at, Qt::MouseButton button) {
    const QPointF local(at.x, at.y);
    QMouseEvent event(type, local, view.mapToGlobal(local), button,
                      type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button),
                      Qt::NoModifier);
    QApplication::sendEvent(&view, &event);
}

void Settle() {
    for (int i = 0; i < 20; ++i)
        QApplication::processEvents();
}

// The main window as it is on the screen, saved under the name beside the other screenshots.
bool Saves(CMainFrame* pFrame, const char* pszName) {
    const QImage shot = pFrame->grab().toImage();
    return !shot.isNull() &&
           shot.save(QStringLiteral(ZTR_SCREENSHOT_DIR "/") + QString::fromLatin1(pszName), "PNG");
}

TEST(EditorScreenshot, ABandAndALinkBeingDrawn) {
    int argc = 1;
    char name[] = "zontara";
    char* argv[] = {name, nullptr};
    QApplication application(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);

    CZontaraApp app({"zontara", ZTR_EXAMPLE_PATCH});
    ASSERT_TRUE(app.InitApplication());
    ASSERT_TRUE(app.InitInstance());
    ASSERT_EQ(app.GetDocumentManager().GetDocuments().size(), 1u);
    CMainFrame* pFrame = app.GetMainFrame();
    ASSERT_NE(pFrame, nullptr);
    pFrame->resize(1100, 720);
    for (UINT nBar : {kBarMainToolbar, kBarDesignToolbar, kBarMessageBar})
        pFrame->GetBar(nBar)->show();
    Settle();
    // The start-up splash takes the first click; wait until it has gone, as a user would.
    QElapsedTimer waited;
    waited.start();
    while (CStartupSplash::GetSplash() != nullptr && waited.elapsed() < 5000)
        QApplication::processEvents(QEventLoop::AllEvents, 50);
    CZontaraDoc* pDocument = app.GetDocumentManager().GetDocuments().front();
    CZontaraView& view = *pDocument->GetView();
    CPatchView& patch = *view.GetPatchView();
    ASSERT_TRUE(QDir().mkpath(ZTR_SCREENSHOT_DIR));

    // A band from above the first row of blocks to the middle of the fourth.
    Mouse(view, QEvent::MouseMove, POINT{30, 80}, Qt::NoButton);
    Mouse(view, QEvent::MouseButtonPress, POINT{30, 80}, Qt::LeftButton);
    Mouse(view, QEvent::MouseMove, POINT{200, 120}, Qt::NoButton);
    Mouse(view, QEvent::MouseMove, POINT{450, 150}, Qt::NoButton);
    ASSERT_EQ(patch.GetDragState(), CPatchView::kDragRectangle);
    Settle();
    EXPECT_TRUE(Saves(pFrame, "editor_selection_band.png"));
    Mouse(view, QEvent::MouseButtonRelease, POINT{450, 150}, Qt::LeftButton);
    EXPECT_FALSE(patch.GetSelection().empty());

    // A link from the delay's output, bent once, on its way to the quit block's command pin.
    CBlockView* pSource = nullptr;
    for (CObjectView* pObject : patch.GetObjects()) {
        auto* pBlock = dynamic_cast<CBlockView*>(pObject);
        if (pBlock != nullptr && pBlock->GetInfo().iNumOutputs > 0 &&
            pBlock->GetBoundingRect().top > 180) {
            pSource = pBlock;
            break;
        }
    }
    ASSERT_NE(pSource, nullptr);
    const RECT& pin = pSource->GetHandles().at(static_cast<size_t>(pSource->GetInfo().iNumInputs));
    const POINT start{(pin.left + pin.right) / 2, (pin.top + pin.bottom) / 2};
    Mouse(view, QEvent::MouseMove, start, Qt::NoButton);
    Mouse(view, QEvent::MouseButtonPress, start, Qt::LeftButton);
    Mouse(view, QEvent::MouseButtonRelease, start, Qt::LeftButton);
    ASSERT_EQ(patch.GetDragState(), CPatchView::kDragDataLink);
    const POINT bend{start.x + 40, start.y + 90};
    Mouse(view, QEvent::MouseMove, bend, Qt::NoButton);
    Mouse(view, QEvent::MouseButtonPress, bend, Qt::LeftButton);
    Mouse(view, QEvent::MouseButtonRelease, bend, Qt::LeftButton);
    Mouse(view, QEvent::MouseMove, POINT{bend.x + 220, bend.y - 20}, Qt::NoButton);
    Settle();
    EXPECT_TRUE(Saves(pFrame, "editor_link_being_drawn.png"));
    QApplication::sendEvent(&view, new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, {}));

    // The placing tools: an edit box, a slider, a button, a drop-down list and a check box,
    // as they look while the patch is unlocked.
    const UINT tools[] = {32820, 32825, 32828, 32830, 32835};
    LONG x = 660;
    for (UINT nTool : tools) {
        ASSERT_TRUE(view.OnCommand(nTool));
        const POINT from{x, 400};
        Mouse(view, QEvent::MouseMove, from, Qt::NoButton);
        Mouse(view, QEvent::MouseButtonPress, from, Qt::LeftButton);
        Mouse(view, QEvent::MouseMove, POINT{x + 80, 440}, Qt::NoButton);
        Mouse(view, QEvent::MouseButtonRelease, POINT{x + 80, 440}, Qt::LeftButton);
        x -= 120;
    }
    Settle();
    EXPECT_TRUE(Saves(pFrame, "editor_controls_placed.png"));

    app.ExitInstance();
}

}  // namespace
