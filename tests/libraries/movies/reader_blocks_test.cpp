// AviRead, AviReadSync and the multimedia file readers on the block host, reading clips made by
// ffmpeg: the interval and rate taken from the file (as ffprobe reports them), frame-exact
// playback against ffmpeg's own decoding, every frame of the interval shown to its stop frame
// with and without Loop and in realtime, and one clear refusal for each bad file. No wait of a
// reader outlasts its file.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <string>
#include <thread>
#include <vector>

#include "extras_pins.h"
#include "imaging_extras_ids.h"
#include "movie_clips.h"
#include "platform/sync.h"

namespace {

using gentest::GenericHost;
using movietest::kFrameBytes;

const ::testing::Environment* const kEnvironment =
    ::testing::AddGlobalTestEnvironment(gentest::MakeEnvironment());

enum {
    kFile,
    kRate,
    kStart,
    kStopFrame,
    kOrig,
    kContinuous,
    kLoop,
    kPlay,
    kPause,
    kStop,
    kRealtime,
    kSyncIn
};

const std::string& RawClip() {
    static const std::string path =
        movietest::MakeTestClip("raw25.avi", "25", 2.0, "-c:v rawvideo -pix_fmt bgr24");
    return path;
}
const std::vector<std::vector<std::uint8_t>>& RawFrames() {
    static const auto frames = movietest::DecodedFrames(RawClip());
    return frames;
}

double GetDouble(GenericHost& host, int ID) {
    ZTR_PARAM_VALUE value{};
    EXPECT_EQ(host.block()->GetParam(ID, &value), S_OK);
    return value.value.d;
}

// The frame the output shows, by its index among ffmpeg's frames (-1: none of them exactly).
int Shown(GenericHost& host) {
    IplImage* image = extrastest::OutputImage(host.scheduler);
    if (image == nullptr) {
        return -2;
    }
    for (std::size_t i = 0; i < RawFrames().size(); ++i) {
        if (std::memcmp(image->imageData, RawFrames()[i].data(), kFrameBytes) == 0) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

std::vector<int> Play(GenericHost& host, int executions) {
    std::vector<int> shown;
    for (int i = 0; i < executions; ++i) {
        EXPECT_EQ(host.Execute(), S_OK);
        shown.push_back(Shown(host));
    }
    return shown;
}

struct Reader {
    const char* name;
    CLSID clsid;
    int paused;  // the frame sent while paused after frames 0 to 5
};
// The AVI reader has moved on to the next frame when paused; the media reader keeps the frame
// it grabbed last (5, or 6 once the graph delivered the frame the last execution released).
const Reader kReaders[] = {
    {"AviRead", CLSID_ImagingExtrasAviRead, 6},
    {"MultimediaFileRead", CLSID_ImagingExtrasMultimediaFileRead, 5},
    {"MultimediaFileReadOld", CLSID_ImagingExtrasMultimediaFileReadOld, 5},
};

class MovieReader : public ::testing::TestWithParam<Reader> {};

TEST_P(MovieReader, DefaultsComeFromTheFileAndPlayStartsOnTheFirstFrame) {
    ASSERT_FALSE(RawClip().empty());
    GenericHost host(GetParam().clsid);
    host.Connect();
    ASSERT_EQ(host.SetText(kFile, RawClip()), S_OK);
    ASSERT_EQ(host.Init(), S_OK) << (host.manager.Messages().empty()
                                         ? ""
                                         : host.manager.Messages()[0].text);
    EXPECT_EQ(host.GetInt(kStart), 0);
    EXPECT_EQ(std::to_string(host.GetInt(kStopFrame) + 1),
              movietest::ProbeVideo(RawClip(), "nb_frames"));
    EXPECT_DOUBLE_EQ(GetDouble(host, kRate), 25.0);
    const ZTR_IMAGE_INIT_DATA format = extrastest::ImageRecord(host.scheduler.OutputInitData(0));
    EXPECT_EQ(format.iWidth, movietest::kWidth);
    EXPECT_EQ(format.iHeight, movietest::kHeight);
    EXPECT_EQ(format.iNumberOfChannels, 3);
    EXPECT_EQ(format.bFlipped, TRUE);
    ASSERT_EQ(host.Start(), S_OK);
    ASSERT_EQ(host.Command(kPlay), S_OK);
    const std::vector<int> shown = Play(host, 6);
    EXPECT_EQ(shown, (std::vector<int>{0, 1, 2, 3, 4, 5}));
    ASSERT_EQ(host.Command(kPause), S_OK);
    // Continuous output while paused: the same frame each time. The media reader sends the frame
    // it grabbed last, which is the one released by the last execution once the graph has
    // delivered it.
    // The graph may deliver that frame between two passes (on a loaded machine, later than the
    // first paused pass): the output settles on one frame and stays there.
    std::vector<int> paused = Play(host, 2);
    for (int tries = 0; tries < 100 && paused[0] != paused[1]; ++tries) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        paused = Play(host, 2);
    }
    EXPECT_EQ(paused[0], paused[1]);
    EXPECT_TRUE(paused[0] == GetParam().paused || (GetParam().paused == 5 && paused[0] == 6))
        << paused[0];
    ASSERT_EQ(host.Stop(), S_OK);
    ASSERT_EQ(host.Done(), S_OK);
}

TEST_P(MovieReader, BadFilesAreRefusedWithOneMessageEach) {
    const std::string tone = movietest::MakeClip("tone.wav", "-f lavfi -i sine=duration=1");
    const std::string empty = movietest::WriteFile("empty.avi", {});
    const std::string garbage =
        movietest::WriteFile("garbage.avi", std::vector<std::uint8_t>(3000, 0x41));
    std::vector<std::uint8_t> head = movietest::ReadFile(RawClip());
    head.resize(300);
    const std::string truncated = movietest::WriteFile("truncated.avi", head);
    for (const std::string& path :
         {tone, empty, garbage, truncated, movietest::ClipFolder() + "/missing.avi"}) {
        GenericHost host(GetParam().clsid);
        host.Connect();
        ASSERT_EQ(host.SetText(kFile, path), S_OK);
        EXPECT_EQ(host.Init(), E_FAIL) << path;
        const auto messages = host.manager.Messages();
        ASSERT_EQ(messages.size(), 1u) << path;
        EXPECT_EQ(messages[0].level, ZTRM_ERROR_LEVEL);
        host.Done();
    }
}

INSTANTIATE_TEST_SUITE_P(Readers, MovieReader, ::testing::ValuesIn(kReaders),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(AviRead, EndOfIntervalPausesOrLoopsAndTheRateIsAWholeNumber) {
    struct Case {
        bool loop;
        std::vector<int> shown;
    };
    const Case cases[] = {
        {false, {45, 46, 47, 48, 48, 48}},  // paused on the last frame, still sent
        {true, {45, 46, 47, 48, 45, 46}},
    };
    for (const Case& c : cases) {
        GenericHost host(CLSID_ImagingExtrasAviRead);
        host.Connect();
        ASSERT_EQ(host.SetText(kFile, RawClip()), S_OK);
        ASSERT_EQ(host.SetInt(kStart, 45), S_OK);
        ASSERT_EQ(host.SetInt(kStopFrame, 48), S_OK);
        ASSERT_EQ(host.SetInt(kLoop, c.loop ? 1 : 0), S_OK);
        ASSERT_EQ(host.Init(), S_OK);
        ASSERT_EQ(host.Start(), S_OK);
        EXPECT_EQ(Play(host, 1), std::vector<int>{45});  // stopped: the start frame
        ASSERT_EQ(host.Command(kPlay), S_OK);
        EXPECT_EQ(Play(host, 6), c.shown) << c.loop;
        host.Stop();
        host.Done();
    }
    const std::string ntsc =
        movietest::MakeTestClip("ntsc.avi", "30000/1001", 1.0, "-c:v rawvideo -pix_fmt bgr24");
    GenericHost host(CLSID_ImagingExtrasAviRead);
    host.Connect();
    ASSERT_EQ(host.SetText(kFile, ntsc), S_OK);
    ASSERT_EQ(host.Init(), S_OK);
    EXPECT_DOUBLE_EQ(GetDouble(host, kRate), 29.0);
    EXPECT_EQ(host.scheduler.PollingTimes().back(), 34u);
}

TEST(AviRead, StateCommandsOnlyActFromTheirStates) {
    GenericHost host(CLSID_ImagingExtrasAviRead);
    host.Connect();
    ASSERT_EQ(host.SetText(kFile, RawClip()), S_OK);
    ASSERT_EQ(host.Init(), S_OK);
    host.manager.ClearCalls();
    // Initialised, not started: no command acts.
    for (int command : {kPlay, kPause, kStop}) {
        EXPECT_EQ(host.Command(command), S_OK);
    }
    EXPECT_EQ(host.manager.Calls(), std::vector<std::string>{});
    ASSERT_EQ(host.Start(), S_OK);
    host.manager.ClearCalls();
    EXPECT_EQ(host.Command(kStop), S_OK);  // stopped already
    EXPECT_EQ(host.Command(kPlay), S_OK);
    EXPECT_EQ(host.Command(kPlay), S_OK);  // playing already
    EXPECT_EQ(host.Command(kPause), S_OK);
    EXPECT_EQ(host.Command(kStop), S_OK);
    EXPECT_EQ(host.manager.Calls(),
              (std::vector<std::string>{"SetIcon 1", "SetIcon 2", "SetIcon 3"}));
}

// A movie of exactly 40 frames.
const std::string& FortyFrames() {
    static const std::string path =
        movietest::MakeTestClip("forty.avi", "25", 1.6, "-c:v rawvideo -pix_fmt bgr24");
    return path;
}

std::vector<int> Range(int first, int last) {
    std::vector<int> frames;
    for (int f = first; f <= last; ++f) {
        frames.push_back(f);
    }
    return frames;
}

std::vector<int> Then(std::vector<int> frames, std::initializer_list<int> more) {
    frames.insert(frames.end(), more);
    return frames;
}

TEST(MultimediaFileRead, PulledPlaybackShowsEveryFrameFromStartToStopThenStopsOrLoops) {
    ASSERT_EQ(movietest::ProbeVideo(FortyFrames(), "nb_frames"), "40");
    struct Case {
        const char* name;
        int start, stop;  // 0, 0: the whole movie
        bool loop;
        std::vector<int> shown;
    };
    const Case cases[] = {
        // Stopped at the end: the last frame stays once, then the reader is back at its start.
        {"whole movie", 0, 0, false, Then(Range(0, 39), {39, 0, 0})},
        {"whole movie, looping", 0, 0, true, Then(Range(0, 39), {0, 1, 2})},
        {"interval, looping", 30, 35, true, Then(Range(30, 35), {30, 31, 32, 33, 34, 35, 30})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GenericHost host(CLSID_ImagingExtrasMultimediaFileRead);
        host.Connect();
        ASSERT_EQ(host.SetText(kFile, FortyFrames()), S_OK);
        ASSERT_EQ(host.SetInt(kStart, c.start), S_OK);
        ASSERT_EQ(host.SetInt(kStopFrame, c.stop), S_OK);
        ASSERT_EQ(host.SetInt(kLoop, c.loop ? 1 : 0), S_OK);
        ASSERT_EQ(host.Init(), S_OK);
        ASSERT_EQ(host.Start(), S_OK);
        ASSERT_EQ(host.Command(kPlay), S_OK);
        // Each execution waits for its frame: the count is exact however the machine is loaded.
        EXPECT_EQ(Play(host, static_cast<int>(c.shown.size())), c.shown);
        ASSERT_EQ(host.Stop(), S_OK);
        ASSERT_EQ(host.Done(), S_OK);
    }
}

TEST(MultimediaFileRead, AFileRemovedWhilePlayingIsSaidOnceAndNothingHangs) {
    const std::string path =
        movietest::MakeTestClip("removed.avi", "25", 1.0, "-c:v rawvideo -pix_fmt bgr24");
    GenericHost host(CLSID_ImagingExtrasMultimediaFileRead);
    host.Connect();
    ASSERT_EQ(host.SetText(kFile, path), S_OK);
    ASSERT_EQ(host.Init(), S_OK);
    ASSERT_EQ(host.Start(), S_OK);
    ASSERT_EQ(host.Command(kPlay), S_OK);
    Play(host, 3);
    std::remove(path.c_str());
    Play(host, 40);  // on to the end, where Loop seeks back into the file that is gone
    const auto warnings = host.manager.Texts(ZTRM_WARNING_LEVEL);
    EXPECT_EQ(warnings.size(), 1u);
    EXPECT_EQ(host.manager.Texts(ZTRM_ERROR_LEVEL).size(), 0u);
    EXPECT_EQ(host.Stop(), S_OK);
    EXPECT_EQ(host.Done(), S_OK);
}

// One execution per frame the graph delivers, as the scheduler runs a block woken by its event.
std::vector<int> PlayWoken(GenericHost& host, int executions) {
    std::vector<int> shown;
    for (int i = 0; i < executions; ++i) {
        EXPECT_EQ(WaitForSingleObject(host.scheduler.WakeEvent(), 2000), WAIT_OBJECT_0);
        EXPECT_EQ(host.Execute(), S_OK);
        shown.push_back(Shown(host));
    }
    return shown;
}

TEST(MultimediaFileRead, RealtimePauseFreezesThePictureWhileTheGraphPlaysOn) {
    GenericHost host(CLSID_ImagingExtrasMultimediaFileRead);
    host.Connect();
    ASSERT_EQ(host.SetText(kFile, RawClip()), S_OK);
    ASSERT_EQ(host.SetInt(kRealtime, 1), S_OK);
    ASSERT_EQ(host.Init(), S_OK);
    ASSERT_NE(host.scheduler.WakeEvent(), nullptr);  // woken by each frame, not polled
    ASSERT_EQ(host.Start(), S_OK);
    ASSERT_EQ(host.Command(kPlay), S_OK);
    const std::vector<int> playing = PlayWoken(host, 5);
    for (std::size_t i = 1; i < playing.size(); ++i) {
        EXPECT_GT(playing[i], playing[i - 1]);  // every frame of the file, in order
    }
    ASSERT_EQ(host.Command(kPause), S_OK);
    const std::vector<int> paused = PlayWoken(host, 6);
    EXPECT_EQ(paused.back(), paused[1]) << "the picture stays while paused";
    ASSERT_EQ(host.Command(kPlay), S_OK);
    const std::vector<int> again = PlayWoken(host, 2);
    EXPECT_GT(again.back(), paused.back() + 3) << "the graph went on meanwhile";
    ASSERT_EQ(host.Stop(), S_OK);
    ASSERT_EQ(host.Done(), S_OK);
}

// The frames shown, each once however many executions showed it.
std::vector<int> Distinct(const std::vector<int>& shown) {
    std::vector<int> frames;
    for (int f : shown) {
        if (frames.empty() || frames.back() != f) {
            frames.push_back(f);
        }
    }
    return frames;
}

TEST(MultimediaFileRead, RealtimePlaybackShowsEveryFrameFromStartToStopOnEveryLoop) {
    // At a tenth of the movie's rate a frame stays 400 ms: far longer than the test takes to
    // show it once woken. The stop frame stays until it was shown, whatever the wait.
    GenericHost host(CLSID_ImagingExtrasMultimediaFileRead);
    host.Connect();
    ASSERT_EQ(host.SetText(kFile, FortyFrames()), S_OK);
    ASSERT_EQ(host.SetInt(kRealtime, 1), S_OK);
    ASSERT_EQ(host.SetInt(kStart, 36), S_OK);
    ASSERT_EQ(host.SetInt(kStopFrame, 39), S_OK);
    ASSERT_EQ(host.SetDouble(kRate, 2.5), S_OK);
    ASSERT_EQ(host.Init(), S_OK);
    ASSERT_EQ(host.Start(), S_OK);
    ASSERT_EQ(host.Command(kPlay), S_OK);
    std::vector<int> shown;
    while (Distinct(shown).size() < 9 && shown.size() < 40) {
        const std::vector<int> next = PlayWoken(host, 1);
        shown.push_back(next[0]);
    }
    EXPECT_EQ(Distinct(shown), (std::vector<int>{36, 37, 38, 39, 36, 37, 38, 39, 36}));
    ASSERT_EQ(host.Stop(), S_OK);
    ASSERT_EQ(host.Done(), S_OK);
}

TEST(MultimediaFileRead, SyncInAddsTheInputAndForcesRealtimeOff) {
    GenericHost host(CLSID_ImagingExtrasMultimediaFileRead);
    host.Connect();
    ASSERT_EQ(host.SetInt(kRealtime, 1), S_OK);
    ASSERT_EQ(host.SetInt(kSyncIn, 1), S_OK);
    EXPECT_EQ(host.Info()->iNumInputs, 1);
    EXPECT_EQ(host.GetInt(kRealtime), 0);
    EXPECT_NE(host.Info()->pParam[kRate].dwFlags & ZTRP_DISABLED_FLAG, 0u);
    EXPECT_NE(host.Info()->pParam[kRealtime].dwFlags & ZTRP_DISABLED_FLAG, 0u);
    ASSERT_EQ(host.SetInt(kSyncIn, 0), S_OK);
    EXPECT_EQ(host.Info()->iNumInputs, 0);
    EXPECT_EQ(host.Info()->pParam[kRate].dwFlags & ZTRP_DISABLED_FLAG, 0u);
    EXPECT_EQ(host.Info()->pParam[kRealtime].dwFlags & ZTRP_DISABLED_FLAG, 0u);
}

}  // namespace
