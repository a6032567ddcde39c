// Writers whose disk fills up while the patch runs, each run by the real program hidden as a script
// runs it (-AutoStart -AutoQuit), with its file on a small tmpfs of its own mount namespace (where
// a mount is allowed) and again under a small RLIMIT_FSIZE with SIGXFSZ at its default action, as
// a user's shell leaves it, and ended by SIGTERM once the block has reported: the first failed
// write is reported once with the block, the file and the system's reason, the block writes no
// more, the run ends with the failure status, and what was written before reads back whole (the
// WAV header's sizes are the data's, ffprobe times the AVI, text ends with a whole line, the
// recording's values are whole, the pictures open). And a recording ended by each of the signals
// that ask the program to stop is finished as SIGTERM finishes it.
#include <gtest/gtest.h>

#include <QtCore/QProcess>
#include <QtCore/QProcessEnvironment>

#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "atools_clsids.h"
#include "datatype_test_support.h"
#include "editor_manager.h"
#include "example_builder.h"
#include "generic_clsids.h"
#include "imaging_extras_ids.h"
#include "math_clsids.h"
#include "morvik_clsids.h"
#include "record_file.h"
#include "sound_clsids.h"
#include "zontara/app/editor/patch_file.h"
#include "zontara/app/editor/patch_view.h"
#include "zontara/core/manager.h"

namespace {

[[maybe_unused]] auto* const g_environment =
    ::testing::AddGlobalTestEnvironment(new dttest::RegisteredLibraries(
        {ZTR_GENERIC_DATATYPE_PATH, ZTR_MATH_DATATYPE_PATH, ZTR_SOUND_DATATYPE_PATH,
         ZTR_IMAGING_DATATYPE_PATH, ZTR_GENERIC_LIBRARY_PATH, ZTR_SOUND_LIBRARY_PATH,
         ZTR_ATOOLS_LIBRARY_PATH, ZTR_IMAGING_EXTRAS_LIBRARY_PATH, ZTR_MATH_EXTRAS_LIBRARY_PATH,
         ZTR_MORVIK_LIBRARY_PATH}));

constexpr int kWaveform = 4, kSinusoidal = 1, kFrequency = 5;  // SoundGenerator
constexpr int kWavFileName = 0, kWavChannels = 2, kMono = 0;   // WaveFileWriter
constexpr int kSndToTextFile = 0;                              // SndToText
constexpr int kPsycho1File = 1;                                // Psycho1 "OutputFile"
constexpr int kPeriod = 0, kGeneratorString = 1;               // Generator (strings)
constexpr int kLogFileName = 0;                                // LogToFile
// Scalar Generator: Period, Signal (5 sine), Amplitude, Frequency; scalar LogToFile: file_name,
// FileMode, TimeStamp (1 absolute), Header.
enum { kScalarPeriod, kScalarSignal = 2, kScalarAmplitude, kScalarFrequency };
enum { kScalarLogFile, kScalarLogMode, kScalarLogStamp, kScalarLogHeader };
constexpr int kMorvikFile = 2;  // MORVIKFILEWRITE; 80 partials a frame
constexpr std::size_t kMorvikFrameBytes = 80 * 3 * 4;
constexpr int kRecordFileName = 0;                          // SaveToFile
constexpr int kPictureFileName = 0, kPictureStoreMode = 1;  // PictureWrite
constexpr int kSlideShowOverwrite = 1;                      //   pic_000.png, pic_001.png ...
// FilledFrame: Width, Height, Mode (0 colour), Red, Green, Blue, Fps; AviWriter: FileName, Frame
// Rate, Video Compression, Realtime.
enum { kFrameWidth, kFrameHeight, kFrameMode, kRed, kGreen, kBlue, kFps };
enum { kAviFileName, kAviRate, kAviCompression, kAviRealtime };

std::string Output(const std::string& command) {
    std::string text;
    if (std::FILE* pipe = popen(command.c_str(), "r")) {
        char buffer[512];
        for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) {
            text.append(buffer, n);
        }
        pclose(pipe);
    }
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) {
        text.pop_back();
    }
    return text;
}

std::vector<unsigned char> Bytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::uint32_t U32At(const std::vector<unsigned char>& bytes, std::size_t at) {
    return bytes[at] | bytes[at + 1] << 8 | bytes[at + 2] << 16 |
           static_cast<std::uint32_t>(bytes[at + 3]) << 24;
}

std::size_t Count(const std::string& text, const std::string& what) {
    std::size_t n = 0;
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) {
        ++n;
    }
    return n;
}

struct WriterCase {
    const char* name;
    const char* block;     // as its report names it
    const char* file;      // on the small disk
    const char* reported;  // the start of the name of the file that the report gives
    int kib;               // the size of the tmpfs, or of the largest file the run may write
    // The source and the writer of the patch, on `path`.
    std::function<void(ztr::examples::ExampleBuilder&, const std::string& path)> build;
    // What was written before the disk filled up, read back from the copy of the disk.
    std::function<void(const std::filesystem::path& copy)> check;
    // Whether the case fills its space with one file, so that a limit on the size of each file
    // stands for a full disk.
    bool oneFile = true;
};

// Many small files: only a full disk stops them.
constexpr bool kDiskOnly = false;

// In the child, before the program starts: the signals' actions as a user's shell leaves them.
// The test runner may ignore some (a program run from a test that ended an application object of
// its own inherits that), and an ignored signal stays ignored across exec.
void SignalsAsAShellLeavesThem() {
    for (const int nSignal : {SIGXFSZ, SIGPIPE, SIGHUP, SIGINT, SIGQUIT, SIGTERM}) {
        ::signal(nSignal, SIG_DFL);
    }
    sigset_t none;
    sigemptyset(&none);
    ::sigprocmask(SIG_SETMASK, &none, nullptr);
}

// The program runs hidden, as without a display.
void Offscreen(QProcess& process) {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("QT_QPA_PLATFORM", "offscreen");
    process.setProcessEnvironment(environment);
}

// Whether the program ended within a minute (it is killed if not); its last words are added to
// `errors`.
bool Ended(QProcess& process, std::string& errors) {
    const bool ended = process.waitForFinished(60000);
    if (!ended) {
        process.kill();
        process.waitForFinished(5000);
    }
    errors += process.readAllStandardError().toStdString();
    return ended;
}

// Whether the hidden run's recording came to hold some sound within a minute; what the program
// wrote to standard error meanwhile is added to `errors`.
bool Recorded(QProcess& process, const std::filesystem::path& file, std::string& errors) {
    const auto recorded = [&] {
        std::error_code error;
        return std::filesystem::file_size(file, error) > 44 + 8192 && !error;
    };
    const auto patience = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (process.state() == QProcess::Running && !recorded() &&
           std::chrono::steady_clock::now() < patience) {
        process.waitForFinished(50);
        errors += process.readAllStandardError().toStdString();
    }
    return recorded();
}

// How the space runs out: a tmpfs of a few pages, mounted in a mount namespace of the run alone,
// or RLIMIT_FSIZE (with SIGXFSZ at its default action: the program must ignore it itself, so that
// a write too large fails instead of killing it).
enum class Space { kFullDisk, kSizeLimit };

class FullDiskWritersRunTest : public ::testing::Test, public enginefakes::EditorManager {
protected:
    FullDiskWritersRunTest() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "full-disk-writers-XXXXXX").string();
        EXPECT_NE(mkdtemp(pattern.data()), nullptr);
        m_folder = pattern;
    }
    ~FullDiskWritersRunTest() override {
        std::error_code error;
        std::filesystem::remove_all(m_folder, error);
    }

    void RunToTheEnd(const WriterCase& c, Space space);
    // The case's patch, writing into `folder`, saved as `tag`.ztr; empty when it could not be made.
    std::string SavePatch(const WriterCase& c, const std::string& tag,
                          const std::filesystem::path& folder);

    std::filesystem::path m_folder;
};

CBlockView* Frames(ztr::examples::ExampleBuilder& b) {
    return b.Block(CLSID_ImagingExtrasFilledFrame, "frame", POINT{80, 100},
                   {{kFrameWidth, CParamValue(64)},
                    {kFrameHeight, CParamValue(48)},
                    {kFrameMode, CParamValue(0)},
                    {kRed, CParamValue(200)},
                    {kFps, CParamValue(25.0)}});
}

CBlockView* Lines(ztr::examples::ExampleBuilder& b, const std::string& text) {
    return b.Block(CLSID_GenericGenerator, "a line a millisecond", POINT{80, 100},
                   {{kPeriod, CParamValue(1)}, {kGeneratorString, CParamValue(text)}});
}

CBlockView* Sine(ztr::examples::ExampleBuilder& b) {
    return b.Block(CLSID_SoundGenerator, "440 Hz sine", POINT{80, 100},
                   {{kWaveform, CParamValue(kSinusoidal)}, {kFrequency, CParamValue(440.0)}});
}

// Each line whole: the file ends with a line end, and no line is cut short.
void ExpectWholeLines(const std::string& copy, std::size_t lineBytes) {
    const std::vector<unsigned char> bytes = Bytes(copy);
    ASSERT_FALSE(bytes.empty());
    EXPECT_EQ(bytes.back(), '\n');
    std::size_t start = 0;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (bytes[i] == '\n') {
            EXPECT_EQ(i + 1 - start, lineBytes) << "line at " << start;
            start = i + 1;
        }
    }
}

// A 440 Hz sine recorded by a WaveFileWriter into sine.wav.
WriterCase WaveWriterCase() {
    return {"WaveFileWriter",
            "Sound.Output.WaveFileWriter",
            "sine.wav",
            "sine.wav\"",
            32,
            [](ztr::examples::ExampleBuilder& b, const std::string& path) {
                CBlockView* source = Sine(b);
                CBlockView* writer = b.Block(
                    CLSID_SoundWaveFileWriter, "sine.wav", POINT{260, 100},
                    {{kWavFileName, CParamValue(path)}, {kWavChannels, CParamValue(kMono)}});
                b.Link(source, 0, writer, 0);
            },
            [](const std::filesystem::path& disk) {
                const std::string copy = (disk / "sine.wav").string();
                const std::vector<unsigned char> bytes = Bytes(copy);
                ASSERT_GT(bytes.size(), 44u);
                EXPECT_EQ(U32At(bytes, 4), bytes.size() - 8);
                EXPECT_EQ(U32At(bytes, 40), bytes.size() - 44);
                EXPECT_EQ(bytes.size() % 2, 0u);  // whole 16-bit mono frames
                // Python's reader agrees: the frames it finds are the ones the header counts.
                EXPECT_EQ(Output("python3 -c 'import sys, wave; "
                                 "print(wave.open(sys.argv[1]).getnframes())' " +
                                 copy),
                          std::to_string((bytes.size() - 44) / 2));
                std::printf("sine.wav: %zu data bytes\n", bytes.size() - 44);
            }};
}

TEST_F(FullDiskWritersRunTest, EachWriterReportsOnceStopsAndKeepsWhatItWrote) {
    const std::string text(99, 'x');  // with CR LF, lines of 101 bytes
    const WriterCase cases[] = {
        WaveWriterCase(),
        {"SndToText", "Sound.ATools.SndToText", "samples.txt", "samples.txt\"", 16,
         [](ztr::examples::ExampleBuilder& b, const std::string& path) {
             CBlockView* source = Sine(b);
             CBlockView* writer = b.Block(CLSID_AToolsSndToText, "samples.txt", POINT{260, 100},
                                          {{kSndToTextFile, CParamValue(path)}});
             b.Link(source, 0, writer, 0);
         },
         [](const std::filesystem::path& disk) {
             const std::string copy = (disk / "samples.txt").string();
             const std::vector<unsigned char> bytes = Bytes(copy);
             ASSERT_FALSE(bytes.empty());
             EXPECT_EQ(bytes.back(), '\n');
             // Every line a number as the block prints it.
             std::ifstream in(copy);
             for (std::string line; std::getline(in, line);) {
                 char* end = nullptr;
                 std::strtod(line.c_str(), &end);
                 EXPECT_TRUE(end != line.c_str() && *end == '\0') << line;
             }
         }},
        {"Psycho1", "Sound.ATools.Psycho1", "listening.txt", "listening.txt\"", 4,
         [](ztr::examples::ExampleBuilder& b, const std::string& path) {
             CBlockView* source = Sine(b);
             CBlockView* writer = b.Block(CLSID_AToolsPsycho1, "listening.txt", POINT{260, 100},
                                          {{kPsycho1File, CParamValue(path)}});
             b.Link(source, 0, writer, 0);
         },
         [](const std::filesystem::path& disk) {
             std::ifstream in(disk / "listening.txt");
             int lines = 0;
             for (std::string line; std::getline(in, line); ++lines) {
                 EXPECT_EQ(line.rfind("Sample Value: ", 0), 0u) << line;
                 EXPECT_NE(line.find("Slider Value: 0 "), std::string::npos) << line;
             }
             EXPECT_GT(lines, 0);
             EXPECT_EQ(Bytes((disk / "listening.txt").string()).back(), '\n');
         }},
        {"LogToFile", "String.Output.StringToFile", "log.txt", "log.txt\"", 16,
         [&text](ztr::examples::ExampleBuilder& b, const std::string& path) {
             CBlockView* source =
                 b.Block(CLSID_GenericGenerator, "a line a millisecond", POINT{80, 100},
                         {{kPeriod, CParamValue(1)}, {kGeneratorString, CParamValue(text + "\n")}});
             CBlockView* log = b.Block(CLSID_GenericLogToFile, "log.txt", POINT{260, 100},
                                       {{kLogFileName, CParamValue(path)}});
             b.Link(source, 0, log, 0);
         },
         [&text](const std::filesystem::path& disk) {
             ExpectWholeLines((disk / "log.txt").string(), text.size() + 2);
         }},
        {"MathLogToFile", "Math.Scalar.Output.LogToFile", "scalars.txt", "scalars.txt\"", 4,
         [](ztr::examples::ExampleBuilder& b, const std::string& path) {
             CBlockView* source =
                 b.Block(CLSID_MathScalarGenerator, "sine a millisecond", POINT{80, 100},
                         {{kScalarPeriod, CParamValue(1)},
                          {kScalarSignal, CParamValue(5)},
                          {kScalarAmplitude, CParamValue(1.0)},
                          {kScalarFrequency, CParamValue(2.0)}});
             CBlockView* log = b.Block(CLSID_MathLogToFile, "scalars.txt", POINT{260, 100},
                                       {{kScalarLogFile, CParamValue(path)},
                                        {kScalarLogStamp, CParamValue(1)},
                                        {kScalarLogHeader, CParamValue(1)}});
             b.Link(source, 0, log, 0);
         },
         [](const std::filesystem::path& disk) {
             const std::vector<unsigned char> bytes = Bytes((disk / "scalars.txt").string());
             ASSERT_GE(bytes.size(), 2u);
             EXPECT_EQ(std::string(bytes.end() - 2, bytes.end()), "\r\n");
         }},
        {"MORVIKFILEWRITE", "CMorvikFileWrite", "partials.mvk2", "partials.mvk2\"", 8,
         [](ztr::examples::ExampleBuilder& b, const std::string& path) {
             CBlockView* source = Sine(b);
             CBlockView* writer = b.Block(CLSID_MorvikFileWrite, "partials.mvk2", POINT{260, 100},
                                          {{kMorvikFile, CParamValue(path)}});
             b.Link(source, 0, writer, 0);
         },
         [](const std::filesystem::path& disk) {
             // The frame count in the header is the whole frames the file holds.
             const std::vector<unsigned char> bytes = Bytes((disk / "partials.mvk2").string());
             ASSERT_GT(bytes.size(), 16u);
             EXPECT_GT(U32At(bytes, 0), 0u);
             EXPECT_EQ(bytes.size() - 16, U32At(bytes, 0) * kMorvikFrameBytes);
         }},
        {"SaveToFile", "Generic.SaveToFile", "values.zadt", "values.zadt\"", 16,
         [&text](ztr::examples::ExampleBuilder& b, const std::string& path) {
             CBlockView* source = Lines(b, text);
             CBlockView* record = b.Block(CLSID_GenericSaveToFile, "values.zadt", POINT{260, 100},
                                          {{kRecordFileName, CParamValue(path)}});
             b.Link(source, 0, record, 0);
         },
         [](const std::filesystem::path& disk) {
             // One session, and every value that its start chunk counts is whole in the file.
             CRecordFile file;
             ASSERT_TRUE(file.OpenRead((disk / "values.zadt").string()));
             RecordHeader header;
             RecordInputInfo input;
             std::vector<BYTE> init;
             RecordStartChunk start;
             ASSERT_TRUE(file.Read(&header) && file.Read(&input) &&
                         file.ReadBytes(input.dwInitDataSize, &init) && file.Read(&start));
             EXPECT_EQ(header.dwNumSessions, 1u);
             EXPECT_GT(start.dwNumChunks, 0u);
             for (DWORD i = 0; i < start.dwNumChunks; ++i) {
                 RecordDataChunk chunk;
                 std::vector<BYTE> value;
                 ASSERT_TRUE(file.Read(&chunk) && file.ReadBytes(chunk.dwSize, &value))
                     << "value " << i << " of " << start.dwNumChunks;
                 EXPECT_GT(chunk.dwSize, 0u);
             }
         }},
        {"PictureWrite", "Imaging.Output.PictureWrite", "pic.png", "pic_", 16,
         [](ztr::examples::ExampleBuilder& b, const std::string& path) {
             CBlockView* frame = Frames(b);
             CBlockView* writer =
                 b.Block(CLSID_ImagingExtrasPictureWrite, "pictures", POINT{260, 100},
                         {{kPictureFileName, CParamValue(path)},
                          {kPictureStoreMode, CParamValue(kSlideShowOverwrite)}});
             b.Link(frame, 0, writer, 0);
         },
         [](const std::filesystem::path& disk) {
             // The pictures before the failed one are whole, and no part of that one is left.
             int pictures = 0;
             for (const auto& entry : std::filesystem::directory_iterator(disk)) {
                 SCOPED_TRACE(entry.path().string());
                 ++pictures;
                 EXPECT_GT(entry.file_size(), 0u);
                 EXPECT_EQ(Output("ffprobe -v error " + entry.path().string() + " 2>&1"), "");
             }
             EXPECT_GT(pictures, 0);
         },
         kDiskOnly},
        {"AviWriter", "Imaging.Output.AviWriter", "frames.avi", "frames.avi\"", 64,
         [](ztr::examples::ExampleBuilder& b, const std::string& path) {
             CBlockView* frame = Frames(b);
             CBlockView* writer =
                 b.Block(CLSID_ImagingExtrasAviWriter, "frames.avi", POINT{260, 100},
                         {{kAviFileName, CParamValue(path)},
                          {kAviRate, CParamValue(25.0)},
                          {kAviRealtime, CParamValue(0)}});
             b.Link(frame, 0, writer, 0);
         },
         [](const std::filesystem::path& disk) {
             const std::string copy = (disk / "frames.avi").string();
             const std::string probe = "ffprobe -v error -select_streams v:0 -show_entries ";
             const std::string frames =
                 Output(probe + "stream=nb_frames -of default=nw=1:nk=1 " + copy);
             const std::string packets = Output(probe + "packet=pts -of csv=p=0 " + copy);
             const std::string duration =
                 Output(probe + "format=duration -of default=nw=1:nk=1 " + copy);
             ASSERT_GT(std::atoi(frames.c_str()), 0) << frames;
             // Every frame the header counts is there to read, and the file has a length.
             EXPECT_EQ(Count(packets, "\n") + 1,
                       static_cast<std::size_t>(std::atoi(frames.c_str())))
                 << packets;
             EXPECT_NE(duration, "N/A");
             EXPECT_GT(std::atof(duration.c_str()), 0.0) << duration;
             EXPECT_EQ(Output("ffprobe -v error " + copy + " 2>&1"), "");
             std::printf("frames.avi: %s frames, %s s by ffprobe\n", frames.c_str(),
                         duration.c_str());
         }},
    };
    for (const WriterCase& c : cases) {
        for (const Space space : {Space::kFullDisk, Space::kSizeLimit}) {
            if (space == Space::kSizeLimit && !c.oneFile) {
                continue;
            }
            SCOPED_TRACE(std::string(c.name) +
                         (space == Space::kFullDisk ? " on a full tmpfs" : " at RLIMIT_FSIZE"));
            RunToTheEnd(c, space);
        }
    }
}

void FullDiskWritersRunTest::RunToTheEnd(const WriterCase& c, Space space) {
    {
        const std::string tag =
            std::string(c.name) + (space == Space::kFullDisk ? "-disk" : "-limit");
        const std::filesystem::path disk = m_folder / tag;
        const std::filesystem::path kept =
            space == Space::kFullDisk ? m_folder / (tag + "-kept") : disk;
        std::filesystem::create_directories(disk);
        std::filesystem::create_directories(kept);
        const std::string patch = SavePatch(c, tag, disk);
        if (patch.empty()) {
            return;
        }

        // The small disk lives in a mount namespace of the run alone; what the run left on it is
        // copied out before the namespace goes. The script gives the program's id first.
        const char* disk_script =
            "mount -t tmpfs -o size=\"$1\"k tmpfs \"$2\" || exit 99\n"
            "\"$3\" -Hidden -AutoStart -AutoQuit \"$4\" &\n"
            "echo $!\n"
            "wait $!\n"
            "status=$?\n"
            "cp -a \"$2\"/. \"$5\"/\n"
            "exit $status\n";
        QProcess process;
        Offscreen(process);
        if (space == Space::kFullDisk) {
            process.start("unshare",
                          {"-m", "sh", "-c", disk_script, "sh", QString::number(c.kib),
                           QString::fromStdString(disk.string()), ZTR_ZONTARA_PATH,
                           QString::fromStdString(patch), QString::fromStdString(kept.string())});
        } else {
            // The program itself under the limit (ulimit -f), started by the test: a shell cannot
            // give a signal that it was started ignoring back its default action.
            process.setChildProcessModifier([kib = c.kib] {
                const rlim_t bytes = static_cast<rlim_t>(kib) * 1024;
                const rlimit limit{bytes, bytes};
                if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) {
                    ::_exit(99);
                }
                SignalsAsAShellLeavesThem();
            });
            process.start(ZTR_ZONTARA_PATH,
                          {"-Hidden", "-AutoStart", "-AutoQuit", QString::fromStdString(patch)});
        }
        ASSERT_TRUE(process.waitForStarted(10000));
        // Once the block has said that its disk is full, the run is asked to end as a user would
        // end it; it releases the patch, which finishes the file.
        const std::string report =
            std::string(c.block) + " -- cannot write \"" + (disk / c.reported).string();
        std::string errors;
        std::string program;
        const auto patience = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (process.state() == QProcess::Running && errors.find(report) == std::string::npos &&
               std::chrono::steady_clock::now() < patience) {
            process.waitForReadyRead(100);
            program += process.readAllStandardOutput().toStdString();
            errors += process.readAllStandardError().toStdString();
        }
        const int pid = space == Space::kFullDisk ? std::atoi(program.c_str())
                                                  : static_cast<int>(process.processId());
        if (pid > 0) {
            ::kill(pid, SIGTERM);
        }
        ASSERT_TRUE(Ended(process, errors)) << "the run did not end\n" << errors.substr(0, 4000);
        if (process.exitCode() == 99 && space == Space::kFullDisk) {
            // No mount allowed here: the size limit stands in for the full disk.
            std::printf("%s: no tmpfs can be mounted here\n", c.name);
            return;
        }
        ASSERT_NE(process.exitCode(), 99) << "no size limit could be set\n" << errors;
        // Not killed (by SIGXFSZ, which the program ignores).
        EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(process.exitCode(), 2) << errors.substr(0, 4000);
        EXPECT_EQ(Count(errors, report), 1u) << report << "\nin\n" << errors.substr(0, 4000);
        const std::size_t at = errors.find(report);
        const std::string line =
            at == std::string::npos ? "" : errors.substr(at, errors.find('\n', at) - at);
        const std::string reason =
            space == Space::kFullDisk ? "No space left on device" : "File too large";
        EXPECT_NE(line.find("\": " + reason + "; nothing more is written to it"), std::string::npos)
            << line;
        EXPECT_NE(errors.find("Patch released."), std::string::npos) << errors.substr(0, 4000);
        c.check(kept);
    }
}

std::string FullDiskWritersRunTest::SavePatch(const WriterCase& c, const std::string& tag,
                                              const std::filesystem::path& folder) {
    const std::string patch = (m_folder / (tag + ".ztr")).string();
    CPatchView view;
    ztr::examples::ExampleBuilder builder(manager, view);
    c.build(builder, (folder / c.file).string());
    EXPECT_FALSE(builder.Failed()) << builder.GetError();
    std::string error;
    EXPECT_TRUE(ztr::SavePatchFile(patch, view, &error)) << error;
    return builder.Failed() || !error.empty() ? std::string() : patch;
}

// A terminal that closes (SIGHUP), Ctrl+\ (SIGQUIT) and Ctrl+C ask a hidden recording to stop as
// SIGTERM does: the patch is released, which finishes the file, and the run ends with status 0.
TEST_F(FullDiskWritersRunTest, EachStopSignalFinishesARecordingAsSigtermDoes) {
    const WriterCase wav = WaveWriterCase();
    for (const int nSignal : {SIGTERM, SIGHUP, SIGQUIT, SIGINT}) {
        SCOPED_TRACE(strsignal(nSignal));
        const std::string tag = "stop-" + std::to_string(nSignal);
        const std::filesystem::path folder = m_folder / tag;
        std::filesystem::create_directories(folder);
        const std::string patch = SavePatch(wav, tag, folder);
        ASSERT_FALSE(patch.empty());
        QProcess process;
        Offscreen(process);
        process.setChildProcessModifier(SignalsAsAShellLeavesThem);
        process.start(ZTR_ZONTARA_PATH,
                      {"-Hidden", "-AutoStart", "-AutoQuit", QString::fromStdString(patch)});
        ASSERT_TRUE(process.waitForStarted(10000));
        // Signalled once the recording has some sound in it.
        std::string errors;
        ASSERT_TRUE(Recorded(process, folder / wav.file, errors)) << errors.substr(0, 4000);
        ::kill(static_cast<pid_t>(process.processId()), nSignal);
        ASSERT_TRUE(Ended(process, errors)) << "the run did not end\n" << errors.substr(0, 4000);
        EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(process.exitCode(), 0) << errors.substr(0, 4000);
        EXPECT_NE(errors.find("Patch released."), std::string::npos) << errors.substr(0, 4000);
        EXPECT_EQ(errors.find("ending at once"), std::string::npos) << errors.substr(0, 4000);
        wav.check(folder);
    }
}

// A hidden recording whose message log is piped into a reader that has gone (`2>&1 | head`): the
// log's first line fails instead of killing the program, and the recording goes on until asked
// to stop, then is finished.
TEST_F(FullDiskWritersRunTest, ALogReaderThatHasGoneLeavesTheRecordingRunning) {
    const WriterCase wav = WaveWriterCase();
    const std::filesystem::path folder = m_folder / "closed-log";
    std::filesystem::create_directories(folder);
    const std::string patch = SavePatch(wav, "closed-log", folder);
    ASSERT_FALSE(patch.empty());
    QProcess process;
    Offscreen(process);
    process.setChildProcessModifier([] {
        SignalsAsAShellLeavesThem();
        int ends[2];
        if (::pipe(ends) == 0) {
            ::dup2(ends[1], STDERR_FILENO);
            ::close(ends[0]);
            ::close(ends[1]);
        }
    });
    process.start(ZTR_ZONTARA_PATH,
                  {"-Hidden", "-AutoStart", "-AutoQuit", QString::fromStdString(patch)});
    ASSERT_TRUE(process.waitForStarted(10000));
    std::string errors;
    ASSERT_TRUE(Recorded(process, folder / wav.file, errors))
        << "exit status " << process.exitCode();
    ASSERT_EQ(process.state(), QProcess::Running);
    ::kill(static_cast<pid_t>(process.processId()), SIGTERM);
    ASSERT_TRUE(Ended(process, errors)) << "the run did not end";
    EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(process.exitCode(), 0);
    wav.check(folder);
}

}  // namespace
