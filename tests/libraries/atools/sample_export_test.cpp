// SndToText, Psycho1 and SndToScalar on the fake host: the lines each pass appends to its file,
// the file name's extension, the running time across passes, and the sample put on the scalar.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "atools_clsids.h"
#include "generic_host.h"
#include "temp_folder.h"
#include "zontara/datatypes/math.h"
#include "zontara/datatypes/sound.h"

namespace {

using gentest::GenericHost;

const ::testing::Environment* const kEnvironment =
    ::testing::AddGlobalTestEnvironment(gentest::MakeEnvironment());

std::string TempPath(const std::string& name) {
    return (tempfolder::OwnTempFolder("ztr-atools-test") / name).string();
}

std::vector<std::string> Lines(const std::string& path) {
    std::vector<std::string> lines;
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// Sample i of channel c holds c + i / 10000 (channel 1 reads 1.0000, 1.0001, ...).
float SampleAt(DWORD channel, DWORD i) {
    return static_cast<float>(channel + i / 10000.0);
}

std::string Fixed(const char* format, double value) {
    char text[64];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

// A block with a sound input of the given format, its samples filled by SampleAt.
class ExportBlock {
public:
    explicit ExportBlock(REFCLSID clsid) : host(clsid) { host.Connect(); }

    HRESULT Lock(DWORD channels, DWORD samples, DWORD rate) {
        gentest::Bytes init;
        dttest::AppendU32(init, channels);
        dttest::AppendU32(init, samples);
        dttest::AppendU32(init, rate);
        IZontaraDatatype* object = host.scheduler.SetInput(0, CLSID_DTSoundBuffer, init);
        IDTSoundBuffer* sound = nullptr;
        EXPECT_EQ(object->QueryInterface(IID_IDTSoundBuffer, reinterpret_cast<void**>(&sound)),
                  S_OK);
        sound->Release();  // the scheduler keeps the object
        for (DWORD c = 0; c < channels; ++c)
            for (DWORD i = 0; i < samples; ++i)
                sound->SetSample(c, i, SampleAt(c, i));
        return host.Init();
    }

    GenericHost host;
};

TEST(SndToText, FileNameEndsInTxtInAnyCase) {
    const struct {
        const char* given;
        const char* stored;
    } cases[] = {
        {"samples.TXT", "samples.TXT"},
        {"samples", "samples.txt"},
        {"samples.text", "samples.text.txt"},
        {"a.Txt", "a.Txt"},
        {"txt", "txt.txt"},
        {"", ".txt"},
    };
    ExportBlock block(CLSID_AToolsSndToText);
    EXPECT_EQ(block.host.GetText(0), "Insert your default value");
    for (const auto& c : cases) {
        ASSERT_EQ(block.host.SetText(0, c.given), S_OK);
        EXPECT_EQ(block.host.GetText(0), c.stored) << c.given;
    }
}

// Every Step-th sample of channel 0, then of channel 1; each pass appends.
TEST(SndToText, AppendsEveryStepthSampleChannelAfterChannel) {
    const struct {
        DWORD channels;
        DWORD samples;
        int step;
        int passes;
    } cases[] = {
        {2, 1470, 10, 1}, {2, 1470, 10, 2}, {1, 2001, 1000, 1}, {3, 5, 1, 1}, {1, 10, 0, 1}};
    int index = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(index);
        const std::string path = TempPath("text" + std::to_string(index++) + ".txt");
        ExportBlock block(CLSID_AToolsSndToText);
        ASSERT_EQ(block.host.SetText(0, path), S_OK);
        ASSERT_EQ(block.host.SetInt(1, c.step), S_OK);
        ASSERT_EQ(block.Lock(c.channels, c.samples, 44100), S_OK);
        for (int p = 0; p < c.passes; ++p)
            ASSERT_EQ(block.host.Execute(), S_OK);
        // A step below 1 takes every sample.
        const DWORD step = c.step < 1 ? 1 : static_cast<DWORD>(c.step);
        std::vector<std::string> expected;
        for (int p = 0; p < c.passes; ++p)
            for (DWORD ch = 0; ch < c.channels; ++ch)
                for (DWORD j = 0; j < c.samples; j += step)
                    expected.push_back(Fixed("%.8f", SampleAt(ch, j)));
        EXPECT_EQ(Lines(path), expected);
    }
    // The Part's case in numbers: 147 lines of channel 0, then 147 of channel 1.
    const auto lines = Lines(TempPath("text0.txt"));
    ASSERT_EQ(lines.size(), 294u);
    EXPECT_EQ(lines[146], "0.14600000");
    EXPECT_EQ(lines[147], "1.00000000");
}

TEST(SndToText, FileThatCannotBeOpenedLosesThePassQuietly) {
    ExportBlock block(CLSID_AToolsSndToText);
    ASSERT_EQ(block.host.SetText(0, TempPath("missing-folder/out.txt")), S_OK);
    ASSERT_EQ(block.Lock(1, 100, 44100), S_OK);
    EXPECT_EQ(block.host.Execute(), S_OK);
    EXPECT_TRUE(block.host.manager.Messages().empty());
    EXPECT_EQ(block.host.scheduler.OpenLocks(), 0);
}

// A pipe at the file's name is no text file, for either block that appends to one: refused at
// once, so nothing goes into it while a reader waits at its other end, and the pass does not wait
// for a reader when there is none.
TEST(SampleExport, APipeAsTheFileIsRefusedWithoutWaiting) {
    const struct {
        const CLSID* clsid;
        int fileParam;
    } blocks[] = {{&CLSID_AToolsSndToText, 0}, {&CLSID_AToolsPsycho1, 1}};
    for (const auto& b : blocks) {
        SCOPED_TRACE(b.fileParam);
        const std::string path = TempPath("pipe.txt");
        std::filesystem::remove(path);
        ASSERT_EQ(mkfifo(path.c_str(), 0600), 0) << std::strerror(errno);
        ExportBlock block(*b.clsid);
        ASSERT_EQ(block.host.SetText(b.fileParam, path), S_OK);
        ASSERT_EQ(block.Lock(1, 100, 44100), S_OK);

        const int reader = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        ASSERT_GE(reader, 0) << std::strerror(errno);
        EXPECT_EQ(block.host.Execute(), S_OK);
        char byte = 0;
        // 0: no writer ever came; a byte would be a line written into the pipe.
        EXPECT_EQ(read(reader, &byte, 1), 0);
        close(reader);

        EXPECT_EQ(block.host.Execute(), S_OK);
        EXPECT_TRUE(block.host.manager.Messages().empty());
        EXPECT_EQ(block.host.scheduler.OpenLocks(), 0);
        std::filesystem::remove(path);
    }
}

TEST(Psycho1, WritesOneLinePerStepWithTheRunningTimeAndTheSlider) {
    const struct {
        DWORD samples;
        int passes;
        int linesPerPass;
    } cases[] = {{1470, 3, 1}, {44100, 2, 10}, {4411, 1, 2}};
    int index = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.samples);
        const std::string path = TempPath("psycho" + std::to_string(index++) + ".txt");
        ExportBlock block(CLSID_AToolsPsycho1);
        ASSERT_EQ(block.host.SetText(1, path), S_OK);
        ASSERT_EQ(block.Lock(2, c.samples, 44100), S_OK);
        std::vector<std::string> expected;
        int line = 0;
        for (int p = 0; p < c.passes; ++p) {
            ASSERT_EQ(block.host.SetInt(0, 7 * p), S_OK);
            ASSERT_EQ(block.host.Execute(), S_OK);
            for (int k = 0; k < c.linesPerPass; ++k) {
                ++line;
                char text[160];
                std::snprintf(text, sizeof text,
                              "Sample Value: %.5f     Tempo: %.2f    Slider Value: %d ",
                              static_cast<double>(SampleAt(0, 4410 * k)), 0.1 * line, 7 * p);
                expected.push_back(text);
            }
        }
        EXPECT_EQ(Lines(path), expected);
    }
}

TEST(Psycho1, RunningTimeRestartsAtInit) {
    const std::string path = TempPath("psycho-restart.txt");
    ExportBlock block(CLSID_AToolsPsycho1);
    ASSERT_EQ(block.host.SetText(1, path), S_OK);
    ASSERT_EQ(block.host.SetDouble(2, 0.5), S_OK);
    ASSERT_EQ(block.Lock(1, 1000, 1000), S_OK);  // n = 500: samples 0 and 500
    ASSERT_EQ(block.host.Execute(), S_OK);
    ASSERT_EQ(block.host.Init(), S_OK);
    ASSERT_EQ(block.host.Execute(), S_OK);
    const auto lines = Lines(path);
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_NE(lines[1].find("Tempo: 1.00"), std::string::npos) << lines[1];
    EXPECT_NE(lines[2].find("Tempo: 0.50"), std::string::npos) << lines[2];
}

TEST(SndToScalar, OutputsTheLastSampleAtAMultipleOfStep) {
    const struct {
        int step;
        DWORD samples;
        DWORD expectedIndex;
    } cases[] = {{2000, 1470, 0}, {500, 1470, 1000}, {1, 1470, 1469},
                 {1470, 1470, 0}, {735, 1470, 735},  {0, 8, 7}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.step);
        ExportBlock block(CLSID_AToolsSndToScalar);
        ASSERT_EQ(block.host.SetInt(0, c.step), S_OK);
        ASSERT_EQ(block.Lock(2, c.samples, 44100), S_OK);
        EXPECT_EQ(block.host.scheduler.OutputInitData(0), gentest::ScalarInitData(true));
        ASSERT_EQ(block.host.Execute(), S_OK);
        auto scalar = dttest::Query<IDTScalar>(block.host.scheduler.Output(0), IID_IDTScalar);
        double value = -1.0;
        LONG valid = FALSE;
        scalar->GetDoubleValue(&value);
        scalar->GetValidFlag(&valid);
        EXPECT_EQ(value, static_cast<double>(SampleAt(0, c.expectedIndex)));
        EXPECT_TRUE(valid);
    }
}

}  // namespace
