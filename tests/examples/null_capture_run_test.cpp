// A capture from ALSA's "null" PCM (on a machine without a sound card, the only device there is)
// into WAV files, run by the real program hidden as a script runs it: the device delivers as fast
// as it is asked, yet the run keeps to real time, and both SIGTERM and a Quit block in the patch
// end it at once, leaving whole files.
#include <gtest/gtest.h>

#include <QtCore/QProcess>
#include <QtCore/QProcessEnvironment>

#include <chrono>
#include <filesystem>
#include <string>

#include "example_builder.h"
#include "examples_support.h"
#include "platform/audio/audio_device.h"
#include "quit_after.h"
#include "sound_clsids.h"
#include "zontara/app/editor/patch_file.h"
#include "zontara/app/editor/patch_view.h"

namespace examplestest {
namespace {

constexpr int kInputDevice = 0;                            // WaveInput "Device"
constexpr int kWriterFile = 0, kWriterChannels = 2;        // WaveFileWriter
constexpr std::uintmax_t kBytesPerSecond = 44100 * 2 * 2;  // WaveInput's 44100 Hz 16-bit stereo
constexpr std::uintmax_t kFrameBytes = 4;

// The index of ALSA's "null" PCM in the capture devices the sound blocks list, or -1.
int AlsaNullCaptureIndex() {
    int index = 0;
    for (const auto& device : ztr::audio::EnumerateDevices()) {
        if (!device.capture) {
            continue;
        }
        if (device.name == "alsa:null") {
            return index;
        }
        ++index;
    }
    return -1;
}

std::uint32_t U32At(const std::vector<BYTE>& bytes, std::size_t at) {
    return bytes[at] | bytes[at + 1] << 8 | bytes[at + 2] << 16 |
           static_cast<std::uint32_t>(bytes[at + 3]) << 24;
}

class NullCaptureRunTest : public ExamplesTest {
protected:
    void SetUp() override {
        device = AlsaNullCaptureIndex();
        if (device < 0) {
            GTEST_SKIP() << "alsa-lib lists no \"null\" PCM here";
        }
        out = folder.Path() + "/capture.wav";
        ringOut = folder.Path() + "/ring.wav";
    }

    // The patch: WaveInput and FixedBufferWaveInput (its own ring of device buffers) on the null
    // PCM, each recorded by a WaveFileWriter; with quitAfter > 0, a Quit block that the capture
    // fires that many seconds after its first buffer.
    std::string SavePatch(int quitAfter) {
        const std::string patch = folder.Path() + "/capture.ztr";
        CPatchView view;
        ztr::examples::ExampleBuilder builder(manager, view);
        CBlockView* input = builder.Block(CLSID_SoundWaveInput, "from the null PCM", POINT{80, 100},
                                          {{kInputDevice, CParamValue(device)}});
        CBlockView* writer =
            builder.Block(CLSID_SoundWaveFileWriter, "capture.wav", POINT{260, 100},
                          {{kWriterFile, CParamValue(out)}, {kWriterChannels, CParamValue(1)}});
        builder.Link(input, 0, writer, 0);
        CBlockView* ring = builder.Block(CLSID_SoundFixedBufferWaveInput, "ring of the null PCM",
                                         POINT{80, 200}, {{kInputDevice, CParamValue(device)}});
        CBlockView* ringWriter =
            builder.Block(CLSID_SoundWaveFileWriter, "ring.wav", POINT{260, 200},
                          {{kWriterFile, CParamValue(ringOut)}, {kWriterChannels, CParamValue(1)}});
        builder.Link(ring, 0, ringWriter, 0);
        if (quitAfter > 0) {
            ztr::examples::QuitAfter(builder, input, quitAfter, POINT{80, 300}, POINT{260, 300});
        }
        EXPECT_FALSE(builder.Failed()) << builder.GetError();
        std::string error;
        EXPECT_TRUE(ztr::SavePatchFile(patch, view, &error)) << error;
        return patch;
    }

    // Starts the program hidden on the patch; false when it never says the patch started.
    bool StartRun(const std::string& patch) {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("QT_QPA_PLATFORM", "offscreen");
        process.setProcessEnvironment(environment);
        process.start(ZTR_ZONTARA_PATH,
                      {"-Hidden", "-AutoStart", "-AutoQuit", QString::fromStdString(patch)});
        if (!process.waitForStarted(10000)) {
            return false;
        }
        started = std::chrono::steady_clock::now();
        while (errors.find("Patch started.") == std::string::npos &&
               process.state() == QProcess::Running &&
               std::chrono::steady_clock::now() - started < std::chrono::seconds(30)) {
            process.waitForReadyRead(100);
            errors += process.readAllStandardError().toStdString();
        }
        return errors.find("Patch started.") != std::string::npos;
    }

    // Waits for the program to end by itself; kills it after `patience`.
    bool Ended(std::chrono::milliseconds patience) {
        const bool ended = process.waitForFinished(static_cast<int>(patience.count()));
        if (!ended) {
            process.kill();
            process.waitForFinished(5000);
        }
        errors += process.readAllStandardError().toStdString();
        return ended;
    }

    // A clean end: status 0 after the patch was released, and every recording a whole WAV file
    // (its RIFF and data sizes what the file holds, a whole number of frames) of no more than the
    // time it ran, with a second to spare for the device's buffers.
    void ExpectCleanEndAndWholeFiles(std::chrono::steady_clock::duration ran) {
        EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(process.exitCode(), 0) << errors.substr(0, 4000);
        EXPECT_NE(errors.find("Patch released."), std::string::npos) << errors.substr(0, 4000);
        const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(ran).count() + 2;
        for (const std::string& file : {out, ringOut}) {
            SCOPED_TRACE(file);
            const std::vector<BYTE> bytes = ReadBytes(file);
            ASSERT_GE(bytes.size(), kWaveHeader);
            EXPECT_EQ(U32At(bytes, 4), bytes.size() - 8);
            EXPECT_EQ(std::string(bytes.begin() + 36, bytes.begin() + 40), "data");
            EXPECT_EQ(U32At(bytes, 40), bytes.size() - kWaveHeader);
            EXPECT_EQ((bytes.size() - kWaveHeader) % kFrameBytes, 0u);
            EXPECT_LE(bytes.size(),
                      static_cast<std::uintmax_t>(seconds) * kBytesPerSecond + kWaveHeader);
        }
    }

    TempFolder folder;
    int device = -1;
    std::string out;
    std::string ringOut;
    QProcess process;
    std::string errors;
    std::chrono::steady_clock::time_point started;
};

// Ending takes the program a few hundredths of a second; the patience left for a loaded machine
// is still far from the ten seconds of a program that ignored the signal.
TEST_F(NullCaptureRunTest, KeepsToRealTimeAndEndsOnSigtermWithWholeFiles) {
    ASSERT_TRUE(StartRun(SavePatch(0))) << errors;
    process.waitForFinished(1000);  // a second of capture
    const auto ran = std::chrono::steady_clock::now() - started;
    process.terminate();  // SIGTERM
    ASSERT_TRUE(Ended(std::chrono::seconds(2))) << "SIGTERM did not end the run\n"
                                                << errors.substr(0, 4000);
    ExpectCleanEndAndWholeFiles(ran);
}

TEST_F(NullCaptureRunTest, AQuitBlockEndsTheRunWithWholeFiles) {
    ASSERT_TRUE(StartRun(SavePatch(1))) << errors;
    ASSERT_TRUE(Ended(std::chrono::seconds(30))) << "the Quit block did not end the run\n"
                                                 << errors.substr(0, 4000);
    ExpectCleanEndAndWholeFiles(std::chrono::steady_clock::now() - started);
}

}  // namespace
}  // namespace examplestest
