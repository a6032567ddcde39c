// A pipe or a folder named as the file of a block that reads one, as a user may pick it in the
// file dialog: the patch locked by the engine is refused at once with the block's own message. A
// reader that waited for a writer at the pipe would hold the lock (and the program, SIGTERM
// included) for ever; the test then opens the pipe's other end for a moment, so that it fails
// instead of hanging.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "datatype_test_support.h"
#include "example_builder.h"
#include "generic_clsids.h"
#include "math_clsids.h"
#include "midi_clsids.h"
#include "editor_manager.h"
#include "sound_clsids.h"
#include "zontara/app/editor/patch_view.h"
#include "zontara/core/manager.h"
#include "zontara/core/patch_data.h"

namespace {

[[maybe_unused]] auto* const g_environment =
    ::testing::AddGlobalTestEnvironment(new dttest::RegisteredLibraries(
        {ZTR_GENERIC_DATATYPE_PATH, ZTR_MATH_DATATYPE_PATH, ZTR_SOUND_DATATYPE_PATH,
         ZTR_CLOCK_DATATYPE_PATH, ZTR_GENERIC_LIBRARY_PATH, ZTR_MATH_EXTRAS_LIBRARY_PATH,
         ZTR_SOUND_LIBRARY_PATH, ZTR_MIDI_LIBRARY_PATH}));

// While a lock runs: after a grace time far beyond any lock, it keeps opening the pipe's writing
// end and closing it again, which ends a reader's wait for a writer with the end of the file.
class PipeWatch {
public:
    explicit PipeWatch(const std::string& pipe) : m_thread([this, pipe] { Watch(pipe); }) {}
    ~PipeWatch() {
        {
            std::lock_guard<std::mutex> guard(m_lock);
            m_done = true;
        }
        m_changed.notify_all();
        m_thread.join();
    }
    PipeWatch(const PipeWatch&) = delete;
    PipeWatch& operator=(const PipeWatch&) = delete;

    bool HadToUnblock() {
        std::lock_guard<std::mutex> guard(m_lock);
        return m_unblocked;
    }

private:
    void Watch(const std::string& pipe) {
        std::unique_lock<std::mutex> lock(m_lock);
        if (m_changed.wait_for(lock, std::chrono::seconds(20), [this] { return m_done; })) {
            return;
        }
        while (!m_done) {
            const int fd = ::open(pipe.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
            if (fd >= 0) {
                m_unblocked = true;
                ::close(fd);
            }
            m_changed.wait_for(lock, std::chrono::milliseconds(100), [this] { return m_done; });
        }
    }

    std::mutex m_lock;
    std::condition_variable m_changed;
    bool m_done = false;
    bool m_unblocked = false;
    std::thread m_thread;
};

class FileRefusalsTest : public ::testing::Test, public enginefakes::EditorManager {
protected:
    FileRefusalsTest() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "file-refusals-XXXXXX").string();
        EXPECT_NE(mkdtemp(pattern.data()), nullptr);
        m_folder = pattern;
    }
    ~FileRefusalsTest() override {
        std::error_code error;
        std::filesystem::remove_all(m_folder, error);
    }

    std::filesystem::path m_folder;
};

using ztr::examples::ExampleBuilder;

// A block that reads `file`, and what the patch needs beside it to lock.
using Reader = std::function<void(ExampleBuilder&, const std::string& file)>;

Reader Alone(REFCLSID clsid, int fileParam) {
    return [&clsid, fileParam](ExampleBuilder& b, const std::string& file) {
        b.Block(clsid, "reader", POINT{200, 100}, {{fileParam, CParamValue(file)}});
    };
}

constexpr int kClockFrameRate = 1;  // AudioOutputDevice "Frame rate": 25 frames a second

// A reader driven by the period of a clock on its input.
Reader BehindAClock(REFCLSID clsid, int fileParam) {
    return [&clsid, fileParam](ExampleBuilder& b, const std::string& file) {
        CBlockView* clock = b.Block(CLSID_SoundAudioOutputDevice, "clock", POINT{60, 100},
                                    {{kClockFrameRate, CParamValue(1)}});
        CBlockView* reader =
            b.Block(clsid, "reader", POINT{200, 100}, {{fileParam, CParamValue(file)}});
        b.Link(clock, 0, reader, 0);
    };
}

TEST_F(FileRefusalsTest, APipeOrAFolderAsABlocksFileIsRefusedAtLockAtOnce) {
    const std::string pipe = (m_folder / "pipe.txt").string();
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    const std::string folder = (m_folder / "folder.txt").string();
    std::filesystem::create_directory(folder);
    const struct {
        std::string path;
        std::string kind;
    } files[] = {{pipe, "a pipe"}, {folder, "a folder"}};

    // Each block's message; a reader that tells why, says what stands at the path.
    const struct {
        const char* block;
        Reader reader;
        std::function<std::vector<std::string>(const std::string& path, const std::string& kind)>
            messages;
    } readers[] = {
        {"matrix (ConstantFromFile)", Alone(CLSID_MathConstantFromFile, 0),
         [](const std::string&, const std::string&) {
             return std::vector<std::string>{"Invalid File Name \n"};
         }},
        {"vector (VectorSequenceFromFile)", Alone(CLSID_MathVectorSequenceFromFile, 0),
         [](const std::string&, const std::string&) {
             return std::vector<std::string>{"Invalid File Name\n"};
         }},
        {"WaveFileReader", Alone(CLSID_SoundWaveFileReader, 0),
         [](const std::string& path, const std::string&) {
             return std::vector<std::string>{
                 "Cannot open wave file, check that filename is correct\n",
                 path + ": not a regular file\n"};
         }},
        {"WaveFileReaderExternalClock", BehindAClock(CLSID_SoundWaveFileReaderExternalClock, 0),
         [](const std::string& path, const std::string&) {
             return std::vector<std::string>{
                 "Cannot open wave file, check that filename is correct\n",
                 path + ": not a regular file\n"};
         }},
        {"AudioFileReader", Alone(CLSID_SoundAudioFileReader, 0),
         [](const std::string& path, const std::string& kind) {
             return std::vector<std::string>{
                 "Cannot open audio file, check that filename is correct\n",
                 path + ": it is " + kind + ", not a sound file\n"};
         }},
        {"AudioFileReader (old)", Alone(CLSID_SoundAudioFileReaderOld, 0),
         [](const std::string& path, const std::string& kind) {
             return std::vector<std::string>{
                 "Cannot open audio file, check that filename is correct\n",
                 path + ": it is " + kind + ", not a sound file\n"};
         }},
        {"log file (FromFile)", Alone(CLSID_GenericFromFile, 1),
         [](const std::string& path, const std::string&) {
             return std::vector<std::string>{
                 "String.Input.StringFromFile::Init -- Failed to open file " + path + "\n"};
         }},
        {"recording (LoadFromFile)", Alone(CLSID_GenericLoadFromFile, 0),
         [](const std::string& path, const std::string&) {
             return std::vector<std::string>{"Failed to open file " + path + "\n"};
         }},
        {"MIDI file (BufferFileReader)", BehindAClock(CLSID_MidiBufferFileReader, 0),
         [](const std::string& path, const std::string&) {
             return std::vector<std::string>{"Midi.BufferFileReader::Init -- Failed to read file " +
                                             path + "\n"};
         }},
    };

    for (const auto& r : readers) {
        for (const auto& f : files) {
            SCOPED_TRACE(::testing::Message() << r.block << ", " << f.kind);
            CPatchView view;
            ExampleBuilder builder(manager, view);
            r.reader(builder, f.path);
            ASSERT_FALSE(builder.Failed()) << builder.GetError();
            sink.Clear();
            bool locked = false;
            bool unblocked = false;
            {
                PipeWatch watch(pipe);
                locked = view.GetPatchData()->Initialize(FALSE) != FALSE;
                unblocked = watch.HadToUnblock();
            }
            if (locked) {
                view.GetPatchData()->Release();
            }
            EXPECT_FALSE(unblocked) << "the lock waited for a writer at the pipe";
            EXPECT_FALSE(locked);
            const std::string log = sink.Text();
            for (const std::string& message : r.messages(f.path, f.kind)) {
                EXPECT_NE(log.find(message), std::string::npos) << message << "\nnot in\n" << log;
            }
        }
    }
}

}  // namespace
