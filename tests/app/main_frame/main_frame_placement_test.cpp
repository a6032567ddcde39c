// The placement and the other settings the frame writes when it closes and reads when it is made.
#include <QtGui/QScreen>
#include <QtWidgets/QApplication>
#include <QtWidgets/QToolBar>

#include <algorithm>
#include <filesystem>

#include "frame_test_support.h"
#include "temp_folder.h"
#include "zontara/app/shell/command_ids.h"
#include "zontara/app/shell/message_bar.h"

namespace {

using frame_test::FrameTest;

std::string StoredPlacement() {
    return ztr::GetProfileString("Settings", "WindowPos", "");
}

TEST_F(FrameTest, ClosingSavesThePlacementThatTheNextFrameRestores) {
    {
        auto frame = MakeFrame();
        frame->setGeometry(40, 30, 500, 400);
        frame->close();
    }
    EXPECT_EQ(StoredPlacement(), "0,1,-1,-1,-1,-1,40,30,540,430");
    EXPECT_EQ(host.nSetClosing, 1);
    EXPECT_EQ(host.nSaveOpenDocuments, 1);

    auto frame = MakeFrame();
    EXPECT_EQ(frame->geometry(), QRect(40, 30, 500, 400));
    EXPECT_FALSE(frame->WasMaximizedAtLastClose());
    // Positions Qt does not know are written back as they were read.
    ztr::WriteProfileString("Settings", "WindowPos", "0,1,-32000,-32000,-4,-4,41,31,541,431");
    auto another = MakeFrame();
    another->close();
    EXPECT_EQ(StoredPlacement(), "0,1,-32000,-32000,-4,-4,41,31,541,431");
}

TEST_F(FrameTest, AMaximizedPlacementRestoresNormalAndAsksToShowMaximized) {
    ztr::WriteProfileString("Settings", "WindowPos", "0,3,-1,-1,-1,-1,10,20,410,320");
    auto frame = MakeFrame();
    EXPECT_TRUE(frame->WasMaximizedAtLastClose());
    EXPECT_FALSE(frame->isMaximized());
    EXPECT_EQ(frame->geometry(), QRect(10, 20, 400, 300));

    frame->showMaximized();
    QApplication::processEvents();
    frame->close();
    const auto saved = CWindowPlacement::Parse(StoredPlacement());
    ASSERT_TRUE(saved.has_value());
    EXPECT_EQ(saved->showCmd, CWindowPlacement::kShowMaximized);
    EXPECT_EQ(
        QRect(saved->left, saved->top, saved->right - saved->left, saved->bottom - saved->top),
        QRect(10, 20, 400, 300));
}

struct OffScreenCase {
    const char* pszName;
    int nLeft;  // relative to the work area's right edge when bFromRight, else absolute
    int nTop;
    bool bFromRight;
    bool bFromBottom;
    bool bApplied;
    int nWidth = 300;  // added to the work area's size when bGrown
    int nHeight = 200;
    bool bGrown = false;
};

// A placement is applied unless it starts right of or below the work area, and what is applied
// lies inside the work area: moved into it, cut to its size when larger (saved on a larger
// screen, say).
TEST_F(FrameTest, APlacementStartingRightOfOrBelowTheWorkAreaIsIgnoredAndTheRestFitted) {
    const QRect work = QGuiApplication::primaryScreen()->availableGeometry();
    const int nRight = work.left() + work.width();
    const int nBottom = work.top() + work.height();
    const QRect defaultGeometry = MakeFrame()->geometry();
    const OffScreenCase cases[] = {
        {"inside", 20, 20, false, false, true},
        {"last column", -1, 20, true, false, true},
        {"at the right edge", 0, 20, true, false, false},
        {"beyond the right edge", 100, 20, true, false, false},
        {"last row", 20, -1, false, true, true},
        {"at the bottom edge", 20, 0, false, true, false},
        // Only the right and bottom edges are checked: a frame left of the screen comes back.
        {"left of the screen", -300, 20, false, false, true},
        {"larger than the screen", 40, 30, false, false, true, 200, 100, true},
    };
    for (const OffScreenCase& c : cases) {
        const int nLeft = c.bFromRight ? nRight + c.nLeft : c.nLeft;
        const int nTop = c.bFromBottom ? nBottom + c.nTop : c.nTop;
        const QSize size =
            c.bGrown ? work.size() + QSize(c.nWidth, c.nHeight) : QSize(c.nWidth, c.nHeight);
        CWindowPlacement placement;
        placement.left = nLeft;
        placement.top = nTop;
        placement.right = nLeft + size.width();
        placement.bottom = nTop + size.height();
        ztr::WriteProfileString("Settings", "WindowPos", placement.Format().c_str());
        auto frame = MakeFrame();
        if (!c.bApplied) {
            EXPECT_EQ(frame->geometry(), defaultGeometry) << c.pszName;
            continue;
        }
        const QRect geometry = frame->geometry();
        EXPECT_TRUE(work.contains(geometry)) << c.pszName;
        EXPECT_EQ(geometry.size(), size.boundedTo(work.size())) << c.pszName;
        // Moved no further than into the area.
        const QPoint wanted(std::clamp(nLeft, work.left(), nRight - geometry.width()),
                            std::clamp(nTop, work.top(), nBottom - geometry.height()));
        EXPECT_EQ(geometry.topLeft(), wanted) << c.pszName;
    }
}

TEST_F(FrameTest, AMalformedPlacementLeavesTheDefault) {
    auto reference = MakeFrame();
    const QRect defaultGeometry = reference->geometry();
    ztr::WriteProfileString("Settings", "WindowPos", "0,3,-1,-1,-1,-1,10,20,410");
    auto frame = MakeFrame();
    EXPECT_EQ(frame->geometry(), defaultGeometry);
    EXPECT_FALSE(frame->WasMaximizedAtLastClose());
}

TEST_F(FrameTest, AHiddenOrRemoteStartNeitherRestoresNorSaves) {
    for (bool bEmbedding : {false, true}) {
        host = frame_test::FakeHost();
        host.bHidden = !bEmbedding;
        host.bEmbedding = bEmbedding;
        ztr::WriteProfileString("Settings", "WindowPos", "0,3,-1,-1,-1,-1,10,20,410,320");
        auto frame = MakeFrame();
        EXPECT_FALSE(frame->WasMaximizedAtLastClose());
        EXPECT_NE(frame->geometry(), QRect(10, 20, 400, 300));
        frame->setGeometry(50, 50, 300, 300);
        frame->close();
        EXPECT_EQ(host.nSetClosing, 1);
        EXPECT_EQ(host.nSaveOpenDocuments, 0);
        EXPECT_EQ(StoredPlacement(), "0,3,-1,-1,-1,-1,10,20,410,320");
    }
}

TEST_F(FrameTest, TheBarsStateAndTheWorkingFolderComeBack) {
    const std::filesystem::path folder = tempfolder::OwnTempFolder("ztr-main-frame-cwd");
    {
        auto frame = MakeFrame();
        frame->show();
        frame->GetBar(kBarSystemToolbar)->show();
        frame->GetBar(kBarMainToolbar)->hide();
        frame->GetMessageBar()->show();
        std::filesystem::current_path(folder);
        frame->close();
    }
    EXPECT_EQ(ztr::GetProfileString("Settings", "CurrentDirectory", ""),
              std::filesystem::current_path().string());
    std::filesystem::current_path(savedDirectory);

    auto frame = MakeFrame();
    EXPECT_EQ(std::filesystem::current_path(), std::filesystem::canonical(folder));
    EXPECT_FALSE(frame->GetBar(kBarSystemToolbar)->isHidden());
    EXPECT_FALSE(frame->GetMessageBar()->isHidden());
    EXPECT_TRUE(frame->GetBar(kBarMainToolbar)->isHidden());
}

}  // namespace
