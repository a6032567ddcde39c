// AviWriter in a patch on the real engine, built as the editor builds one: a colour filled frame
// at 25 frames a second written by the writer, realtime or not. The engine starts the writer
// before any image has come and stamps each image with its clock (which has run for as long as
// the machine): the file ffprobe reads begins at frame 0, and its length is the time the patch
// ran (realtime) or one frame per image (counters).
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "datatype_test_support.h"
#include "editor_manager.h"
#include "example_builder.h"
#include "imaging_extras_ids.h"
#include "movie_clips.h"
#include "zontara/app/editor/patch_view.h"
#include "zontara/core/param_value.h"
#include "zontara/core/patch_data.h"

namespace {

[[maybe_unused]] auto* const g_environment =
    ::testing::AddGlobalTestEnvironment(new dttest::RegisteredLibraries(
        {ZTR_IMAGING_DATATYPE_PATH, ZTR_MATH_DATATYPE_PATH, ZTR_SOUND_DATATYPE_PATH,
         ZTR_GENERIC_DATATYPE_PATH, ZTR_IMAGING_EXTRAS_LIBRARY_PATH}));

// FilledFrame: Width, Height, Mode (0 colour), Red, Green, Blue, Fps. AviWriter: FileName, Frame
// Rate, Video Compression, Realtime.
enum { kFrameWidth, kFrameHeight, kFrameMode, kRed, kGreen, kBlue, kFps };
enum { kFileName, kRate, kCompression, kRealtime };
constexpr int kFramesAtLeast = 12;

class AviWriterPatchTest : public ::testing::Test, protected enginefakes::EditorManager {};

int ToInt(const std::string& text) {
    return text.empty() ? -1 : std::stoi(text);
}

TEST_F(AviWriterPatchTest, TheFileBeginsAtTheFirstImageAndLastsWhatThePatchRan) {
    for (const bool realtime : {false, true}) {
        SCOPED_TRACE(realtime ? "realtime" : "counters");
        const std::string path =
            movietest::ClipFolder() + (realtime ? "/patch_realtime.avi" : "/patch_counted.avi");
        CPatchView view;
        ztr::examples::ExampleBuilder b(manager, view);
        CBlockView* frame = b.Block(CLSID_ImagingExtrasFilledFrame, "frame", POINT{80, 100},
                                    {{kFrameWidth, CParamValue(movietest::kWidth)},
                                     {kFrameHeight, CParamValue(movietest::kHeight)},
                                     {kFrameMode, CParamValue(0)},
                                     {kRed, CParamValue(200)},
                                     {kFps, CParamValue(25.0)}});
        CBlockView* writer = b.Block(CLSID_ImagingExtrasAviWriter, "writer", POINT{260, 100},
                                     {{kFileName, CParamValue(path)},
                                      {kRate, CParamValue(25.0)},
                                      {kRealtime, CParamValue(realtime ? 1 : 0)}});
        b.Link(frame, 0, writer, 0);
        ASSERT_FALSE(b.Failed()) << b.GetError();

        CPatchData* data = view.GetPatchData();
        ASSERT_TRUE(data->Initialize(FALSE)) << sink.Text();
        view.OnLock();
        const auto started = std::chrono::steady_clock::now();
        ASSERT_TRUE(data->Start()) << sink.Text();
        // The muxer writes its frames out as they come: the file grows past a dozen frames.
        std::error_code error;
        for (int tries = 0; tries < 6000; ++tries) {
            const auto size = std::filesystem::file_size(path, error);
            if (!error && size > kFramesAtLeast * movietest::kFrameBytes)
                break;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        data->Stop();
        const auto ran = std::chrono::steady_clock::now() - started;
        EXPECT_TRUE(data->Release()) << sink.Text();
        view.OnUnlock();

        const std::vector<std::string> places = movietest::ProbePackets(path, "pts");
        ASSERT_GE(places.size(), static_cast<std::size_t>(kFramesAtLeast)) << sink.Text();
        EXPECT_EQ(places.front(), "0");
        const int frames = ToInt(movietest::ProbeVideo(path, "nb_frames"));
        const int last = ToInt(places.back());
        EXPECT_EQ(frames, last + 1);
        if (realtime) {
            // Every image was stamped between the start and the stop.
            const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(ran).count();
            EXPECT_LE(last, ms * 25 / 1000) << "ran " << ms << " ms";
        } else {
            // One frame per image, none empty.
            EXPECT_EQ(static_cast<int>(places.size()), frames);
        }
        std::printf("%s: %d frames, %s s by ffprobe\n", realtime ? "realtime" : "counters", frames,
                    movietest::ProbeVideo(path, "duration").c_str());
    }
}

}  // namespace
