// WAV files: the header the writer puts out, byte for byte; the reader's parsing of what other
// programs write (extra format bytes, odd chunks) and its refusals; reads and seeks in frames,
// with and without wrap and cache.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "sound_test_support.h"
#include "wave_file.h"

namespace {

using gentest::Bytes;
using soundtest::Ramp;
using soundtest::TempPath;
using soundtest::WavBuilder;
using soundtest::WriteBytes;

TEST(WaveHeader, IsTheFortyFourBytesOfAPcmFile) {
    const auto header = MakeWaveHeader(MakePcmFormat(2, 44100, 16), 1036, 1000);
    const Bytes expected = {'R', 'I', 'F',  'F',  0x0C, 0x04, 0,    0,    'W',  'A', 'V',
                            'E', 'f', 'm',  't',  ' ',  16,   0,    0,    0,    1,   0,
                            2,   0,   0x44, 0xAC, 0,    0,    0x10, 0xB1, 2,    0,   4,
                            0,   16,  0,    'd',  'a',  't',  'a',  0xE8, 0x03, 0,   0};
    EXPECT_EQ(Bytes(header.begin(), header.end()), expected);
    const WaveFormatRecord mono8 = MakePcmFormat(1, 8000, 8);
    EXPECT_EQ(mono8.nBlockAlign, 1);
    EXPECT_EQ(mono8.nAvgBytesPerSec, 8000u);
}

struct Opened {
    const char* what;
    Bytes file;
    WORD channels;
    DWORD rate;
    DWORD length;
};

// A writer stops at the last whole frame that keeps both 32-bit sizes true (the RIFF size is 36
// more than the data's).
TEST(WaveHeader, TheDataStopsShortOfWhatTheSizesCanSay) {
    struct Case {
        DWORD written, bytes;
        WORD align;
        DWORD fit;
    };
    const DWORD most = kMostWaveDataBytes;
    ASSERT_EQ(most + 36, 0xFFFFFFFFu);
    const Case cases[] = {
        {0, 7056, 4, 7056},            // far from the end
        {most - 7056, 7056, 4, 7056},  // ends exactly at the last byte
        {most - 7055, 7056, 4, 7052},  // the last whole frame that fits
        {most - 3, 7056, 4, 0},        // not one frame more
        {most, 7056, 2, 0},            // full
        {most - 1, 100, 1, 1},         // 8-bit mono: a byte a frame
        {0xFFFFFFFFu, 100, 1, 0},      // a size beyond the rule is full too
    };
    for (const Case& c : cases)
        EXPECT_EQ(WaveBytesThatFit(c.written, c.bytes, c.align), c.fit) << c.written;
}

TEST(WaveFileReader, OpensWhatOtherProgramsWrite) {
    const Bytes odd = {1, 2, 3};
    const Opened cases[] = {
        {"plain", WavBuilder().Riff().Format(1, 1, 8000, 16).Data16(Ramp(10)).Build(), 1, 8000, 10},
        {"18-byte format", WavBuilder().Riff().Format(1, 2, 44100, 16, 2).Data16(Ramp(8)).Build(),
         2, 44100, 4},
        {"format with an extension",
         WavBuilder().Riff().Format(1, 1, 22050, 16, 24).Data16(Ramp(6)).Build(), 1, 22050, 6},
        {"odd chunks before and after the format",
         WavBuilder()
             .Riff()
             .Chunk("JUNK", odd)
             .Format(1, 1, 8000, 16)
             .Chunk("LIST", odd)
             .Data16(Ramp(5))
             .Build(),
         1, 8000, 5},
        {"data declared beyond the end of the file",
         WavBuilder().Riff().Format(1, 1, 8000, 16).Chunk("data", 1000, Bytes(20, 0)).Build(), 1,
         8000, 10},
        {"no samples", WavBuilder().Riff().Format(1, 1, 8000, 16).Data16({}).Build(), 1, 8000, 0},
    };
    for (const Opened& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string path = TempPath("open.wav");
        WriteBytes(path, c.file);
        CWaveFile file;
        ASSERT_TRUE(file.Open(path, 0)) << file.Error();
        EXPECT_EQ(file.GetChannels(), c.channels);
        EXPECT_EQ(file.GetSamplingRate(), c.rate);
        EXPECT_EQ(file.GetLength(), c.length);
        EXPECT_EQ(file.GetEndFrame(), c.length);
        EXPECT_EQ(file.GetFormat()->cbSize, 0);
        std::vector<BYTE> frames(4 * 16);
        DWORD read = 99;
        EXPECT_TRUE(file.Read(frames.data(), 1, &read, false));
        EXPECT_EQ(read, c.length == 0 ? 0u : 1u);
    }
}

TEST(WaveFileReader, RefusesDamagedAndForeignFiles) {
    struct Refused {
        const char* what;
        Bytes file;
        const char* error;
    };
    const Bytes data = Bytes(8, 0);
    const Refused cases[] = {
        {"empty", {}, "the file is shorter than a RIFF header"},
        {"not RIFF", WavBuilder().Chunk("RIFX", Bytes{'W', 'A', 'V', 'E'}).Build(),
         "not a RIFF/WAVE file"},
        {"not WAVE", WavBuilder().Chunk("RIFF", Bytes{'A', 'V', 'I', ' '}).Build(),
         "not a RIFF/WAVE file"},
        {"RIFF size 3", WavBuilder().Riff(3).Format(1, 1, 8000, 16).Data16(Ramp(2)).Build(),
         "the RIFF size is below 4"},
        {"float", WavBuilder().Riff().Format(3, 1, 8000, 32).Chunk("data", data).Build(),
         "the samples are not PCM (compressed, float and extensible files are not read)"},
        {"extensible", WavBuilder().Riff().Format(0xFFFE, 1, 8000, 16, 24).Data16(Ramp(2)).Build(),
         "the samples are not PCM (compressed, float and extensible files are not read)"},
        {"short format", WavBuilder().Riff().Chunk("fmt ", Bytes(14, 1)).Data16(Ramp(2)).Build(),
         "the \"fmt \" chunk is shorter than 16 bytes"},
        {"block alignment 0", WavBuilder().Riff().Format(1, 0, 8000, 16).Data16(Ramp(2)).Build(),
         "the block alignment is 0"},
        {"no format", WavBuilder().Riff().Data16(Ramp(2)).Build(), "no \"fmt \" chunk"},
        {"no data", WavBuilder().Riff().Format(1, 1, 8000, 16).Build(),
         "no \"data\" chunk after \"fmt \""},
        {"chunk beyond the end", WavBuilder().Riff().Chunk("LIST", 5000, Bytes(4, 0)).Build(),
         "no \"fmt \" chunk"},
    };
    for (const Refused& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string path = TempPath("refused.wav");
        WriteBytes(path, c.file);
        CWaveFile file;
        EXPECT_FALSE(file.Open(path, 4096));
        EXPECT_EQ(file.Error(), c.error);
        EXPECT_FALSE(file.IsOpen());
        EXPECT_EQ(file.GetEndFrame(), 0u);
    }
    CWaveFile missing;
    EXPECT_FALSE(missing.Open(TempPath("no-such.wav"), 0));
    EXPECT_EQ(missing.Error(), "the file cannot be opened");
}

// A 5000-frame mono ramp: frame i holds the sample i, so every read shows where it came from.
class WaveReads : public ::testing::TestWithParam<DWORD> {
protected:
    void SetUp() override {
        path = TempPath("ramp.wav");
        WriteBytes(path, WavBuilder().Riff().Format(1, 1, 8000, 16).Data16(Ramp(5000)).Build());
        ASSERT_TRUE(file.Open(path, GetParam())) << file.Error();
    }
    std::vector<std::int16_t> ReadFrames(DWORD frames, bool loop, bool* ok, DWORD* got) {
        std::vector<std::int16_t> out(frames, -1);
        *ok = file.Read(reinterpret_cast<BYTE*>(out.data()), frames, got, loop);
        out.resize(*ok ? *got : 0);
        return out;
    }
    std::string path;
    CWaveFile file;
};

TEST_P(WaveReads, StopAtTheEndOrWrapToTheStart) {
    const bool cached = GetParam() != 0;
    bool ok = false;
    DWORD got = 0;
    ASSERT_TRUE(file.SeekToFrame(4900));
    auto frames = ReadFrames(1000, false, &ok, &got);
    ASSERT_TRUE(ok);
    ASSERT_EQ(got, 100u);
    EXPECT_EQ(frames.front(), 4900);
    EXPECT_EQ(frames.back(), 4999);
    // At the end: an uncached read fails, a cached one gives nothing.
    got = 0;
    ReadFrames(1000, false, &ok, &got);
    EXPECT_EQ(ok, cached);
    EXPECT_EQ(got, 0u);

    ASSERT_TRUE(file.SeekToFrame(4900));
    frames = ReadFrames(1000, true, &ok, &got);
    ASSERT_TRUE(ok);
    ASSERT_EQ(got, 1000u);
    for (std::size_t i = 0; i < frames.size(); ++i) {
        ASSERT_EQ(frames[i], static_cast<std::int16_t>((4900 + i) % 5000)) << i;
    }
    EXPECT_EQ(file.GetPosition(), 900u);
}

TEST_P(WaveReads, SeeksMoveInFramesWithOrWithoutWrap) {
    struct Seek {
        DWORD from;
        bool forward;
        DWORD frames;
        bool wrap;
        DWORD to;
    };
    const Seek seeks[] = {
        {4000, true, 3000, true, 2000},  {4000, true, 3000, false, 5000},
        {1000, false, 3000, true, 3000}, {1000, false, 3000, false, 0},
        {1000, true, 500, false, 1500},  {1000, false, 500, true, 500},
        {0, false, 0, false, 0},         {7000, true, 0, false, 5000},  // seeks stay in the data
    };
    for (const Seek& s : seeks) {
        SCOPED_TRACE(testing::Message() << s.from << (s.forward ? " + " : " - ") << s.frames
                                        << (s.wrap ? " wrap" : ""));
        file.SeekToFrame(s.from);
        s.forward ? file.SeekForward(s.frames, s.wrap) : file.SeekBackward(s.frames, s.wrap);
        EXPECT_EQ(file.GetPosition(), s.to);
        if (s.to < 5000) {
            bool ok = false;
            DWORD got = 0;
            const auto frames = ReadFrames(1, false, &ok, &got);
            ASSERT_TRUE(ok);
            EXPECT_EQ(frames.at(0), static_cast<std::int16_t>(s.to));
        }
    }
}

// No cache, a cache smaller than one read, and a cache larger than the data.
INSTANTIATE_TEST_SUITE_P(Cache, WaveReads, ::testing::Values(0u, 300u, 65536u));

}  // namespace
