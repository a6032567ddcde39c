// The picture blocks in patches on the real engine, built as the editor builds them: several
// writers behind filled frames saving at once on their scheduler threads, each file whole and of
// its own colour; a 48-bit picture read and written again, scaled to 8 bits as numpy scales it;
// and files that are no picture to read (a pipe, a device, a folder, a picture claiming billions
// of pixels) refused by the lock at once, with the reason.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "datatype_test_support.h"
#include "editor_manager.h"
#include "example_builder.h"
#include "imaging_extras_ids.h"
#include "picture_scripts.h"
#include "zontara/app/editor/patch_view.h"
#include "zontara/core/param_value.h"
#include "zontara/core/patch_data.h"

namespace {

namespace fs = std::filesystem;
using picturetest::RunPython;
using ztr::examples::ExampleBuilder;

[[maybe_unused]] auto* const g_environment =
    ::testing::AddGlobalTestEnvironment(new dttest::RegisteredLibraries(
        {ZTR_IMAGING_DATATYPE_PATH, ZTR_MATH_DATATYPE_PATH, ZTR_SOUND_DATATYPE_PATH,
         ZTR_GENERIC_DATATYPE_PATH, ZTR_IMAGING_EXTRAS_LIBRARY_PATH}));

// FilledFrame: Width, Height, Mode (0 colour), Red, Green, Blue, Fps. PictureRead and
// PictureWrite: FileName.
enum { kFrameWidth, kFrameHeight, kFrameMode, kRed, kGreen, kBlue, kFps };
enum { kFileName = 0 };

class PicturePatchTest : public ::testing::Test, protected enginefakes::EditorManager {
protected:
    static void SetUpTestSuite() {
        s_folder = fs::temp_directory_path() / ("ztr_picture_patch_" + std::to_string(getpid()));
        fs::remove_all(s_folder);
        fs::create_directories(s_folder);
        std::istringstream deep(RunPython("make_deep_pictures.py", s_folder.string()));
        for (std::string line; std::getline(deep, line);)
            s_deepExpected.push_back(line);
    }
    static void TearDownTestSuite() { fs::remove_all(s_folder); }
    static std::string File(const std::string& name) { return (s_folder / name).string(); }

    // Locks and starts the patch, runs it until every file is there, then stops and unlocks it:
    // a save under way when the stop comes ends first.
    void RunUntilWritten(CPatchView& view, const std::vector<std::string>& files) {
        CPatchData* data = view.GetPatchData();
        ASSERT_TRUE(data->Initialize(FALSE)) << sink.Text();
        view.OnLock();
        ASSERT_TRUE(data->Start()) << sink.Text();
        const auto written = [&files] {
            for (const std::string& file : files) {
                if (!fs::exists(file))
                    return false;
            }
            return true;
        };
        for (int tries = 0; tries < 6000 && !written(); ++tries)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        // Some more saves over the first ones, all at once.
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        data->Stop();
        EXPECT_TRUE(data->Release()) << sink.Text();
        view.OnUnlock();
    }

    static fs::path s_folder;
    static std::vector<std::string> s_deepExpected;
};
fs::path PicturePatchTest::s_folder;
std::vector<std::string> PicturePatchTest::s_deepExpected;

TEST_F(PicturePatchTest, WritersOnTheirOwnSchedulerThreadsSaveAtOnceEachItsOwnPicture) {
    CPatchView view;
    ExampleBuilder b(manager, view);
    const std::vector<std::string> names = {"a.png", "b.bmp", "c.tif", "d.png", "e.bmp", "f.tif"};
    std::vector<std::string> files;
    for (std::size_t n = 0; n < names.size(); ++n) {
        const int y = 60 + 80 * static_cast<int>(n);
        const int red = 10 + 40 * static_cast<int>(n);
        CBlockView* frame =
            b.Block(CLSID_ImagingExtrasFilledFrame, "frame " + names[n], POINT{80, y},
                    {{kFrameWidth, CParamValue(6)},
                     {kFrameHeight, CParamValue(4)},
                     {kFrameMode, CParamValue(0)},
                     {kRed, CParamValue(red)},
                     {kGreen, CParamValue(red + 1)},
                     {kBlue, CParamValue(red + 2)},
                     {kFps, CParamValue(50.0)}});
        files.push_back(File(names[n]));
        CBlockView* writer = b.Block(CLSID_ImagingExtrasPictureWrite, "writer " + names[n],
                                     POINT{260, y}, {{kFileName, CParamValue(files.back())}});
        b.Link(frame, 0, writer, 0);
    }
    ASSERT_FALSE(b.Failed()) << b.GetError();
    RunUntilWritten(view, files);
    EXPECT_EQ(sink.Text().find("Can't save"), std::string::npos) << sink.Text();
    for (std::size_t n = 0; n < names.size(); ++n) {
        const int red = 10 + 40 * static_cast<int>(n);
        const std::string rgb =
            std::to_string(red) + " " + std::to_string(red + 1) + " " + std::to_string(red + 2);
        EXPECT_EQ(RunPython("read_picture.py", files[n]), "6 4 " + rgb + " " + rgb + "\n")
            << names[n];
    }
}

TEST_F(PicturePatchTest, ADeepPictureReadAndWrittenAgainIsScaledToEightBitsAsNumpyScalesIt) {
    CPatchView view;
    ExampleBuilder b(manager, view);
    CBlockView* reader = b.Block(CLSID_ImagingExtrasPictureRead, "reader", POINT{80, 100},
                                 {{kFileName, CParamValue(File("colour48.png"))}});
    const std::string written = File("colour48_again.png");
    CBlockView* writer = b.Block(CLSID_ImagingExtrasPictureWrite, "writer", POINT{260, 100},
                                 {{kFileName, CParamValue(written)}});
    b.Link(reader, 0, writer, 0);
    ASSERT_FALSE(b.Failed()) << b.GetError();
    RunUntilWritten(view, {written});
    // numpy's line: "colour48.png b g r | b g r"; the file is read back as red, green, blue.
    std::string expected;
    for (const std::string& line : s_deepExpected) {
        if (line.rfind("colour48.png ", 0) == 0)
            expected = line;
    }
    std::istringstream values(expected.substr(expected.find(' ')));
    int b0 = 0, g0 = 0, r0 = 0, b1 = 0, g1 = 0, r1 = 0;
    char bar = 0;
    values >> b0 >> g0 >> r0 >> bar >> b1 >> g1 >> r1;
    ASSERT_EQ(bar, '|') << expected;
    std::ostringstream rgb;
    rgb << "6 4 " << r0 << " " << g0 << " " << b0 << " " << r1 << " " << g1 << " " << b1 << "\n";
    EXPECT_EQ(RunPython("read_picture.py", written), rgb.str());
}

TEST_F(PicturePatchTest, TheLockRefusesWhatIsNoPictureToReadAtOnceWithTheReason) {
    const std::string folder = File("folder.png");
    fs::create_directories(folder);
    // A reader that waited for a writer at the pipe would hold the lock for good.
    const std::string pipe = File("pipe.png");
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    const struct {
        std::string file;
        std::string message;
    } cases[] = {
        {pipe, "it is a pipe, not a picture file"},
        {"/dev/zero", "cannot open \"/dev/zero\": it is a device, not a picture file"},
        {folder, "it is a folder, not a picture file"},
        {File("huge.png"),
         "a PNG picture of 65535 x 65535 pixels of 24 bits is larger than any "
         "taken"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        CPatchView view;
        ExampleBuilder b(manager, view);
        b.Block(CLSID_ImagingExtrasPictureRead, "reader", POINT{80, 100},
                {{kFileName, CParamValue(c.file)}});
        ASSERT_FALSE(b.Failed()) << b.GetError();
        sink.Clear();
        const bool locked = view.GetPatchData()->Initialize(FALSE) != FALSE;
        if (locked)
            view.GetPatchData()->Release();
        EXPECT_FALSE(locked);
        EXPECT_NE(sink.Text().find(c.message), std::string::npos) << sink.Text();
    }
}

}  // namespace
