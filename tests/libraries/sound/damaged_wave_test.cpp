// Damaged WAV headers through every block that reads WAV files: each field of the format record
// that disagrees with the others or with what the readers can convert is refused at Init with
// the reader's message, before any buffer is made from it; and a file changed while a reader runs
// must fit the buffer made for the first one. Run under ASan, where reading past a buffer fails.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "generic_host.h"
#include "sound_clsids.h"
#include "sound_test_support.h"
#include "wave_file.h"
#include "zontara/datatypes/le_codec.h"

namespace {

using gentest::Bytes;
using gentest::GenericHost;
using soundtest::TempPath;
using soundtest::WavBuilder;

// A "fmt " body with every field given, whether or not they agree.
Bytes FormatBody(WORD channels, DWORD rate, WORD align, WORD bits) {
    Bytes body(16, 0);
    ztr::le::StoreU16(body.data(), kWaveFormatPcm);
    ztr::le::StoreU16(body.data() + 2, channels);
    ztr::le::StoreU32(body.data() + 4, rate);
    ztr::le::StoreU32(body.data() + 8, rate * align);
    ztr::le::StoreU16(body.data() + 12, align);
    ztr::le::StoreU16(body.data() + 14, bits);
    return body;
}

struct Damaged {
    const char* what;
    Bytes format;
    const char* error;
};

const char* const kAlignmentMismatch =
    "the block alignment is not the size of one sample per channel";

std::vector<Damaged> DamagedHeaders() {
    return {
        {"alignment 65535 for mono 16-bit", FormatBody(1, 44100, 65535, 16), kAlignmentMismatch},
        {"alignment 1 for stereo 16-bit", FormatBody(2, 44100, 1, 16), kAlignmentMismatch},
        {"alignment 3 for stereo 8-bit", FormatBody(2, 44100, 3, 8), kAlignmentMismatch},
        {"alignment 4 for mono 16-bit", FormatBody(1, 8000, 4, 16), kAlignmentMismatch},
        {"24 bits", FormatBody(1, 44100, 3, 24), "the samples are neither 8 nor 16 bits"},
        {"0 bits", FormatBody(1, 44100, 2, 0), "the samples are neither 8 nor 16 bits"},
        {"0 channels", FormatBody(0, 44100, 2, 16), "the number of channels is 0 or too large"},
        {"65535 channels", FormatBody(65535, 44100, 65535, 8),
         "the number of channels is 0 or too large"},
        {"rate 0", FormatBody(1, 0, 2, 16), "the sampling frequency is 0 or too high"},
        {"rate 4 GHz", FormatBody(1, 0xFFFFFFFF, 2, 16), "the sampling frequency is 0 or too high"},
    };
}

std::string DamagedFile(const Damaged& c) {
    const std::string path = TempPath("damaged.wav");
    soundtest::WriteBytes(
        path, WavBuilder().Riff().Chunk("fmt ", c.format).Data16(soundtest::Ramp(4000)).Build());
    return path;
}

TEST(DamagedWaveHeaders, AreRefusedByTheFileReaderWithTheirReason) {
    for (const Damaged& c : DamagedHeaders()) {
        SCOPED_TRACE(c.what);
        CWaveFile file;
        for (DWORD cache : {0u, 4096u}) {
            EXPECT_FALSE(file.Open(DamagedFile(c), cache));
            EXPECT_EQ(file.Error(), c.error);
            EXPECT_FALSE(file.IsOpen());
        }
    }
}

// A self-paced reader block and the id of its Play command.
struct Reader {
    const char* name;
    const CLSID* clsid;
    int play;
};

const Reader kReaders[] = {
    {"WaveFileReader", &CLSID_SoundWaveFileReader, 8},
    {"WaveFileReaderOld", &CLSID_SoundWaveFileReaderOld, 7},
    {"WaveFileReaderVariableSpeed", &CLSID_SoundWaveFileReaderVariableSpeed, 9},
};

// Were a damaged header let through, the passes after Init would read or convert past the
// reader's buffers (or the buffer would not fit in memory).
TEST(DamagedWaveHeaders, AreRefusedAtInitByEveryReaderBlock) {
    for (const Reader& reader : kReaders) {
        for (const Damaged& c : DamagedHeaders()) {
            SCOPED_TRACE(std::string(reader.name) + ": " + c.what);
            GenericHost host(*reader.clsid);
            host.Connect();
            ASSERT_EQ(host.SetText(0, DamagedFile(c)), S_OK);
            const HRESULT init = host.Init();
            if (SUCCEEDED(init)) {
                host.Start();
                host.Command(reader.play);
                for (int i = 0; i < 3; ++i) {
                    host.Execute();
                }
                host.Stop();
            }
            EXPECT_EQ(init, E_FAIL);
            EXPECT_EQ(host.manager.Texts(ZTRM_SEVERE_ERROR_LEVEL),
                      std::vector<std::string>{
                          "Cannot open wave file, check that filename is correct\n"});
            host.Done();
        }
    }
}

// The reader's buffer holds frames of the file opened at Init: an 8-bit file cannot be replaced
// by a 16-bit one of the same channels and frequency while the patch runs.
TEST(DamagedWaveHeaders, ARunTimeFileOfAnotherSampleSizeIsRefused) {
    const std::string eight = TempPath("eight.wav");
    soundtest::WriteBytes(eight, WavBuilder()
                                     .Riff()
                                     .Chunk("fmt ", FormatBody(1, 8000, 1, 8))
                                     .Chunk("data", Bytes(4000, 128))
                                     .Build());
    const std::string sixteen = TempPath("sixteen.wav");
    soundtest::WriteBytes(
        sixteen, WavBuilder().Riff().Format(1, 1, 8000, 16).Data16(soundtest::Ramp(4000)).Build());
    GenericHost host(CLSID_SoundWaveFileReader);
    host.Connect();
    ASSERT_EQ(host.SetText(0, eight), S_OK);
    ASSERT_EQ(host.Init(), S_OK);
    ASSERT_EQ(host.Start(), S_OK);
    ASSERT_EQ(host.Command(8), S_OK);
    ASSERT_EQ(host.Execute(), S_OK);
    host.manager.ClearCalls();
    const HRESULT changed = host.SetText(0, sixteen);
    for (int i = 0; i < 3; ++i) {
        ASSERT_EQ(host.Execute(), S_OK);
    }
    EXPECT_EQ(changed, E_FAIL);
    EXPECT_EQ(host.manager.Texts(ZTRM_ERROR_LEVEL),
              (std::vector<std::string>{
                  "Sound.Input.WaveFileReader::SetParam -- File " + sixteen +
                      " cannot be opened while the patch is running!\n",
                  "                                        The sample size differs from the file "
                  "currently in use.\n"}));
    host.Stop();
    host.Done();
}

}  // namespace
