// MultimediaFileRead into AviWriter in a patch on the real engine, built as the editor builds one:
// a 40-frame movie played once (not looping, nothing sent while stopped), each frame one image
// to the writer. The file written holds every frame of the movie exactly once, in order, as
// ffmpeg decodes the movie itself.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "datatype_test_support.h"
#include "editor_manager.h"
#include "example_builder.h"
#include "imaging_extras_ids.h"
#include "movie_clips.h"
#include "zontara/app/editor/block_view.h"
#include "zontara/app/editor/patch_view.h"
#include "zontara/core/block_instance.h"
#include "zontara/core/param_value.h"
#include "zontara/core/patch_data.h"

namespace {

[[maybe_unused]] auto* const g_environment =
    ::testing::AddGlobalTestEnvironment(new dttest::RegisteredLibraries(
        {ZTR_IMAGING_DATATYPE_PATH, ZTR_MATH_DATATYPE_PATH, ZTR_SOUND_DATATYPE_PATH,
         ZTR_GENERIC_DATATYPE_PATH, ZTR_IMAGING_EXTRAS_LIBRARY_PATH}));

// MultimediaFileRead: FileName, Frame Rate, StartFrame, StopFrame, SetOrigParams, Continuous
// Output, Loop, Play; its icon 1 while playing, 3 while stopped. AviWriter: FileName, Frame Rate,
// Video Compression, Realtime.
enum { kReaderFile = 0, kReaderRate = 1, kStopFrame = 3, kContinuous = 5, kLoop = 6, kPlay = 7 };
enum { kWriterFile = 0, kRealtime = 3 };
constexpr int kPlayingIcon = 1;
constexpr int kStoppedIcon = 3;

class MovieReaderPatchTest : public ::testing::Test, protected enginefakes::EditorManager {};

// Waits (long) until the block shows the icon.
bool WaitForIcon(CBlockView* view, int icon) {
    for (int tries = 0; tries < 6000; ++tries) {
        if (view->GetIconNumber() == icon)
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

TEST_F(MovieReaderPatchTest, EveryFrameOfTheMovieReachesTheWriterOnce) {
    const std::string movie =
        movietest::MakeTestClip("forty_patch.avi", "25", 1.6, "-c:v rawvideo -pix_fmt bgr24");
    ASSERT_EQ(movietest::ProbeVideo(movie, "nb_frames"), "40");
    const std::string written = movietest::ClipFolder() + "/forty_written.avi";
    CPatchView view;
    ztr::examples::ExampleBuilder b(manager, view);
    CBlockView* reader = b.Block(CLSID_ImagingExtrasMultimediaFileRead, "reader", POINT{80, 100},
                                 {{kReaderFile, CParamValue(movie)},
                                  // 4 s of play: plenty of time to see it playing.
                                  {kReaderRate, CParamValue(10.0)},
                                  {kStopFrame, CParamValue(39)},
                                  {kContinuous, CParamValue(0)},
                                  {kLoop, CParamValue(0)}});
    CBlockView* writer =
        b.Block(CLSID_ImagingExtrasAviWriter, "writer", POINT{260, 100},
                {{kWriterFile, CParamValue(written)}, {kRealtime, CParamValue(0)}});
    b.Link(reader, 0, writer, 0);
    ASSERT_FALSE(b.Failed()) << b.GetError();

    CPatchData* data = view.GetPatchData();
    ASSERT_TRUE(data->Initialize(FALSE)) << sink.Text();
    view.OnLock();
    ASSERT_TRUE(data->Start()) << sink.Text();
    ASSERT_EQ(reader->GetBlockInstance()->SetParam(kPlay, CParamValue(1)), S_OK);
    EXPECT_TRUE(WaitForIcon(reader, kPlayingIcon));
    // At the end of the movie the reader stops by itself.
    EXPECT_TRUE(WaitForIcon(reader, kStoppedIcon)) << sink.Text();
    data->Stop();
    EXPECT_TRUE(data->Release()) << sink.Text();
    view.OnUnlock();

    EXPECT_EQ(movietest::ProbeVideo(written, "nb_frames"), "40");
    const auto frames = movietest::DecodedFrames(written);
    const auto expected = movietest::DecodedFrames(movie);
    ASSERT_EQ(frames.size(), expected.size());
    for (std::size_t n = 0; n < frames.size(); ++n) {
        EXPECT_EQ(frames[n], expected[n]) << "frame " << n;
    }
}

}  // namespace
