// ManParamsShow with its popup on the offscreen platform: the numbers of a vector at their body
// parts (invalid ones said so), the command that hides and shows it, and its place kept in the
// private data. Leaves a picture of the popup in the build tree's screenshots folder.
#include <gtest/gtest.h>

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtWidgets/QLabel>

#include <cstring>
#include <vector>

#include "analysis_host.h"
#include "man_params_show.h"
#include "man_params_vector.h"

namespace analysistest {
namespace {

using namespace ztr::analysis;
constexpr int X = kManParamsInvalid;

std::vector<double> Vector() {
    std::vector<double> v = {1234, 10, 20, 50, 90, 30, 55, 30, 22, 20, 35, 40, 35, 12, 50,
                             48,   50, 8,  X,  52, 62, 25, 70, 35, 70, 22, 88, 38, 88};
    return v;
}

struct ShowHost {
    AnalysisHost host{new CManParamsShow};
    ShowHost() {
        host.scheduler.runsCallbacks = true;
        host.manager.label = "silhouette numbers";
        host.scheduler.SetMatrixInput(0, {0, 1, kManParamsColumns});
    }
    CManParamsShow& block() { return *static_cast<CManParamsShow*>(host.block); }
    CParamShowDlg* popup() { return block().Window().Widget(); }
    std::string Text(int id) {
        auto* label = popup()->findChild<QLabel*>(QString::number(id));
        return label != nullptr ? label->text().toStdString() : "(none)";
    }
};

TEST(ManParamsShow, ShowsTheNumbersAtTheirBodyParts) {
    ShowHost s;
    s.host.scheduler.SetMatrixValues(0, Vector());
    ASSERT_EQ(s.host.Ready(), S_OK);
    ASSERT_NE(s.popup(), nullptr);
    EXPECT_TRUE(s.popup()->isVisible());
    EXPECT_EQ(s.popup()->windowTitle().toStdString(), "silhouette numbers");
    ASSERT_EQ(s.host.Execute(), S_OK);
    QCoreApplication::processEvents();
    EXPECT_EQ(s.Text(22038), "Area:\n1234");
    EXPECT_EQ(s.Text(22022), "(10,20)");
    EXPECT_EQ(s.Text(22023), "(50,90)");
    EXPECT_EQ(s.Text(22037), "40");
    EXPECT_EQ(s.Text(22032), "70");
    EXPECT_EQ(s.Text(22031), "(30,55)");
    EXPECT_EQ(s.Text(22027), "(12,50)");
    EXPECT_EQ(s.Text(22029), "Invalid.");  // the left hand's y is invalid
    EXPECT_EQ(s.Text(22036), "(38,88)");
    const QString dir = QStringLiteral(ZTR_SCREENSHOT_DIR);
    QDir().mkpath(dir);
    EXPECT_TRUE(s.popup()->grab().save(dir + QStringLiteral("/man_params_show.png")));

    // An invalid area and box.
    std::vector<double> v = Vector();
    v[kArea] = X;
    v[kBRectRight] = X;
    s.host.scheduler.SetMatrixValues(0, v);
    ASSERT_EQ(s.host.Execute(), S_OK);
    QCoreApplication::processEvents();
    EXPECT_EQ(s.Text(22038), "Invalid\narea");
    EXPECT_EQ(s.Text(22037), "Invalid.");
    EXPECT_EQ(s.Text(22023), "Invalid.");
    ASSERT_EQ(s.host.block->Done(), S_OK);
    EXPECT_EQ(s.popup(), nullptr);
}

TEST(ManParamsShow, TheCommandHidesAndShowsThePopup) {
    ShowHost s;
    ASSERT_EQ(s.host.Ready(), S_OK);
    ZTR_BLOCK_INFO* info = nullptr;
    ASSERT_EQ(s.host.SetInt(0, 0), S_OK);
    QCoreApplication::processEvents();
    s.host.block->GetBlockInfo(&info);
    EXPECT_STREQ(info->pParam[0].pchName, "Enable Output");
    EXPECT_FALSE(s.popup()->isVisible());
    ASSERT_EQ(s.host.SetInt(0, 0), S_OK);
    QCoreApplication::processEvents();
    s.host.block->GetBlockInfo(&info);
    EXPECT_STREQ(info->pParam[0].pchName, "Disable Output");
    EXPECT_TRUE(s.popup()->isVisible());
    EXPECT_EQ(s.host.TakeIcons(), (std::vector<int>{1, 0}));
    s.host.block->Done();
}

TEST(ManParamsShow, KeepsItsPlaceAndStateInThePrivateData) {
    CManParamsShow::Record saved{};
    {
        ShowHost s;
        ASSERT_EQ(s.host.Ready(), S_OK);
        s.popup()->move(40, 30);
        ASSERT_EQ(s.host.SetInt(0, 0), S_OK);  // disabled
        DWORD size = 0;
        s.host.block->GetPrivateDataSize(&size);
        ASSERT_EQ(size, 12u);
        ASSERT_EQ(s.host.block->SavePrivateData(&saved), S_OK);
        s.host.block->Done();
    }
    EXPECT_EQ(saved.enabled, 0);
    EXPECT_EQ(saved.x, 40);
    EXPECT_EQ(saved.y, 30);
    ShowHost again;
    ASSERT_EQ(again.host.block->LoadPrivateData(12, &saved), S_OK);
    ZTR_BLOCK_INFO* info = nullptr;
    again.host.block->GetBlockInfo(&info);
    EXPECT_STREQ(info->pParam[0].pchName, "Enable Output");
    ASSERT_EQ(again.host.Ready(), S_OK);
    EXPECT_FALSE(again.popup()->isVisible());
    EXPECT_EQ(again.popup()->pos(), QPoint(40, 30));
    again.host.block->Done();
    // A vector of another shape: no popup.
    ShowHost wrong;
    wrong.host.scheduler.SetMatrixInput(0, {0, 1, 31});
    EXPECT_EQ(wrong.host.block->Init(), E_FAIL);
    EXPECT_EQ(wrong.popup(), nullptr);
}

}  // namespace
}  // namespace analysistest
