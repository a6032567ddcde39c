// PictureRead on pictures as other programs write them, each compared pixel by pixel with what
// Pillow reads from the same file: palette GIF, PNG and BMP files with a colour and with a grey
// palette (1, 4 and 8 bits a pixel, a transparent index among them) read through their palettes,
// as blue-green-red colours or as grey levels; BMP files with the later info headers (V4, V5);
// and an icon-sized GIF.
#include <gtest/gtest.h>

#include <QtWidgets/QApplication>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "display_pins.h"
#include "image_fixture.h"
#include "imaging_extras_ids.h"
#include "picture_scripts.h"

namespace {

namespace fs = std::filesystem;
using ztr::ipl::testing::At;

const ::testing::Environment* const kEnvironment =
    ::testing::AddGlobalTestEnvironment(gentest::MakeEnvironment());

enum { kFileName = 0 };

// One picture of the script: its name, what the reader must make of it and Pillow's pixels.
struct Expected {
    std::string name;
    int bits = 8;
    int channels = 1;
    int width = 0;
    int height = 0;
    std::vector<unsigned char> pixels;  // top row first, unpadded; grey levels or b, g, r
};

class PalettePictures : public testing::Test {
protected:
    static void SetUpTestSuite() {
        s_folder = fs::temp_directory_path() / ("ztr_palette_" + std::to_string(getpid()));
        fs::remove_all(s_folder);
        fs::create_directories(s_folder);
        std::istringstream lines(
            picturetest::RunPython("make_palette_pictures.py", s_folder.string()));
        for (Expected e; lines >> e.name >> e.bits >> e.channels >> e.width >> e.height;) {
            std::ifstream in(s_folder / (e.name + ".pixels"), std::ios::binary);
            e.pixels.assign(std::istreambuf_iterator<char>(in), {});
            s_expected.push_back(e);
        }
    }
    static void TearDownTestSuite() { fs::remove_all(s_folder); }

    static fs::path s_folder;
    static std::vector<Expected> s_expected;
};
fs::path PalettePictures::s_folder;
std::vector<Expected> PalettePictures::s_expected;

// The pixels that differ from Pillow's, with the first of them; a 1-bit pixel counts as 0 or 255.
std::string Differences(const IplImage& image, const Expected& e) {
    int differing = 0;
    std::ostringstream first;
    const int scale = e.bits == 1 ? 255 : 1;
    for (int y = 0; y < e.height; ++y) {
        for (int x = 0; x < e.width; ++x) {
            for (int ch = 0; ch < e.channels; ++ch) {
                const int expected =
                    e.pixels[(static_cast<std::size_t>(y) * e.width + x) * e.channels + ch];
                const int read = static_cast<int>(At(image, x, y, ch)) * scale;
                if (read != expected && differing++ == 0) {
                    first << " first at (" << x << ", " << y << ") channel " << ch << ": read "
                          << read << ", Pillow " << expected;
                }
            }
        }
    }
    return differing == 0 ? "" : std::to_string(differing) + " values differ;" + first.str();
}

TEST_F(PalettePictures, EachPictureReadsAsPillowReadsIt) {
    // Every kind the script writes: a picture missing here would go untested.
    ASSERT_EQ(s_expected.size(), 19u);
    for (const Expected& e : s_expected) {
        SCOPED_TRACE(e.name);
        ASSERT_EQ(e.pixels.size(), static_cast<std::size_t>(e.width) * e.height * e.channels);
        gentest::GenericHost host(CLSID_ImagingExtrasPictureRead);
        host.Connect();
        ASSERT_EQ(host.SetText(kFileName, (s_folder / e.name).string()), S_OK);
        ASSERT_EQ(host.Init(), S_OK)
            << testing::PrintToString(host.manager.Texts(ZTRM_ERROR_LEVEL));
        const ZTR_IMAGE_INIT_DATA format =
            ZtrImageInitDataFromBytes(host.scheduler.OutputInitData(0).data());
        EXPECT_EQ(format.iWidth, e.width);
        EXPECT_EQ(format.iHeight, e.height);
        EXPECT_EQ(format.iDepth, e.bits == 1 ? IPL_DEPTH_1U : IPL_DEPTH_8U);
        EXPECT_EQ(format.iNumberOfChannels, e.channels);
        EXPECT_EQ(format.eColorModel, e.channels == 1 ? ZTR_IMAGE_GRAY : ZTR_IMAGE_BGR);
        ASSERT_EQ(host.Execute(), S_OK);
        ASSERT_EQ(host.scheduler.Published(0).size(), 1u);
        IplImage* image = displaytest::Ipl(host.scheduler.Output(0));
        ASSERT_NE(image, nullptr);
        EXPECT_EQ(Differences(*image, e), "");
        EXPECT_TRUE(host.manager.Texts(ZTRM_ERROR_LEVEL).empty());
        EXPECT_EQ(host.Done(), S_OK);
    }
}

}  // namespace
