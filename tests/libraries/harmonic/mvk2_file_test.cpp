// The .mvk2 analysis files: the bytes the writer puts down, a file of 50 frames x 100 partials
// read back equal, the phases made for a file without them, the player's hop and FFT size from
// the file's hop, the files the reader refuses (by their bytes, or by what stands at the path),
// and a frame count that cannot be written.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>

#include "morvik_engine.h"
#include "mvk2_file.h"
#include "temp_folder.h"
#include "zontara/datatypes/le_codec.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

std::string TempFile(const std::string& name) {
    return (tempfolder::OwnTempFolder("ztr-harmonic-test") / (name + ".mvk2")).string();
}

Bytes ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteBytes(const std::string& path, const Bytes& bytes) {
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
}

// A file's bytes built field by field: header, then per frame the value lists given.
Bytes FileBytes(std::uint32_t frames, std::uint32_t phaseFlag, std::uint32_t partials, float hopMs,
                const std::vector<float>& values) {
    Bytes bytes(16 + 4 * values.size());
    ztr::le::StoreU32(bytes.data(), frames);
    ztr::le::StoreU32(bytes.data() + 4, phaseFlag);
    ztr::le::StoreU32(bytes.data() + 8, partials);
    ztr::le::StoreU32(bytes.data() + 12, std::bit_cast<std::uint32_t>(hopMs));
    for (std::size_t i = 0; i < values.size(); ++i) {
        ztr::le::StoreU32(bytes.data() + 16 + 4 * i, std::bit_cast<std::uint32_t>(values[i]));
    }
    return bytes;
}

constexpr float kHop512At44100 = 512.0f / 44100.0f * 1000.0f;

TEST(Mvk2File, FiftyFramesOfAHundredPartialsAreWrittenAndReadBackEqual) {
    const std::string path = TempFile("fifty");
    std::vector<float> frequencies(100), amplitudes(100), phases(100);
    CMvk2Writer writer;
    ASSERT_TRUE(writer.Open(path, 100, kHop512At44100));
    std::vector<float> all;
    for (int f = 0; f < 50; ++f) {
        for (int j = 0; j < 100; ++j) {
            frequencies[j] = 110.25f * (j + 1) + f;
            amplitudes[j] = 1e5f / (j + 1) - f;
            phases[j] = 0.01f * f - 0.03f * j;
        }
        writer.AppendFrame(frequencies.data(), amplitudes.data(), phases.data());
        all.insert(all.end(), frequencies.begin(), frequencies.end());
        all.insert(all.end(), amplitudes.begin(), amplitudes.end());
        all.insert(all.end(), phases.begin(), phases.end());
    }
    ASSERT_TRUE(writer.Close(50));
    const Bytes bytes = ReadBytes(path);
    ASSERT_EQ(bytes.size(), 60016u);
    EXPECT_EQ(bytes, FileBytes(50, 1, 100, kHop512At44100, all));
    // The hop of 512 samples at 44100 Hz as the float the header holds.
    EXPECT_EQ(ztr::le::LoadU32(bytes.data() + 12), std::bit_cast<std::uint32_t>(11.609977f));

    CMvk2Tracks tracks;
    ASSERT_TRUE(ReadMvk2File(path, &tracks));
    EXPECT_EQ(tracks.header.frameCount, 50u);
    EXPECT_EQ(tracks.header.phaseFlag, 1u);
    EXPECT_EQ(tracks.header.numPartials, 100u);
    EXPECT_EQ(tracks.header.hopMs, kHop512At44100);
    for (std::size_t f = 0; f < 50; ++f) {
        for (std::size_t j = 0; j < 100; ++j) {
            ASSERT_EQ(tracks.Frequencies(f)[j], all[300 * f + j]);
            ASSERT_EQ(tracks.Amplitudes(f)[j], all[300 * f + 100 + j]);
            ASSERT_EQ(tracks.Phases(f)[j], all[300 * f + 200 + j]);
        }
    }
    std::filesystem::remove(path);
}

TEST(Mvk2File, AFileWithoutPhasesGetsThemIntegratedFromTheFrequencies) {
    // Two partials, three frames: frequencies, amplitudes.
    const Bytes bytes = FileBytes(
        3, 0, 2, 10.0f,
        {100.0f, 200.0f, 1.0f, 2.0f, 150.0f, 250.0f, 3.0f, 4.0f, 50.0f, 60.0f, 5.0f, 6.0f});
    CMvk2Tracks tracks;
    ASSERT_TRUE(ParseMvk2(bytes.data(), bytes.size(), &tracks));
    EXPECT_EQ(tracks.Amplitudes(2)[1], 6.0f);
    EXPECT_EQ(tracks.Phases(0)[0], 0.0f);
    EXPECT_EQ(tracks.Phases(0)[1], 0.0f);
    const float rule = 0.0031415927f;
    EXPECT_FLOAT_EQ(tracks.Phases(1)[0], 10.0f * (100.0f + 150.0f) * rule);
    EXPECT_FLOAT_EQ(tracks.Phases(1)[1], 10.0f * (200.0f + 250.0f) * rule);
    EXPECT_FLOAT_EQ(tracks.Phases(2)[0], tracks.Phases(1)[0] + 10.0f * (150.0f + 50.0f) * rule);
    EXPECT_FLOAT_EQ(tracks.Phases(2)[1], tracks.Phases(1)[1] + 10.0f * (250.0f + 60.0f) * rule);
}

struct PlayerCase {
    int fs;
    int hop;
    int fftSize;
};

TEST(Mvk2File, ThePlayerTakesItsHopAndFftSizeFromTheFilesHop) {
    const std::string path = TempFile("player");
    WriteBytes(path, FileBytes(2, 1, 1, kHop512At44100, {440.0f, 1.0f, 0.0f, 440.0f, 1.0f, 0.0f}));
    const PlayerCase cases[] = {
        {44100, 512, 2048}, {22050, 256, 1024}, {48000, 557, 2048}, {8000, 93, 512}};
    for (const PlayerCase& c : cases) {
        CMorvikEngine engine;
        ASSERT_EQ(engine.OpenInputFile(path, c.fs), 0) << c.fs;
        EXPECT_EQ(engine.GetHopSamples(), c.hop) << c.fs;
        EXPECT_EQ(engine.GetFftSize(), c.fftSize) << c.fs;
        EXPECT_EQ(static_cast<int>(engine.GetHopMs()), 11);
    }
    std::filesystem::remove(path);
}

TEST(Mvk2File, FilesThatCannotHoldWhatTheirHeaderAnnouncesAreRefused) {
    const std::vector<float> frame = {440.0f, 1.0f, 0.5f};
    struct Case {
        const char* what;
        Bytes bytes;
        int fs;
    };
    Bytes shortBody = FileBytes(2, 1, 1, 10.0f, {440.0f, 1.0f, 0.5f, 440.0f, 1.0f});
    Bytes noPhases = FileBytes(2, 0, 1, 10.0f, {440.0f, 1.0f, 440.0f});
    const Case cases[] = {
        {"shorter than the header", Bytes(15, 0), 44100},
        {"one value short", shortBody, 44100},
        {"no phases, one value short", noPhases, 44100},
        {"an unclosed writer's frame count 0", FileBytes(0, 1, 1, 10.0f, frame), 44100},
        {"no partials", FileBytes(1, 1, 0, 10.0f, frame), 44100},
        {"counts whose product overflows", FileBytes(0xFFFFFFFFu, 1, 0x55555556u, 10.0f, frame),
         44100},
        {"a hop below one sample", FileBytes(1, 1, 1, 0.01f, frame), 44100},
        {"a hop that is not a number", FileBytes(1, 1, 1, std::nanf(""), frame), 44100},
        {"a hop longer than any transform", FileBytes(1, 1, 1, 1e9f, frame), 44100},
        {"no sampling rate", FileBytes(1, 1, 1, 10.0f, frame), 0},
    };
    const std::string path = TempFile("refused");
    for (const Case& c : cases) {
        WriteBytes(path, c.bytes);
        CMorvikEngine engine;
        EXPECT_EQ(engine.OpenInputFile(path, c.fs), -1) << c.what;
    }
    CMorvikEngine engine;
    EXPECT_EQ(engine.OpenInputFile(TempFile("missing_file"), 44100), -1);
    // Extra bytes after the last frame are not part of it.
    Bytes longer = FileBytes(1, 1, 1, 10.0f, frame);
    longer.push_back(7);
    WriteBytes(path, longer);
    EXPECT_EQ(engine.OpenInputFile(path, 44100), 0);
    std::filesystem::remove(path);
}

// Whether the reader refuses the path, asked in a child process so that a reader that blocks on
// it or reads without end fails the test (after a generous bound) instead of hanging it.
testing::AssertionResult RefusedInAChild(const std::string& path) {
    const pid_t child = ::fork();
    if (child < 0) {
        return testing::AssertionFailure() << "fork: " << std::strerror(errno);
    }
    if (child == 0) {
        CMorvikEngine engine;
        ::_exit(engine.OpenInputFile(path, 44100) == -1 ? 0 : 1);
    }
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    int status = 0;
    while (::waitpid(child, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            ::kill(child, SIGKILL);
            ::waitpid(child, &status, 0);
            return testing::AssertionFailure() << "still reading after a minute";
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        return testing::AssertionFailure() << "not refused (status " << status << ")";
    }
    return testing::AssertionSuccess();
}

TEST(Mvk2File, APipeADeviceOrAFolderIsRefusedWithoutReadingIt) {
    const std::string pipe = TempFile("pipe");
    std::filesystem::remove(pipe);
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    const std::string folder = TempFile("folder");
    std::filesystem::create_directories(folder);
    for (const std::string& path : {pipe, std::string("/dev/zero"), folder}) {
        EXPECT_TRUE(RefusedInAChild(path)) << path;
    }
    std::filesystem::remove(pipe);
    std::filesystem::remove(folder);
}

TEST(Mvk2File, AFrameCountThatCannotBeWrittenIsReported) {
    CMvk2Writer writer;
    EXPECT_FALSE(writer.Open("/nonexistent-folder/x.mvk2", 2, 10.0f));
    // /dev/full takes the file open but refuses every write that reaches it.
    ASSERT_TRUE(writer.Open("/dev/full", 2, 10.0f));
    const float values[2] = {1.0f, 2.0f};
    writer.AppendFrame(values, values, values);
    EXPECT_FALSE(writer.Close(1));
    EXPECT_FALSE(writer.IsOpen());
}

}  // namespace
