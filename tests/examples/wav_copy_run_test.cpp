// A WAV file made by sox, played by a WaveFileReader into a WaveFileWriter in a patch put together
// as the editor does: the file written holds the same sample bytes, 16-bit stereo and 8-bit mono;
// 24- and 32-bit files, which the sound buffer does not convert, are refused when the patch locks;
// and a tone played by a WaveFileReaderVariableSpeed at four speeds is recorded as the tone
// resampled, whole.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <numbers>
#include <string>
#include <vector>

#include "example_builder.h"
#include "examples_support.h"
#include "sound_clsids.h"
#include "tone_fit.h"
#include "zontara/app/editor/block_view.h"
#include "zontara/app/editor/patch_view.h"
#include "zontara/core/library_tree.h"
#include "zontara/core/patch_data.h"
#include "zontara/sdk/plugin_exports.h"

namespace examplestest {
namespace {

// WaveFileReader: FileName, Continuous, Loop; "Play" is command 8.
constexpr int kReaderFile = 0, kReaderContinuous = 1, kReaderLoop = 2, kReaderPlay = 8;
// WaveFileReaderVariableSpeed: FileName, Continuous, Loop, Speed; "Play" is command 9.
constexpr int kSpeedReaderFile = 0, kSpeedReaderContinuous = 1, kSpeedReaderLoop = 2,
              kSpeedReaderSpeed = 4, kSpeedReaderPlay = 9;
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

// The reader takes 8- and 16-bit samples, the widths the sound buffer converts. A 24- or 32-bit
// file made by sox, as sox writes it (the extensible format) or with the plain PCM tag, is
// refused when the patch locks, saying why, and the writer creates no file.
TEST_F(WavCopyRunTest, FilesOfOtherSampleWidthsAreRefusedAtLock) {
    const char* const kNotPcm =
        "the samples are not PCM (compressed, float and extensible files are not read)";
    const char* const kWidth = "the samples are neither 8 nor 16 bits";
    const struct {
        int bits;
        const char* type;
        const char* reason;
    } cases[] = {
        {24, "wav", kNotPcm}, {32, "wav", kNotPcm}, {24, "wavpcm", kWidth}, {32, "wavpcm", kWidth}};
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.bits << " bits, " << c.type);
        TempFolder folder;
        const std::string in = folder.Path() + "/in.wav";
        const std::string out = folder.Path() + "/out.wav";
        const std::string make = "sox -r 44100 -n -e signed-integer -b " + std::to_string(c.bits) +
                                 " -c 2 -t " + c.type + " '" + in + "' synth 0.1 sine 441 vol 0.5";
        ASSERT_EQ(std::system(make.c_str()), 0) << make << " (the test command installs sox)";

        CPatchView view;
        ztr::examples::ExampleBuilder builder(manager, view);
        CBlockView* reader = builder.Block(CLSID_SoundWaveFileReader, "in.wav", POINT{80, 100},
                                           {{kReaderFile, CParamValue(in)}});
        CBlockView* writer = builder.Block(CLSID_SoundWaveFileWriter, "out.wav", POINT{260, 100},
                                           {{kWriterFile, CParamValue(out)}});
        builder.Link(reader, 0, writer, 0);
        ASSERT_FALSE(builder.Failed()) << builder.GetError();
        sink.Clear();

        EXPECT_FALSE(view.GetPatchData()->Initialize(FALSE));
        const std::string log = sink.Text();
        EXPECT_NE(log.find("Cannot open wave file, check that filename is correct\n"),
                  std::string::npos)
            << log;
        EXPECT_NE(log.find(in + ": " + c.reason + "\n"), std::string::npos) << log;
        EXPECT_FALSE(std::filesystem::exists(out));
    }
}

// One component of the sound library registered for the object's life, as an installer does for
// those the library's own registration leaves out (the variable-speed readers among them), and the
// manager's catalogue read again. The library stays loaded: COM creates the blocks from it.
class RegisteredSoundComponent {
public:
    RegisteredSoundComponent(CManager& manager, REFCLSID clsid) : m_manager(manager) {
        void* library = dlopen(ZTR_SOUND_LIBRARY_PATH, RTLD_NOW | RTLD_LOCAL);
        if (library == nullptr)
            return;
        auto count =
            reinterpret_cast<ZTR_PFN_GetNumOfComponents>(dlsym(library, "GetNumOfComponents"));
        auto classOf = reinterpret_cast<ZTR_PFN_GetCLSID>(dlsym(library, "GetCLSID"));
        m_register =
            reinterpret_cast<ZTR_PFN_RegisterComponent>(dlsym(library, "RegisterComponent"));
        m_unregister =
            reinterpret_cast<ZTR_PFN_UnregisterComponent>(dlsym(library, "UnregisterComponent"));
        if (count == nullptr || classOf == nullptr || m_register == nullptr ||
            m_unregister == nullptr)
            return;
        for (int i = 0; i < count(); ++i) {
            if (classOf(i) != nullptr && IsEqualCLSID(*classOf(i), clsid))
                m_index = i;
        }
        m_registered = m_index >= 0 && m_register(m_index) != FALSE &&
                       m_manager.GetLibraryTree() != nullptr &&
                       m_manager.GetLibraryTree()->Reload();
    }
    ~RegisteredSoundComponent() {
        if (m_index >= 0 && m_unregister != nullptr && m_unregister(m_index) != FALSE &&
            m_manager.GetLibraryTree() != nullptr)
            m_manager.GetLibraryTree()->Reload();
    }
    RegisteredSoundComponent(const RegisteredSoundComponent&) = delete;
    RegisteredSoundComponent& operator=(const RegisteredSoundComponent&) = delete;

    bool Registered() const { return m_registered; }

private:
    CManager& m_manager;
    ZTR_PFN_RegisterComponent m_register = nullptr;
    ZTR_PFN_UnregisterComponent m_unregister = nullptr;
    int m_index = -1;
    bool m_registered = false;
};

// The 16-bit mono samples of a data chunk, as floats of the sound buffer's range.
std::vector<float> Samples16(const std::vector<BYTE>& data) {
    std::vector<float> samples;
    for (std::size_t at = 0; at + 1 < data.size(); at += 2)
        samples.push_back(static_cast<std::int16_t>(data[at] | (data[at + 1] << 8)) / 32768.0f);
    return samples;
}

// A looping 441 Hz tone made by sox, played by the variable-speed reader at a speed s into a
// writer, is recorded as the tone resampled: 441 s Hz at the file's amplitude, fitted to one buffer
// once the resampler's filter has started, and followed by every later sample of the recording to
// within the filter's ripple. A gap, a phase jump at a join of buffers or a speed rounded to
// another one all break the fit.
TEST_F(WavCopyRunTest, TheVariableSpeedReaderRecordsTheToneResampled) {
    TempFolder folder;
    const std::string in = folder.Path() + "/tone.wav";
    // 441 whole periods in the file's second: its loop is seamless. Made at the file's rate (a
    // tone made at another rate would be resampled by sox), without dither.
    const std::string make =
        "sox -D -r 44100 -n -e signed-integer -b 16 -c 1 '" + in + "' synth 1 sine 441 vol 0.5";
    ASSERT_EQ(std::system(make.c_str()), 0) << make << " (the test command installs sox)";
    const std::vector<float> file = Samples16(DataChunk(ReadBytes(in)));
    ASSERT_EQ(file.size(), 44100u);
    const double w = 2 * std::numbers::pi * 441.0 / 44100;
    const tonefit::Tone source = tonefit::Fit(file, 0, file.size(), w);
    ASSERT_LT(tonefit::WorstDeviation(file, 0, source).worst, 1e-3);

    const RegisteredSoundComponent registered(manager, CLSID_SoundWaveFileReaderVariableSpeed);
    ASSERT_TRUE(registered.Registered());

    // The default buffers of 40 ms; a second and a half of sound past the filter's start.
    constexpr std::size_t kBuffer = 1764;
    constexpr std::size_t kRecorded = 66150;
    for (const double speed : {0.25, 0.7, 1.3, 2.5}) {
        SCOPED_TRACE(::testing::Message() << "speed " << speed);
        const std::string out = folder.Path() + "/played.wav";
        CPatchView view;
        ztr::examples::ExampleBuilder builder(manager, view);
        CBlockView* reader =
            builder.Block(CLSID_SoundWaveFileReaderVariableSpeed, "tone.wav", POINT{80, 100},
                          {{kSpeedReaderFile, CParamValue(in)},
                           {kSpeedReaderContinuous, CParamValue(0)},
                           {kSpeedReaderLoop, CParamValue(1)},
                           {kSpeedReaderSpeed, CParamValue(speed)}});
        CBlockView* writer = builder.Block(CLSID_SoundWaveFileWriter, "played.wav", POINT{260, 100},
                                           {{kWriterFile, CParamValue(out)},
                                            {kWriterBits, CParamValue(1)},
                                            {kWriterChannels, CParamValue(0)}});
        builder.Link(reader, 0, writer, 0);
        ASSERT_FALSE(builder.Failed()) << builder.GetError();

        RunUntilWritten(view, reader, kSpeedReaderPlay, out, 2 * kRecorded);
        ASSERT_FALSE(HasFatalFailure()) << sink.Text();

        const std::vector<float> played = Samples16(DataChunk(ReadBytes(out)));
        ASSERT_GE(played.size(), kRecorded);
        const std::size_t start = tonefit::FirstSound(played, 1e-3f) + kBuffer;
        ASSERT_LT(start + 20 * kBuffer, played.size());
        const tonefit::Tone tone = tonefit::Fit(played, start, kBuffer, w * speed);
        EXPECT_NEAR(tone.Amplitude(), source.Amplitude(), 0.01);
        const tonefit::Deviation deviation = tonefit::WorstDeviation(played, start, tone);
        EXPECT_LT(deviation.worst, 0.01) << "at sample " << deviation.at << " of " << played.size();
    }
}

}  // namespace
}  // namespace examplestest
