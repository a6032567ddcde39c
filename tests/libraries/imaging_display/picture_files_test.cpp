// PictureRead, PictureReadSync and PictureWrite on files Pillow writes and reads back in the test:
// 1-, 8- and 24/32-bit BMP, PNG and JPEG read into their image formats, upright; 16-bit and
// floating-point pictures (made by OpenCV) scaled to 8 bits a channel as numpy computes it; a
// picture of another size refused with the old picture kept; the sync variant sending again
// without reading; a numbered slide show written over and added to; the refusals and their
// messages, among them a pipe, a device and pictures that claim billions of pixels, each refused
// before anything of it is read.
#include <gtest/gtest.h>

#include <QtWidgets/QApplication>

#include <sys/stat.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "display_pins.h"
#include "image_fixture.h"
#include "imaging_extras_ids.h"
#include "picture_scripts.h"

namespace {

namespace fs = std::filesystem;
using displaytest::Format;
using ztr::ipl::testing::At;

const ::testing::Environment* const kEnvironment =
    ::testing::AddGlobalTestEnvironment(gentest::MakeEnvironment());

enum { kFileName = 0, kRefresh = 1, kStoreMode = 1, kNumDigits = 2 };

using picturetest::RunPython;

class PictureFiles : public testing::Test {
protected:
    static void SetUpTestSuite() {
        s_folder = fs::temp_directory_path() / ("ztr_pictures_" + std::to_string(getpid()));
        fs::remove_all(s_folder);
        fs::create_directories(s_folder);
        RunPython("make_pictures.py", s_folder.string());
        std::istringstream deep(RunPython("make_deep_pictures.py", s_folder.string()));
        for (std::string line; std::getline(deep, line);)
            s_deepExpected.push_back(line);
    }
    static void TearDownTestSuite() { fs::remove_all(s_folder); }
    static std::string File(const std::string& name) { return (s_folder / name).string(); }

    static fs::path s_folder;
    // Per deep picture: "name tl... | br..." with numpy's 8-bit values.
    static std::vector<std::string> s_deepExpected;
};
fs::path PictureFiles::s_folder;
std::vector<std::string> PictureFiles::s_deepExpected;

struct ReadCase {
    const char* file;
    int depth;
    int channels;
    ZTR_IMAGE_COLOR_MODEL model;
    std::vector<double> topLeft;  // memory channel order
    std::vector<double> bottomRight;
};

TEST_F(PictureFiles, EachDepthAndFormatReadsIntoItsImageUpright) {
    const ReadCase cases[] = {
        {"grey8.png", IPL_DEPTH_8U, 1, ZTR_IMAGE_GRAY, {200}, {10}},
        {"grey8.bmp", IPL_DEPTH_8U, 1, ZTR_IMAGE_GRAY, {200}, {10}},
        {"bits1.bmp", IPL_DEPTH_1U, 1, ZTR_IMAGE_GRAY, {1}, {0}},
        {"bits1.png", IPL_DEPTH_1U, 1, ZTR_IMAGE_GRAY, {1}, {0}},
        {"rgb24.png", IPL_DEPTH_8U, 3, ZTR_IMAGE_BGR, {5, 20, 250}, {250, 20, 5}},
        {"rgb24.bmp", IPL_DEPTH_8U, 3, ZTR_IMAGE_BGR, {5, 20, 250}, {250, 20, 5}},
        {"rgba32.png", IPL_DEPTH_8U, 3, ZTR_IMAGE_BGR, {5, 20, 250}, {250, 20, 5}},
    };
    for (const ReadCase& c : cases) {
        SCOPED_TRACE(c.file);
        gentest::GenericHost host(CLSID_ImagingExtrasPictureRead);
        host.Connect();
        ASSERT_EQ(host.SetText(kFileName, File(c.file)), S_OK);
        ASSERT_EQ(host.Init(), S_OK);
        const ZTR_IMAGE_INIT_DATA format =
            ZtrImageInitDataFromBytes(host.scheduler.OutputInitData(0).data());
        EXPECT_EQ(format.iWidth, 6);
        EXPECT_EQ(format.iHeight, 4);
        EXPECT_EQ(format.iDepth, c.depth);
        EXPECT_EQ(format.iNumberOfChannels, c.channels);
        EXPECT_EQ(format.eColorModel, c.model);
        EXPECT_EQ(format.bFlipped, FALSE);
        ASSERT_EQ(host.Execute(), S_OK);
        ASSERT_EQ(host.scheduler.Published(0).size(), 1u);
        IplImage* image = displaytest::Ipl(host.scheduler.Output(0));
        ASSERT_NE(image, nullptr);
        for (int ch = 0; ch < c.channels; ++ch) {
            EXPECT_EQ(At(*image, 0, 0, ch), c.topLeft[ch]) << "channel " << ch;
            EXPECT_EQ(At(*image, 5, 3, ch), c.bottomRight[ch]) << "channel " << ch;
        }
        EXPECT_TRUE(host.manager.Texts(ZTRM_ERROR_LEVEL).empty());
        EXPECT_EQ(host.Done(), S_OK);
    }
}

// The values of the top-left and the bottom-right pixel, in memory channel order.
std::string CornerValues(const IplImage& image) {
    std::ostringstream text;
    for (int ch = 0; ch < image.nChannels; ++ch)
        text << " " << At(image, 0, 0, ch);
    text << " |";
    for (int ch = 0; ch < image.nChannels; ++ch)
        text << " " << At(image, image.width - 1, image.height - 1, ch);
    return text.str();
}

TEST_F(PictureFiles, DeepPicturesAreScaledToEightBitsAChannelAsNumpyScalesThem) {
    ASSERT_EQ(s_deepExpected.size(), 4u);
    for (const std::string& expected : s_deepExpected) {
        const std::string name = expected.substr(0, expected.find(' '));
        SCOPED_TRACE(name);
        const bool grey = name.rfind("grey", 0) == 0;
        gentest::GenericHost host(CLSID_ImagingExtrasPictureRead);
        host.Connect();
        ASSERT_EQ(host.SetText(kFileName, File(name)), S_OK);
        ASSERT_EQ(host.Init(), S_OK)
            << testing::PrintToString(host.manager.Texts(ZTRM_ERROR_LEVEL));
        const ZTR_IMAGE_INIT_DATA format =
            ZtrImageInitDataFromBytes(host.scheduler.OutputInitData(0).data());
        EXPECT_EQ(format.iDepth, IPL_DEPTH_8U);
        EXPECT_EQ(format.iNumberOfChannels, grey ? 1 : 3);
        EXPECT_EQ(format.eColorModel, grey ? ZTR_IMAGE_GRAY : ZTR_IMAGE_BGR);
        ASSERT_EQ(host.Execute(), S_OK);
        IplImage* image = displaytest::Ipl(host.scheduler.Output(0));
        ASSERT_NE(image, nullptr);
        EXPECT_EQ(name + CornerValues(*image), expected);
        EXPECT_TRUE(host.manager.Texts(ZTRM_ERROR_LEVEL).empty());
    }
}

// A call of the block on a thread of the test: a block stuck in an open or a read is waited for
// only so long (far beyond any refusal), then left to the end of the process rather than hanging
// the test.
struct Outcome {
    bool returned = false;
    HRESULT result = S_OK;
    std::vector<std::string> errors;
};

Outcome CallBounded(const std::shared_ptr<gentest::GenericHost>& host,
                    std::function<HRESULT(gentest::GenericHost&)> call) {
    auto task =
        std::make_shared<std::packaged_task<HRESULT()>>([host, call] { return call(*host); });
    std::future<HRESULT> done = task->get_future();
    std::thread([task] { (*task)(); }).detach();
    Outcome outcome;
    if (done.wait_for(std::chrono::seconds(60)) != std::future_status::ready) {
        new std::shared_ptr<gentest::GenericHost>(host);  // still in use by the stuck thread
        return outcome;
    }
    outcome.returned = true;
    outcome.result = done.get();
    outcome.errors = host->manager.Texts(ZTRM_ERROR_LEVEL);
    return outcome;
}

Outcome InitPictureRead(const std::string& file) {
    auto host = std::make_shared<gentest::GenericHost>(CLSID_ImagingExtrasPictureRead);
    host->Connect();
    EXPECT_EQ(host->SetText(kFileName, file), S_OK);
    return CallBounded(host, [](gentest::GenericHost& h) { return h.Init(); });
}

TEST_F(PictureFiles, WhatIsNoPictureToReadIsRefusedAtOnceWithTheReason) {
    const std::string pipe = File("pipe.png");
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    const std::string folder = File("folder.png");
    fs::create_directories(folder);
    const auto tooLarge = [](const std::string& path, const char* format, int side, int bits) {
        const std::string sides = std::to_string(side) + " x " + std::to_string(side);
        return "Can't load picture " + path + ": a " + format + " picture of " + sides +
               " pixels of " + std::to_string(bits) +
               " bits is larger than any taken (at most 32768 on a side, 268435456 pixels and "
               "1073741824 bytes).\n";
    };
    const struct {
        std::string file;
        std::string message;
    } cases[] = {
        {pipe,
         "Can't load picture: cannot open \"" + pipe + "\": it is a pipe, not a picture file\n"},
        {"/dev/zero",
         "Can't load picture: cannot open \"/dev/zero\": it is a device, not a picture file\n"},
        {folder, "Can't load picture: cannot open \"" + folder +
                     "\": it is a folder, not a picture file\n"},
        {File("huge.png"), tooLarge(File("huge.png"), "PNG", 65535, 24)},
        {File("huge_deep.png"), tooLarge(File("huge_deep.png"), "PNG", 16384, 64)},
        {File("huge.bmp"), tooLarge(File("huge.bmp"), "BMP", 60000, 24)},
        {File("huge.gif"), tooLarge(File("huge.gif"), "GIF", 65535, 8)},
        {File("grey_int32.tif"), "Can't load picture " + File("grey_int32.tif") +
                                     ": a TIFF picture of 32-bit signed integer samples cannot "
                                     "be shown.\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const Outcome outcome = InitPictureRead(c.file);
        ASSERT_TRUE(outcome.returned) << "the reader waited on the file";
        EXPECT_EQ(outcome.result, E_FAIL);
        EXPECT_EQ(outcome.errors, std::vector<std::string>{c.message});
    }
}

TEST_F(PictureFiles, PaletteAndJpegPictures) {
    {
        // A 256-colour file of grey colours gives them as grey levels (picture_palette_test.cpp:
        // the others).
        gentest::GenericHost host(CLSID_ImagingExtrasPictureRead);
        host.Connect();
        ASSERT_EQ(host.SetText(kFileName, File("palette8.bmp")), S_OK);
        ASSERT_EQ(host.Init(), S_OK);
        const ZTR_IMAGE_INIT_DATA format =
            ZtrImageInitDataFromBytes(host.scheduler.OutputInitData(0).data());
        EXPECT_EQ(format.iNumberOfChannels, 1);
        EXPECT_EQ(format.eColorModel, ZTR_IMAGE_GRAY);
        EXPECT_EQ(host.Execute(), S_OK);
        EXPECT_EQ(host.scheduler.Published(0).size(), 1u);
    }
    gentest::GenericHost host(CLSID_ImagingExtrasPictureRead);
    host.Connect();
    ASSERT_EQ(host.SetText(kFileName, File("flat24.jpg")), S_OK);
    ASSERT_EQ(host.Init(), S_OK);
    ASSERT_EQ(host.Execute(), S_OK);
    IplImage* image = displaytest::Ipl(host.scheduler.Output(0));
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->width, 32);
    EXPECT_NEAR(At(*image, 16, 8, 0), 40, 4);
    EXPECT_NEAR(At(*image, 16, 8, 1), 40, 4);
    EXPECT_NEAR(At(*image, 16, 8, 2), 240, 4);
}

TEST_F(PictureFiles, ReadRefusalsAreReported) {
    struct Case {
        std::string file;
        const char* message;
    };
    const Case cases[] = {{File("missing.png"), "File not found.\n"},
                          {"", "File not found.\n"},
                          {File("not_a_picture.png"), "Unknown file format.\n"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        gentest::GenericHost host(CLSID_ImagingExtrasPictureRead);
        host.Connect();
        ASSERT_EQ(host.SetText(kFileName, c.file), S_OK);
        EXPECT_EQ(host.Init(), E_FAIL);
        EXPECT_EQ(host.manager.Texts(ZTRM_ERROR_LEVEL), (std::vector<std::string>{c.message}));
    }
}

TEST_F(PictureFiles, AnotherSizeOrLayoutIsRefusedAndTheOldPictureStays) {
    struct Case {
        const char* file;
        const char* message;
    };
    const Case cases[] = {
        {"wider.png",
         "The picture size is different from the first one. Dynamic image size is not "
         "supported.\n"},
        {"rgb24.png",
         "The picture color depth is different from the first one. Dynamic image color depth is "
         "not supported.\n"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        gentest::GenericHost host(CLSID_ImagingExtrasPictureRead);
        host.Connect();
        ASSERT_EQ(host.SetText(kFileName, File("grey8.png")), S_OK);
        ASSERT_EQ(host.Init(), S_OK);
        ASSERT_EQ(host.Execute(), S_OK);
        ASSERT_EQ(host.SetText(kFileName, File(c.file)), S_OK);
        EXPECT_EQ(host.Execute(), S_OK);
        EXPECT_EQ(host.scheduler.Published(0).size(), 1u);
        EXPECT_EQ(host.manager.Texts(ZTRM_ERROR_LEVEL), (std::vector<std::string>{c.message}));
        EXPECT_EQ(At(*displaytest::Ipl(host.scheduler.Output(0)), 0, 0, 0), 200);
    }
}

TEST_F(PictureFiles, TheSyncVariantSendsAgainWithoutReadingUntilTheNameChangesOrARefresh) {
    const std::string copy = File("sync_copy.png");
    fs::copy_file(File("grey8.png"), copy, fs::copy_options::overwrite_existing);
    gentest::GenericHost host(CLSID_ImagingExtrasPictureReadSync);
    host.Connect();
    host.scheduler.SetInput(0, CLSID_DTImage,
                            displaytest::InitBytes(Format(1, 1, 8, 1, ZTR_IMAGE_GRAY)));
    ASSERT_EQ(host.SetText(kFileName, copy), S_OK);
    ASSERT_EQ(host.Init(), S_OK);
    ASSERT_EQ(host.Execute(), S_OK);
    fs::remove(copy);
    // The file is gone: sending again reads nothing.
    ASSERT_EQ(host.Execute(), S_OK);
    EXPECT_EQ(host.scheduler.Published(0).size(), 2u);
    EXPECT_TRUE(host.manager.Texts(ZTRM_ERROR_LEVEL).empty());
    // A refresh reads it again, and now fails without sending.
    ASSERT_EQ(host.Command(kRefresh), S_OK);
    ASSERT_EQ(host.Execute(), S_OK);
    EXPECT_EQ(host.scheduler.Published(0).size(), 2u);
    EXPECT_EQ(host.manager.Texts(ZTRM_ERROR_LEVEL),
              (std::vector<std::string>{"File not found.\n"}));
    // A new name is read at once.
    ASSERT_EQ(host.SetText(kFileName, File("grey8.bmp")), S_OK);
    ASSERT_EQ(host.Execute(), S_OK);
    EXPECT_EQ(host.scheduler.Published(0).size(), 3u);
}

// A 24-bit input of 6 x 4 with a known top-left pixel; `origin` as the image keeps its rows.
void FeedColourInput(gentest::GenericHost& host, bool bottomLeft) {
    ZTR_IMAGE_INIT_DATA format = Format(6, 4, IPL_DEPTH_8U, 3, ZTR_IMAGE_BGR);
    format.bFlipped = bottomLeft ? TRUE : FALSE;
    IplImage* image = displaytest::FeedImage(host.scheduler, 0, format, {0, 128, 0});
    // The picture's top row is memory row 0, or the last one for a bottom-left origin.
    const int top = bottomLeft ? 3 : 0;
    ztr::ipl::testing::SetAt(*image, 0, top, 0, 5);
    ztr::ipl::testing::SetAt(*image, 0, top, 1, 20);
    ztr::ipl::testing::SetAt(*image, 0, top, 2, 250);
}

TEST_F(PictureFiles, WrittenPicturesAreUprightWhateverTheOrigin) {
    for (bool bottomLeft : {false, true}) {
        SCOPED_TRACE(bottomLeft ? "bottom-left" : "top-left");
        const std::string name = File(bottomLeft ? "single_bl.png" : "single_tl.png");
        gentest::GenericHost host(CLSID_ImagingExtrasPictureWrite);
        host.Connect();
        ASSERT_EQ(host.SetText(kFileName, name), S_OK);
        FeedColourInput(host, bottomLeft);
        ASSERT_EQ(host.Init(), S_OK);
        ASSERT_EQ(host.Execute(), S_OK);
        ASSERT_EQ(host.Execute(), S_OK);
        EXPECT_EQ(RunPython("read_picture.py", name), "6 4 250 20 5 0 128 0\n");
    }
}

std::vector<std::string> ShotsIn(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

TEST_F(PictureFiles, SlideShowsAreNumberedWrittenOverAndAddedTo) {
    const fs::path folder = s_folder / "shows";
    fs::create_directories(folder);
    gentest::GenericHost host(CLSID_ImagingExtrasPictureWrite);
    host.Connect();
    ASSERT_EQ(host.SetText(kFileName, (folder / "shot.png").string()), S_OK);
    ASSERT_EQ(host.SetInt(kStoreMode, 1), S_OK);
    ASSERT_EQ(host.SetInt(kNumDigits, 3), S_OK);
    FeedColourInput(host, false);
    ASSERT_EQ(host.Init(), S_OK);
    ASSERT_EQ(host.Execute(), S_OK);
    ASSERT_EQ(host.Execute(), S_OK);
    EXPECT_EQ(ShotsIn(folder), (std::vector<std::string>{"shot_000.png", "shot_001.png"}));
    // A new Init starts again at 000, writing over.
    ASSERT_EQ(host.Init(), S_OK);
    ASSERT_EQ(host.Execute(), S_OK);
    EXPECT_EQ(ShotsIn(folder), (std::vector<std::string>{"shot_000.png", "shot_001.png"}));
    // Adding skips the numbers taken.
    ASSERT_EQ(host.SetInt(kStoreMode, 2), S_OK);
    ASSERT_EQ(host.Init(), S_OK);
    ASSERT_EQ(host.Execute(), S_OK);
    ASSERT_EQ(host.Execute(), S_OK);
    EXPECT_EQ(ShotsIn(folder), (std::vector<std::string>{"shot_000.png", "shot_001.png",
                                                         "shot_002.png", "shot_003.png"}));
    EXPECT_EQ(RunPython("read_picture.py", (folder / "shot_003.png").string()),
              "6 4 250 20 5 0 128 0\n");
    // "NumDigits" follows the store mode.
    const std::vector<std::string> calls = host.manager.Calls();
    EXPECT_NE(std::find(calls.begin(), calls.end(), "EnableParam 2 1"), calls.end());
}

TEST_F(PictureFiles, WriteRefusalsAreReported) {
    struct Case {
        std::string file;
        bool input;
        int channels;
        ZTR_ERROR_LEVEL level;
        const char* message;
    };
    const Case cases[] = {
        {"", true, 3, ZTRM_ERROR_LEVEL, "Empty file name.\n"},
        {File("x.png"), false, 3, ZTRM_SEVERE_ERROR_LEVEL, "Cannot access input init data\n"},
        {File("x.png"), true, 1, ZTRM_ERROR_LEVEL, "Only 24 bit BGR images are supported.\n"},
        {File("x.unknownext"), true, 3, ZTRM_ERROR_LEVEL, "Unknown file format.\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        gentest::GenericHost host(CLSID_ImagingExtrasPictureWrite);
        host.Connect();
        ASSERT_EQ(host.SetText(kFileName, c.file), S_OK);
        if (c.input) {
            displaytest::FeedImage(host.scheduler, 0,
                                   Format(4, 4, IPL_DEPTH_8U, c.channels,
                                          c.channels == 3 ? ZTR_IMAGE_BGR : ZTR_IMAGE_GRAY),
                                   {0});
        }
        EXPECT_EQ(host.Init(), E_FAIL);
        EXPECT_EQ(host.manager.Texts(c.level), (std::vector<std::string>{c.message}));
    }
}

TEST_F(PictureFiles, AFailedSaveIsReportedAndTheBlockGoesOn) {
    gentest::GenericHost host(CLSID_ImagingExtrasPictureWrite);
    host.Connect();
    const std::string target = File("no_such_folder/x.png");
    ASSERT_EQ(host.SetText(kFileName, target), S_OK);
    FeedColourInput(host, false);
    ASSERT_EQ(host.Init(), S_OK);
    EXPECT_EQ(host.Execute(), S_OK);
    EXPECT_EQ(host.manager.Texts(ZTRM_ERROR_LEVEL),
              (std::vector<std::string>{"Can't save picture file " + target + "\n"}));
}

TEST_F(PictureFiles, APipeAsTheWrittenFileIsRefusedAtOnce) {
    // Saving waits for nobody: a writer stuck at a pipe would hold every picture block.
    const std::string pipe = File("written_pipe.png");
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    auto host = std::make_shared<gentest::GenericHost>(CLSID_ImagingExtrasPictureWrite);
    host->Connect();
    ASSERT_EQ(host->SetText(kFileName, pipe), S_OK);
    FeedColourInput(*host, false);
    ASSERT_EQ(host->Init(), S_OK);
    const Outcome outcome = CallBounded(host, [](gentest::GenericHost& h) { return h.Execute(); });
    ASSERT_TRUE(outcome.returned) << "the writer waited at the pipe";
    EXPECT_EQ(outcome.result, S_OK);
    EXPECT_EQ(outcome.errors, std::vector<std::string>{"Can't save picture file " + pipe + "\n"});
}

}  // namespace
