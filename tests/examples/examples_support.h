// What the example tests share: the generic block library and its datatypes registered in the
// test's registry, a manager whose messages are captured, a stand-in for the main program that
// records a block's quit and unlock requests, and the committed and regenerated example files.
#pragma once

#include <gtest/gtest.h>
#include "engine_fakes.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "platform/types.h"
#include "zontara/core/manager.h"
#include "zontara/core/manager_host.h"
#include "zontara/core/message_sink.h"

class CPatchData;
class CPatchView;

namespace examplestest {

// The message bar (each write completed to whole lines) and the main program's side of a block's
// requests: the shared fakes.
class SinkLog : public enginefakes::MessageLog {
public:
    SinkLog() : MessageLog(true) {}
};
using FakeHost = enginefakes::RecordingHost;

class ExamplesTest : public ::testing::Test {
protected:
    ExamplesTest();
    ~ExamplesTest() override;

    // Runs the example `patch` of the examples folder as a user does, locked and started with
    // `folder` as its working folder, until `until` holds; `whileRunning` then sees the patch
    // before it is stopped, released and unlocked. Whether it ran until then (a failure is
    // reported).
    bool RunExample(const std::string& patch, const std::string& folder,
                    const std::function<bool()>& until,
                    const std::function<void(CPatchView&)>& whileRunning = {});
    // RunExample in a fresh folder until `file` there holds at least `bytes` bytes; the file's
    // bytes (empty after reporting a failure).
    std::vector<BYTE> RecordExample(const std::string& patch, const std::string& file,
                                    std::size_t bytes);

    SinkLog sink;
    FakeHost host;
    CManager manager;
};

// The committed examples folder, and the paths of the patches in it and its subfolders, relative
// to it and sorted.
std::string ExamplesFolder();
std::vector<std::string> PatchFilesIn(const std::string& folder);
std::vector<BYTE> ReadBytes(const std::string& path);

// The header the recording examples write before their 16-bit samples.
constexpr std::size_t kWaveHeader = 44;
// The samples of a recorded wave file (channels interleaved), read little-endian after its header.
std::vector<std::int16_t> WaveSamples(const std::vector<BYTE>& bytes);

// A fresh folder of the test's own, removed with the object.
class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    const std::string& Path() const { return m_path; }

private:
    std::string m_path;
};

// Runs ztr-make-examples into the folder; its exit status, with its output in *pOutput.
int MakeExamples(const std::string& folder, std::string* pOutput);

// The fixed ports network.ztr ships with (the TCP datatype stream and the OSC messages). A test
// run gives the patch ports of its own, so that no other program on the machine can fail it.
inline constexpr int kShippedPorts[] = {7777, 7778};
// A stand-in for each shipped port that nothing listens on now, for TCP and UDP alike.
std::map<int, int> UnusedPorts();
// Every port parameter of the patch that holds a port of the map gets its stand-in; how many did.
int MovePorts(CPatchData* pData, const std::map<int, int>& ports);
// The same on the patch file, saved in its place; false with the reason in *pError.
bool MovePortsOfFile(const std::string& path, const std::map<int, int>& ports, std::string* pError);

// Waits (on real threads) until the condition holds; false if it never does in 20 s.
bool WaitUntil(const std::function<bool()>& condition);

}  // namespace examplestest
