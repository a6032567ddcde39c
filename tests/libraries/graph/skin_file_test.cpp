// Skin files: the reasons a skin is refused, a relative picture name, and a skinned plot's layout
// and border pieces.
#include <gtest/gtest.h>

#include <QDir>
#include <QImage>
#include <QTemporaryDir>
#include <filesystem>
#include <fstream>

#include "mtr_xvsy_plot.h"
#include "plot_test_support.h"
#include "skin_file.h"

namespace {

using graphtest::FakeWindow;
using graphtest::PlainSettings;

class SkinFiles : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        // A 200 x 160 picture: red border, blue middle.
        QImage picture(200, 160, QImage::Format_RGB32);
        picture.fill(Qt::red);
        for (int y = 20; y < 140; ++y)
            for (int x = 30; x < 170; ++x)
                picture.setPixel(x, y, qRgb(0, 0, 255));
        ASSERT_TRUE(QDir(dir.path()).mkpath("pictures"));
        ASSERT_TRUE(picture.save(Path("pictures/frame.bmp"), "BMP"));
    }
    QString Path(const char* name) const { return dir.path() + "/" + name; }
    std::string Write(const char* name, const std::string& text) const {
        const std::string path = Path(name).toStdString();
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }

    QTemporaryDir dir;
};

struct RefusedSkin {
    const char* text;
    const char* reason;
};

class RefusedSkins : public SkinFiles, public ::testing::WithParamInterface<RefusedSkin> {};

TEST_P(RefusedSkins, SayWhyInTwoLines) {
    const std::string path = Write("pictures/skin.gsk", GetParam().text);
    SIZE size{};
    RECT client{};
    std::string error;
    EXPECT_EQ(LoadSkin(path, &size, &client, &error), nullptr);
    EXPECT_EQ(error, std::string("Error loading skin:\n") + GetParam().reason);
}

INSTANTIATE_TEST_SUITE_P(
    Reasons, RefusedSkins,
    ::testing::Values(
        RefusedSkin{"", "Can't read picture file name from skin file.\n"},
        RefusedSkin{"frame.bmp\n", "Can't read client rectangle coordinates from skin file.\n"},
        RefusedSkin{"frame.bmp\n30 20 170 140\n",
                    "Syntax error in the client rectangle coordinates from skin file.\n"},
        RefusedSkin{"frame.bmp\r\n30, 20, 170, 161\r\n", "Wrong client rectangle coordinates.\n"},
        RefusedSkin{"missing.bmp\n30, 20, 170, 140\n",
                    "Error loading the image specified in the skin file.\n"}));

TEST_F(SkinFiles, AMissingSkinFileGivesTheSystemsReason) {
    SIZE size{};
    RECT client{};
    std::string error;
    EXPECT_EQ(LoadSkin(Path("none.gsk").toStdString(), &size, &client, &error), nullptr);
    EXPECT_EQ(error, "Error loading skin:\nNo such file or directory\n");
}

// The picture is found beside the .gsk file whatever the current folder, which stays as it was;
// the rectangle is normalised.
TEST_F(SkinFiles, ARelativePictureIsTakenFromTheSkinsFolder) {
    const std::string path = Write("pictures/skin.gsk", "frame.bmp\n170 , 140 , 30 , 20\nmore\n");
    const auto before = std::filesystem::current_path();
    SIZE size{};
    RECT client{};
    std::string error;
    ASSERT_NE(LoadSkin(path, &size, &client, &error), nullptr) << error;
    EXPECT_EQ(std::filesystem::current_path(), before);
    EXPECT_EQ(size.cx, 200);
    EXPECT_EQ(size.cy, 160);
    EXPECT_EQ(client.left, 30);
    EXPECT_EQ(client.top, 20);
    EXPECT_EQ(client.right, 170);
    EXPECT_EQ(client.bottom, 140);
}

// A skinned plot takes the picture's size, lays the plot out inside the client rectangle scaled
// to the window, and paints the picture's border pieces around it.
TEST_F(SkinFiles, ASkinnedPlotDrawsTheBordersAndScalesWithTheWindow) {
    FakeWindow window;
    CMtrXvsYPlot plot;
    plot.Init(&window, 350, 310, 1);
    CGraphSettings s = PlainSettings();
    s.SkinFile = Write("pictures/skin.gsk", "frame.bmp\n30, 20, 170, 140\n");
    ASSERT_TRUE(plot.SetSettings(s)) << plot.TakeErrorText();
    EXPECT_EQ(window.source.cx, 200);
    EXPECT_EQ(window.source.cy, 160);
    RECT client = plot.GetClientRect();
    EXPECT_EQ(client.left, 30);
    EXPECT_EQ(client.bottom, 140);
    plot.SetSize(400, 320);
    client = plot.GetClientRect();
    EXPECT_EQ(client.left, 60);
    EXPECT_EQ(client.top, 40);
    EXPECT_EQ(client.right, 340);
    EXPECT_EQ(client.bottom, 280);
    const QImage image = graphtest::Painted(plot);
    graphtest::SaveShot(image, "graph_skinned_plot");
    EXPECT_EQ(image.pixel(5, 5), qRgb(255, 0, 0));
    EXPECT_EQ(image.pixel(395, 315), qRgb(255, 0, 0));
    EXPECT_EQ(image.pixel(30, 160), qRgb(255, 0, 0));
    const RECT p = plot.GetPlotRect();
    EXPECT_EQ(p.left, 65);
    EXPECT_EQ(image.pixel(p.left + 10, p.top + 10), qRgb(0, 0, 0));
}

// A skin that cannot be loaded leaves the plot as it was: its old skin, size and settings.
TEST_F(SkinFiles, ARefusedSkinChangeLeavesThePlotAsItWas) {
    FakeWindow window;
    CMtrXvsYPlot plot;
    plot.Init(&window, 350, 310, 1);
    CGraphSettings s = PlainSettings();
    s.SkinFile = Write("pictures/skin.gsk", "frame.bmp\n30, 20, 170, 140\n");
    ASSERT_TRUE(plot.SetSettings(s));
    CGraphSettings bad = s;
    bad.SkinFile = Write("pictures/bad.gsk", "frame.bmp\n");
    bad.BgndColor = RGB(0, 0, 255);
    EXPECT_FALSE(plot.SetSettings(bad));
    EXPECT_EQ(plot.TakeErrorText(),
              "Error loading skin:\nCan't read client rectangle coordinates from skin file.\n");
    EXPECT_EQ(plot.TakeErrorText(), "");
    EXPECT_EQ(plot.GetSize().cx, 200);
    const QImage image = graphtest::Painted(plot);
    EXPECT_EQ(image.pixel(5, 5), qRgb(255, 0, 0));
    const RECT p = plot.GetPlotRect();
    EXPECT_EQ(image.pixel(p.left + 10, p.top + 10), qRgb(0, 0, 0));
}

}  // namespace
