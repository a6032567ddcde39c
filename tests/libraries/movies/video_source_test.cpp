// The stepped video decoder of the media layer against ffmpeg's own decoding of the same clips:
// every frame in order, exact seeks, the counts and rates ffprobe reports, and the refusals of
// files it cannot read.
#include <gtest/gtest.h>

#include <cctype>
#include <cstdint>
#include <string>
#include <vector>

#include "movie_clips.h"
#include "platform/media/stepped_video_source.h"

namespace {

using movietest::kFrameBytes;
using ztr::media::CSteppedVideoSource;

struct Clip {
    const char* name;
    const char* rate;
    const char* encoder;
    bool sound;
    double tolerance;  // mean difference allowed against ffmpeg's own conversion
};

const Clip kClips[] = {
    {"raw25.avi", "25", "-c:v rawvideo -pix_fmt bgr24", false, 0.0},
    {"mpeg4_ntsc.avi", "30000/1001", "-c:v mpeg4 -q:v 2 -c:a pcm_s16le", true, 1.5},
    {"h264.mp4", "25", "-c:v libx264 -pix_fmt yuv420p -g 12 -bf 2 -c:a aac", true, 1.5},
};

class VideoSource : public ::testing::TestWithParam<Clip> {};

// Steps to the end: every frame in order, each as ffmpeg decodes it.
void ExpectEveryFrameInOrder(CSteppedVideoSource& source,
                             const std::vector<std::vector<std::uint8_t>>& reference,
                             double tolerance) {
    std::size_t n = 0;
    while (source.Step()) {
        ASSERT_LT(n, reference.size());
        EXPECT_EQ(source.FrameIndex(), static_cast<std::int64_t>(n));
        EXPECT_LE(movietest::MeanDifference(source.Frame(), reference[n].data(), kFrameBytes),
                  tolerance)
            << "frame " << n;
        ++n;
    }
    EXPECT_EQ(n, reference.size());
}

// The clip made under its name with the prefix, opened by the source; ffmpeg's frames of it.
std::vector<std::vector<std::uint8_t>> OpenMadeClip(const std::string& prefix, const Clip& clip,
                                                    CSteppedVideoSource& source) {
    const std::string path =
        movietest::MakeTestClip(prefix + clip.name, clip.rate, 2.0, clip.encoder, clip.sound);
    EXPECT_TRUE(source.Open(path)) << source.Error();
    return movietest::DecodedFrames(path);
}

TEST_P(VideoSource, FramesInOrderMatchFfmpegAndCountsMatchFfprobe) {
    const Clip& clip = GetParam();
    const std::string path =
        movietest::MakeTestClip(clip.name, clip.rate, 2.0, clip.encoder, clip.sound);
    ASSERT_FALSE(path.empty());
    const auto reference = movietest::DecodedFrames(path);
    ASSERT_GT(reference.size(), 40u);
    CSteppedVideoSource source;
    ASSERT_TRUE(source.Open(path)) << source.Error();
    EXPECT_EQ(source.Width(), movietest::kWidth);
    EXPECT_EQ(source.Height(), movietest::kHeight);
    EXPECT_EQ(source.FrameBytes(), kFrameBytes);
    EXPECT_EQ(std::to_string(source.FrameCount()), movietest::ProbeVideo(path, "nb_read_frames"));
    EXPECT_EQ(
        std::to_string(source.RateNumerator()) + "/" + std::to_string(source.RateDenominator()),
        movietest::ProbeVideo(path, "avg_frame_rate"));
    ExpectEveryFrameInOrder(source, reference, clip.tolerance);
    EXPECT_FALSE(source.Step());  // the end stays the end
}

TEST_P(VideoSource, SeekDeliversExactlyTheFrameAskedFor) {
    const Clip& clip = GetParam();
    CSteppedVideoSource source;
    const auto reference = OpenMadeClip("seek_", clip, source);
    ASSERT_TRUE(source.IsOpen());
    // Forward past key frames, back again, to the very first and the very last.
    const int last = static_cast<int>(reference.size()) - 1;
    for (int target : {37, 5, 23, 24, 0, last, 11}) {
        ASSERT_TRUE(source.Seek(target));
        ASSERT_TRUE(source.Step()) << target;
        EXPECT_EQ(source.FrameIndex(), target);
        // As close to that frame as to any (two frames of the tiny clip may look alike).
        const int closest = movietest::ClosestFrame(reference, source.Frame());
        EXPECT_EQ(movietest::MeanDifference(source.Frame(), reference[target].data(), kFrameBytes),
                  movietest::MeanDifference(source.Frame(), reference[closest].data(), kFrameBytes))
            << target;
        ASSERT_TRUE(source.Step() || target == last);
        if (target != last) {
            EXPECT_EQ(source.FrameIndex(), target + 1);
        }
    }
    ASSERT_TRUE(source.Seek(last + 5));
    EXPECT_FALSE(source.Step());
    // A loop: back to the start once the decoder has been drained, every frame again as the
    // first pass gave it.
    ASSERT_TRUE(source.Seek(0));
    ExpectEveryFrameInOrder(source, reference, clip.tolerance);
}

// Frames taken out by swapping buffers stay as decoded while the source decodes on into the
// buffers handed in, whatever their size.
TEST_P(VideoSource, FramesSwappedOutKeepTheirPictures) {
    const Clip& clip = GetParam();
    CSteppedVideoSource source;
    const auto reference = OpenMadeClip("swap_", clip, source);
    ASSERT_TRUE(source.IsOpen());
    std::vector<std::vector<std::uint8_t>> taken;
    while (source.Step()) {
        // A few bytes, half a frame and a little more than a frame by turns.
        std::vector<std::uint8_t> buffer((taken.size() % 3) * kFrameBytes / 2 + 3, 0xAB);
        source.SwapFrame(buffer);
        ASSERT_EQ(buffer.size(), kFrameBytes);
        taken.push_back(std::move(buffer));
    }
    ASSERT_EQ(taken.size(), reference.size());
    for (std::size_t n = 0; n < taken.size(); ++n) {
        EXPECT_LE(movietest::MeanDifference(taken[n].data(), reference[n].data(), kFrameBytes),
                  clip.tolerance)
            << "frame " << n;
    }
}

TEST(VideoSourceThreads, OneDecoderThreadUpToFullHdAndAPoolAbove) {
    const struct {
        int width;
        int height;
        int threads;
    } kSizes[] = {{64, 48, 1},     {640, 480, 1},   {1280, 720, 1}, {1920, 1080, 1},
                  {1920, 1088, 1}, {1920, 1090, 0}, {3840, 2160, 0}};
    for (const auto& size : kSizes) {
        EXPECT_EQ(CSteppedVideoSource::DecoderThreadsFor(size.width, size.height), size.threads)
            << size.width << " x " << size.height;
    }
}

INSTANTIATE_TEST_SUITE_P(Clips, VideoSource, ::testing::ValuesIn(kClips), [](const auto& info) {
    std::string name = info.param.name;
    for (char& c : name) {
        c = std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
    }
    return name;
});

TEST(VideoSourceRefusals, EachBadFileSaysWhy) {
    const std::string tone = movietest::MakeClip("tone.wav", "-f lavfi -i sine=duration=1");
    const std::string good =
        movietest::MakeTestClip("good.avi", "25", 1.0, "-c:v rawvideo -pix_fmt bgr24");
    std::vector<std::uint8_t> bytes = movietest::ReadFile(good);
    const std::string truncated = movietest::WriteFile(
        "truncated.avi", std::vector<std::uint8_t>(bytes.begin(), bytes.begin() + 200));
    const std::string garbage =
        movietest::WriteFile("garbage.avi", std::vector<std::uint8_t>(5000, 0x5A));
    const std::string empty = movietest::WriteFile("empty.avi", {});
    struct Case {
        std::string path;
        std::string reason;
    };
    const Case cases[] = {
        {tone, "no video stream"},
        {movietest::ClipFolder() + "/missing.avi", ""},
        {movietest::ClipFolder(), ""},  // a folder
        {truncated, ""},
        {garbage, ""},
        {empty, ""},
    };
    for (const Case& c : cases) {
        CSteppedVideoSource source;
        EXPECT_FALSE(source.Open(c.path)) << c.path;
        EXPECT_FALSE(source.Error().empty()) << c.path;
        if (!c.reason.empty()) {
            EXPECT_EQ(source.Error(), c.reason);
        }
        EXPECT_FALSE(source.IsOpen());
        EXPECT_FALSE(source.Step());
    }
}

TEST(VideoSourceRefusals, DamagedFramesAreSkippedAndTheEndComes) {
    const std::string good =
        movietest::MakeTestClip("damaged.avi", "25", 2.0, "-c:v mpeg4 -q:v 2 -g 10");
    std::vector<std::uint8_t> bytes = movietest::ReadFile(good);
    // Noise over the middle of the file: some frames break, the rest decode, and it ends.
    for (std::size_t i = bytes.size() / 3; i < bytes.size() / 3 + 2000 && i < bytes.size(); ++i) {
        bytes[i] = static_cast<std::uint8_t>(i * 7919u);
    }
    CSteppedVideoSource source;
    ASSERT_TRUE(source.Open(movietest::WriteFile("damaged2.avi", bytes))) << source.Error();
    int frames = 0;
    while (source.Step() && frames < 1000) {
        ++frames;
    }
    EXPECT_GT(frames, 10);
    EXPECT_LT(frames, 1000);
    EXPECT_TRUE(source.Seek(3));
    EXPECT_TRUE(source.Step());
}

}  // namespace
