// A capture from ALSA's "null" PCM (on a machine without a sound card, the only device there is)
// into a WAV file, run by the real program hidden as a script runs it: the device delivers as fast
// as it is asked, yet the run keeps to real time, and SIGTERM ends it cleanly.
#include <gtest/gtest.h>

#include <QtCore/QProcess>
#include <QtCore/QProcessEnvironment>

#include <chrono>
#include <filesystem>
#include <string>

#include "example_builder.h"
#include "examples_support.h"
#include "platform/audio/audio_device.h"
#include "sound_clsids.h"
#include "zontara/app/editor/patch_file.h"
#include "zontara/app/editor/patch_view.h"

namespace examplestest {
namespace {

constexpr int kInputDevice = 0;                            // WaveInput "Device"
constexpr int kWriterFile = 0, kWriterChannels = 2;        // WaveFileWriter
constexpr std::uintmax_t kBytesPerSecond = 44100 * 2 * 2;  // WaveInput's 44100 Hz 16-bit stereo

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

using NullCaptureRunTest = ExamplesTest;

TEST_F(NullCaptureRunTest, KeepsToRealTimeAndEndsOnSigterm) {
    const int device = AlsaNullCaptureIndex();
    if (device < 0) {
        GTEST_SKIP() << "alsa-lib lists no \"null\" PCM here";
    }
    TempFolder folder;
    const std::string patch = folder.Path() + "/capture.ztr";
    const std::string out = folder.Path() + "/capture.wav";
    const std::string ringOut = folder.Path() + "/ring.wav";
    {
        CPatchView view;
        ztr::examples::ExampleBuilder builder(manager, view);
        CBlockView* input = builder.Block(CLSID_SoundWaveInput, "from the null PCM", POINT{80, 100},
                                          {{kInputDevice, CParamValue(device)}});
        CBlockView* writer =
            builder.Block(CLSID_SoundWaveFileWriter, "capture.wav", POINT{260, 100},
                          {{kWriterFile, CParamValue(out)}, {kWriterChannels, CParamValue(1)}});
        builder.Link(input, 0, writer, 0);
        // The block with its own ring of device buffers, recording beside it.
        CBlockView* ring = builder.Block(CLSID_SoundFixedBufferWaveInput, "ring of the null PCM",
                                         POINT{80, 200}, {{kInputDevice, CParamValue(device)}});
        CBlockView* ringWriter =
            builder.Block(CLSID_SoundWaveFileWriter, "ring.wav", POINT{260, 200},
                          {{kWriterFile, CParamValue(ringOut)}, {kWriterChannels, CParamValue(1)}});
        builder.Link(ring, 0, ringWriter, 0);
        ASSERT_FALSE(builder.Failed()) << builder.GetError();
        std::string error;
        ASSERT_TRUE(ztr::SavePatchFile(patch, view, &error)) << error;
    }

    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("QT_QPA_PLATFORM", "offscreen");
    process.setProcessEnvironment(environment);
    process.start(ZTR_ZONTARA_PATH,
                  {"-Hidden", "-AutoStart", "-AutoQuit", QString::fromStdString(patch)});
    ASSERT_TRUE(process.waitForStarted(10000));
    std::string errors;
    const auto started = std::chrono::steady_clock::now();
    while (errors.find("Patch started.") == std::string::npos &&
           process.state() == QProcess::Running &&
           std::chrono::steady_clock::now() - started < std::chrono::seconds(30)) {
        process.waitForReadyRead(100);
        errors += process.readAllStandardError().toStdString();
    }
    ASSERT_NE(errors.find("Patch started."), std::string::npos) << errors;
    process.waitForFinished(1000);  // a second of capture
    const auto captured = std::chrono::steady_clock::now() - started;
    process.terminate();  // SIGTERM
    const bool ended = process.waitForFinished(10000);
    if (!ended) {
        process.kill();
        process.waitForFinished(5000);
    }
    errors += process.readAllStandardError().toStdString();
    ASSERT_TRUE(ended) << "SIGTERM did not end the run\n" << errors.substr(0, 4000);
    EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(process.exitCode(), 0) << errors.substr(0, 4000);
    EXPECT_NE(errors.find("Patch released."), std::string::npos) << errors.substr(0, 4000);
    // No more than the time it ran holds, with a second to spare for the device's buffers.
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(captured).count() + 2;
    for (const std::string& file : {out, ringOut}) {
        std::error_code error;
        EXPECT_LE(std::filesystem::file_size(file, error),
                  static_cast<std::uintmax_t>(seconds) * kBytesPerSecond + kWaveHeader)
            << file;
    }
}

}  // namespace
}  // namespace examplestest
