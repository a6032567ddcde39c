// What the graph windows do alike: closing deactivates the block, resizing is kept with the
// patch while full screen is not, a skin change that fails is rolled back, the colour commands
// repaint a running plot, and the popup menu lacks the two smallest zooms.
#include <gtest/gtest.h>

#include <QApplication>
#include <QColorDialog>
#include <QMenu>
#include <QTemporaryDir>
#include <QTimer>
#include <fstream>

#include "graph_clsids.h"
#include "graph_host.h"
#include "zontara/datatypes/le_codec.h"
#include "zontara/datatypes/math.h"
#include "zontara/sdk/gui/ztr_wnd.h"

namespace {

using graphtest::GraphHost;

enum { kBgndColor = 10, kSkinFile = 22 };

// The window's popup menu: the menu holding the window's "Zoom x1 (Orig.)".
QMenu* PopupMenu() {
    QMenu* found = nullptr;
    for (QWidget* widget : QApplication::allWidgets()) {
        auto* menu = qobject_cast<QMenu*>(widget);
        if (menu == nullptr)
            continue;
        for (QAction* action : menu->actions())
            if (action->data().toUInt() == ID_ZTRWND_ZOOM_QUARTER + 2)
                found = menu;
    }
    return found;
}

class GraphWindow : public ::testing::Test {
protected:
    void Run() {
        host.manager.label = "my plot";
        host.Connect();
        host.scheduler.SetInput(0, CLSID_DTScalar, gentest::ScalarInitData(true));
        ASSERT_EQ(host.Init(), S_OK);
        window = graphtest::GraphWindow();
        ASSERT_NE(window, nullptr);
        host.manager.ClearCalls();
    }
    void TearDown() override { host.Done(); }
    bool Called(const std::string& name) {
        const auto calls = host.manager.Calls();
        return std::find(calls.begin(), calls.end(), name) != calls.end();
    }

    GraphHost host{CLSID_XvsTimeGraph};
    QWidget* window = nullptr;
};

TEST_F(GraphWindow, IsTitledWithTheLabelAtItsDefaultSize) {
    Run();
    EXPECT_EQ(window->windowTitle(), QStringLiteral("my plot"));
    EXPECT_EQ(window->size(), QSize(350, 310));
    EXPECT_TRUE(window->isVisible());
}

TEST_F(GraphWindow, ABlockLockedInactiveKeepsItsWindowHidden) {
    host.manager.activation = FALSE;
    Run();
    EXPECT_FALSE(window->isVisible());
    ASSERT_EQ(host.block()->OnActivationChange(TRUE), S_OK);
    QApplication::processEvents();
    EXPECT_TRUE(window->isVisible());
}

TEST_F(GraphWindow, ClosingItDeactivatesTheBlockAndActivationShowsItAgain) {
    Run();
    window->close();
    QApplication::processEvents();
    EXPECT_TRUE(Called("SetBlockActivation 0"));
    EXPECT_FALSE(window->isVisible());
    ASSERT_EQ(host.block()->OnActivationChange(TRUE), S_OK);
    QApplication::processEvents();
    EXPECT_TRUE(window->isVisible());
}

TEST_F(GraphWindow, ResizingIsAPatchChangeAndFullScreenIsNot) {
    Run();
    window->resize(420, 360);
    QApplication::processEvents();
    EXPECT_TRUE(Called("NotifyPrivateDataChange"));
    // The plot follows the new size.
    EXPECT_EQ(graphtest::Grab(window).size(), QSize(420, 360));
    host.manager.ClearCalls();
    QMenu* menu = PopupMenu();
    ASSERT_NE(menu, nullptr);
    QAction* fullScreen = nullptr;
    for (QAction* action : menu->actions())
        if (action->data().toUInt() == ID_ZTRWND_FULLSCREEN)
            fullScreen = action;
    ASSERT_NE(fullScreen, nullptr);
    fullScreen->trigger();
    QApplication::processEvents();
    fullScreen->trigger();
    QApplication::processEvents();
    EXPECT_FALSE(Called("NotifyPrivateDataChange"));
}

TEST_F(GraphWindow, ThePopupMenuHasNoQuarterOrHalfZoom) {
    Run();
    QMenu* menu = PopupMenu();
    ASSERT_NE(menu, nullptr);
    std::vector<UINT> ids;
    for (QAction* action : menu->actions())
        ids.push_back(action->data().toUInt());
    EXPECT_EQ(std::count(ids.begin(), ids.end(), ID_ZTRWND_ZOOM_QUARTER), 0);
    EXPECT_EQ(std::count(ids.begin(), ids.end(), ID_ZTRWND_ZOOM_QUARTER + 1), 0);
    EXPECT_EQ(std::count(ids.begin(), ids.end(), ID_ZTRWND_ZOOM_QUARTER + 2), 1);
}

// A skin that fails while the patch runs is reported, refused, and the old name and picture
// stay; a good one sizes the window to its picture.
TEST_F(GraphWindow, AFailedSkinChangeIsRolledBack) {
    QTemporaryDir dir;
    QImage picture(300, 200, QImage::Format_RGB32);
    picture.fill(qRgb(0, 90, 160));
    ASSERT_TRUE(picture.save(dir.path() + "/blue.bmp", "BMP"));
    const std::string good = (dir.path() + "/good.gsk").toStdString();
    const std::string bad = (dir.path() + "/bad.gsk").toStdString();
    std::ofstream(good) << "blue.bmp\n20, 20, 280, 180\n";
    std::ofstream(bad) << "blue.bmp\n20, 20, 280, 380\n";
    Run();
    ASSERT_EQ(host.SetText(kSkinFile, good), S_OK);
    QApplication::processEvents();
    EXPECT_EQ(window->size(), QSize(300, 200));
    const QImage skinned = graphtest::Grab(window);
    graphtest::SaveShot(skinned, "graph_skinned_window");
    EXPECT_EQ(skinned.pixel(5, 5), qRgb(0, 90, 160));

    EXPECT_EQ(host.SetText(kSkinFile, bad), E_FAIL);
    EXPECT_EQ(host.GetText(kSkinFile), good);
    EXPECT_EQ(
        host.manager.Texts(ZTRM_ERROR_LEVEL),
        std::vector<std::string>{"Error loading skin:\nWrong client rectangle coordinates.\n"});
    QApplication::processEvents();
    EXPECT_EQ(graphtest::Grab(window), skinned);
}

// While the patch runs a chosen colour repaints the plot at once; at design time it is only
// stored in the private data.
TEST_F(GraphWindow, AChosenBackgroundColourRepaintsTheRunningPlot) {
    const auto choose = [](QColor color) {
        QTimer::singleShot(0, [color] {
            auto* dialog = qobject_cast<QColorDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            dialog->setCurrentColor(color);
            dialog->accept();
        });
    };
    choose(QColor(10, 20, 30));
    ASSERT_EQ(host.Command(kBgndColor), S_OK);
    gentest::Bytes data(248);
    ASSERT_EQ(host.block()->SavePrivateData(data.data()), S_OK);
    EXPECT_EQ(ztr::le::LoadU32(data.data() + 8), RGB(10, 20, 30));
    EXPECT_EQ(graphtest::GraphWindow(), nullptr);

    Run();
    const QImage before = graphtest::Grab(window);
    EXPECT_EQ(before.pixel(175, 150), qRgb(10, 20, 30));
    choose(QColor(200, 0, 100));
    ASSERT_EQ(host.Command(kBgndColor), S_OK);
    EXPECT_TRUE(Called("NotifyPrivateDataChange"));
    EXPECT_EQ(graphtest::Grab(window).pixel(175, 150), qRgb(200, 0, 100));
}

}  // namespace
