// Leaves a picture of the main window, with its bars shown and a patch window open, in the build
// tree, for a reviewer to look at.
#include <QtCore/QDir>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLabel>
#include <QtWidgets/QMdiArea>

#include "frame_test_support.h"
#include "zontara/app/shell/child_frame.h"
#include "zontara/app/shell/command_ids.h"
#include "zontara/app/shell/message_bar.h"

namespace {

using frame_test::FrameTest;

TEST_F(FrameTest, ScreenshotOfTheMainWindow) {
    ztr::WriteProfileInt("Settings", "EyeBirdVisible", 0);
    auto frame = MakeFrame();
    frame->setWindowTitle("Zontara");
    frame->resize(1000, 700);
    for (UINT nBar : {kBarMainToolbar, kBarSystemToolbar, kBarDesignToolbar, kBarBlockEditToolbar,
                      kBarObjectEditToolbar, kBarMessageBar, kBarBlockTree}) {
        frame->GetBar(nBar)->show();
    }
    frame->GetMessageBar()->AddText("Starting DCOM Server... Done.\nPatch loaded.\n");

    CChildFrameShared shared;
    auto* pChild = new CChildFrame(shared);
    pChild->setWidget(new QLabel("patch.ztr"));
    pChild->setWindowTitle("patch.ztr");
    frame->GetMdiArea()->addSubWindow(pChild);
    frame->show();
    pChild->show();
    pChild->setGeometry(30, 20, 460, 280);
    QApplication::processEvents();

    ASSERT_TRUE(QDir().mkpath(ZTR_SCREENSHOT_DIR));
    const QString path = QStringLiteral(ZTR_SCREENSHOT_DIR "/main_frame.png");
    const QPixmap shot = frame->grab();
    EXPECT_FALSE(shot.isNull());
    EXPECT_TRUE(shot.save(path, "PNG"));
}

}  // namespace
