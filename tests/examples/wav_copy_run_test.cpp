// A WAV file made by sox, played by a WaveFileReader into a WaveFileWriter in a patch put together
// as the editor does: the file written holds the same sample bytes, 16-bit stereo and 8-bit mono.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <numbers>
#include <string>
#include <vector>

#include "example_builder.h"
#include "examples_support.h"
#include "sound_clsids.h"
#include "zontara/app/editor/block_view.h"
#include "zontara/app/editor/patch_view.h"
#include "zontara/core/patch_data.h"

namespace examplestest {
namespace {

// WaveFileReader: FileName, Continuous, Loop; "Play" is command 8.
constexpr int kReaderFile = 0, kReaderContinuous = 1, kReaderLoop = 2, kReaderPlay = 8;
// WaveFileWriter: FileName, "Bits per sample" (0: 8 bits, 1: 16 bits), "Num of channels" (0: mono,
// 1: stereo).
constexpr int kWriterFile = 0, kWriterBits = 1, kWriterChannels = 2;

// The bytes of the "data" chunk of a RIFF/WAVE file, or none.
std::vector<BYTE> DataChunk(const std::vector<BYTE>& file) {
    std::size_t at = 12;
    while (at + 8 <= file.size()) {
        const std::size_t size = file[at + 4] | (file[at + 5] << 8) | (file[at + 6] << 16) |
                                 (static_cast<std::size_t>(file[at + 7]) << 24);
        if (std::string(file.begin() + at, file.begin() + at + 4) == "data") {
            const std::size_t end = std::min(file.size(), at + 8 + size);
            return std::vector<BYTE>(file.begin() + at + 8, file.begin() + end);
        }
        at += 8 + size + (size & 1);
    }
    return {};
}

using WavCopyRunTest = ExamplesTest;

// Runs the patch of `reader` into `writer` until `out` holds `bytes` data bytes; the reader is
// started with its command `play`.
void RunUntilWritten(CPatchView& view, CBlockView* reader, int play, const std::string& out,
                     std::size_t bytes) {
    CPatchData* pData = view.GetPatchData();
    ASSERT_TRUE(pData->Initialize(FALSE));
    view.OnLock();
    ASSERT_TRUE(pData->Start());
    // As the block dialog does: the command reaches the block on its scheduler's thread.
    reader->SetParam(play, CParamValue(1));
    const bool written = WaitUntil([&] {
        std::error_code ec;
        return std::filesystem::file_size(out, ec) >= kWaveHeader + bytes;
    });
    pData->Stop();
    EXPECT_TRUE(pData->Release());
    view.OnUnlock();
    ASSERT_TRUE(written);
}

TEST_F(WavCopyRunTest, AFileReadAndWrittenBackKeepsEverySampleByte) {
    const struct {
        int bits;
        int channels;
        const char* encoding;
    } cases[] = {{16, 2, "signed-integer"}, {8, 1, "unsigned-integer"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bits);
        TempFolder folder;
        const std::string in = folder.Path() + "/in.wav";
        const std::string out = folder.Path() + "/out.wav";
        const std::string make = "sox -n -r 44100 -e " + std::string(c.encoding) + " -b " +
                                 std::to_string(c.bits) + " -c " + std::to_string(c.channels) +
                                 " '" + in + "' synth 0.3 whitenoise vol 0.9";
        ASSERT_EQ(std::system(make.c_str()), 0) << make << " (the test command installs sox)";
        const std::vector<BYTE> samples = DataChunk(ReadBytes(in));
        ASSERT_FALSE(samples.empty());

        CPatchView view;
        ztr::examples::ExampleBuilder builder(manager, view);
        CBlockView* reader = builder.Block(CLSID_SoundWaveFileReader, "in.wav", POINT{80, 100},
                                           {{kReaderFile, CParamValue(in)},
                                            {kReaderContinuous, CParamValue(0)},
                                            {kReaderLoop, CParamValue(0)}});
        CBlockView* writer = builder.Block(CLSID_SoundWaveFileWriter, "out.wav", POINT{260, 100},
                                           {{kWriterFile, CParamValue(out)},
                                            {kWriterBits, CParamValue(c.bits == 16 ? 1 : 0)},
                                            {kWriterChannels, CParamValue(c.channels - 1)}});
        builder.Link(reader, 0, writer, 0);
        ASSERT_FALSE(builder.Failed()) << builder.GetError();

        RunUntilWritten(view, reader, kReaderPlay, out, samples.size());
        ASSERT_FALSE(HasFatalFailure()) << sink.Text();

        const std::vector<BYTE> copied = DataChunk(ReadBytes(out));
        ASSERT_GE(copied.size(), samples.size());
        EXPECT_TRUE(std::equal(samples.begin(), samples.end(), copied.begin()));
        // The last buffer is filled up with silence.
        const BYTE silence = c.bits == 8 ? 128 : 0;
        for (std::size_t i = samples.size(); i < copied.size(); ++i)
            ASSERT_EQ(copied[i], silence) << i;
    }
}

}  // namespace
}  // namespace examplestest
