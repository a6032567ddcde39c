#include "examples_support.h"

#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>
#include <vector>

#include "datatype_test_support.h"
#include "example_plugins.h"
#include "zontara/app/editor/patch_file.h"
#include "zontara/app/editor/patch_view.h"
#include "zontara/core/block_instance.h"
#include "zontara/core/param_value.h"
#include "zontara/core/patch_data.h"

namespace examplestest {

namespace {

// Every plug-in the example patches use (their files, "|" between them), datatypes first.

[[maybe_unused]] auto* const g_environment =
    ::testing::AddGlobalTestEnvironment(new dttest::RegisteredLibraries(ExamplePlugins()));

// A socket of the kind bound to the port on every address (0: one the system picks), or -1.
int BoundSocket(int type, int port) {
    const int fd = ::socket(AF_INET, type, 0);
    if (fd < 0)
        return -1;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_ANY);
    address.sin_port = htons(static_cast<uint16_t>(port));
    if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

int BoundPort(int fd) {
    sockaddr_in address{};
    socklen_t size = sizeof address;
    if (::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size) != 0)
        return 0;
    return ntohs(address.sin_port);
}

std::string Quoted(const std::string& text) {
    return "'" + text + "'";
}

}  // namespace

ExamplesTest::ExamplesTest() {
    manager.SetHost(&host);
    manager.Initialize(&sink);
    sink.Clear();
    CPatchView::SetApplicationManager(&manager);
}

ExamplesTest::~ExamplesTest() {
    CPatchView::SetApplicationManager(nullptr);
    manager.Uninitialize();
    manager.SetHost(nullptr);
}

std::string ExamplesFolder() {
    return ZTR_EXAMPLES_DIR;
}

std::vector<std::string> PatchFilesIn(const std::string& folder) {
    std::vector<std::string> names;
    std::error_code error;
    // Subfolders too: a patch shipped there must be one the example maker writes as well.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder, error)) {
        if (entry.is_regular_file() && entry.path().extension() == ".ztr")
            names.push_back(std::filesystem::relative(entry.path(), folder).string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

std::vector<BYTE> ReadBytes(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return std::vector<BYTE>(std::istreambuf_iterator<char>(file),
                             std::istreambuf_iterator<char>());
}

bool ExamplesTest::RunExample(const std::string& patch, const std::string& folder,
                              const std::function<bool()>& until,
                              const std::function<void(CPatchView&)>& whileRunning) {
    const std::filesystem::path before = std::filesystem::current_path();
    std::filesystem::current_path(folder);
    std::string error;
    std::unique_ptr<CPatchView> pView = ztr::LoadPatchFile(ExamplesFolder() + "/" + patch, &error);
    if (pView == nullptr) {
        std::filesystem::current_path(before);
        ADD_FAILURE() << error;
        return false;
    }
    CPatchData* pData = pView->GetPatchData();
    const bool bInitialized = pData->Initialize(FALSE) != FALSE;
    EXPECT_TRUE(bInitialized) << sink.Text();
    bool bStarted = false;
    bool bReached = false;
    if (bInitialized) {
        pView->OnLock();
        bStarted = pData->Start() != FALSE;
        bReached = bStarted && WaitUntil(until);
        if (bReached && whileRunning)
            whileRunning(*pView);
        pData->Stop();
        EXPECT_TRUE(pData->Release()) << sink.Text();
        pView->OnUnlock();
    }
    std::filesystem::current_path(before);
    EXPECT_TRUE(bStarted) << sink.Text();
    EXPECT_TRUE(bReached) << sink.Text();
    return bReached;
}

std::vector<BYTE> ExamplesTest::RecordExample(const std::string& patch, const std::string& file,
                                              std::size_t bytes) {
    TempFolder folder;
    const std::string path = folder.Path() + "/" + file;
    const bool bRecorded = RunExample(patch, folder.Path(), [&] {
        std::error_code ec;
        return std::filesystem::file_size(path, ec) >= bytes;
    });
    return bRecorded ? ReadBytes(path) : std::vector<BYTE>{};
}

std::vector<std::int16_t> WaveSamples(const std::vector<BYTE>& bytes) {
    std::vector<std::int16_t> samples;
    for (std::size_t at = kWaveHeader; at + 1 < bytes.size(); at += 2)
        samples.push_back(static_cast<std::int16_t>(bytes[at] | (bytes[at + 1] << 8)));
    return samples;
}

TempFolder::TempFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "examples-XXXXXX").string();
    if (mkdtemp(pattern.data()) != nullptr)
        m_path = pattern;
    EXPECT_FALSE(m_path.empty()) << "no temporary folder";
}

TempFolder::~TempFolder() {
    std::error_code error;
    if (!m_path.empty())
        std::filesystem::remove_all(m_path, error);
}

int MakeExamples(const std::string& folder, std::string* pOutput) {
    const std::string command = Quoted(ZTR_MAKE_EXAMPLES_PATH) + " " + Quoted(folder) + " 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr)
        return -1;
    char buffer[256];
    size_t nRead = 0;
    while ((nRead = std::fread(buffer, 1, sizeof buffer, pipe)) > 0)
        pOutput->append(buffer, nRead);
    const int status = pclose(pipe);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::map<int, int> UnusedPorts() {
    std::map<int, int> ports;
    // Held until every stand-in is chosen, so that no two are the same.
    std::vector<int> held;
    for (int shipped : kShippedPorts) {
        for (int attempt = 0; attempt < 100 && ports.count(shipped) == 0; ++attempt) {
            const int tcp = BoundSocket(SOCK_STREAM, 0);
            const int port = tcp < 0 ? 0 : BoundPort(tcp);
            const int udp = port == 0 ? -1 : BoundSocket(SOCK_DGRAM, port);
            for (int fd : {tcp, udp}) {
                if (fd >= 0)
                    held.push_back(fd);
            }
            if (udp >= 0)
                ports[shipped] = port;
        }
        EXPECT_EQ(ports.count(shipped), 1u) << "no unused port for " << shipped;
    }
    for (int fd : held)
        ::close(fd);
    return ports;
}

int MovePorts(CPatchData* pData, const std::map<int, int>& ports) {
    int moved = 0;
    for (CBlockInstance* pBlock : pData->GetBlocks()) {
        for (int id = 0; id < pBlock->GetNumParams(); ++id) {
            const ZTR_PARAM_INFO* pInfo = pBlock->GetParamInfo(id);
            CParamValue value;
            if (pInfo == nullptr || pInfo->pchName == nullptr ||
                std::string_view(pInfo->pchName).find("Port") == std::string_view::npos ||
                pBlock->GetParam(id, &value) != S_OK || value.GetType() != ZTRP_INTEGER_CAST) {
                continue;
            }
            const auto standIn = ports.find(value.GetInt());
            if (standIn != ports.end() &&
                pBlock->SetParam(id, CParamValue(standIn->second)) == S_OK)
                ++moved;
        }
    }
    return moved;
}

bool MovePortsOfFile(const std::string& path, const std::map<int, int>& ports,
                     std::string* pError) {
    std::unique_ptr<CPatchView> pView = ztr::LoadPatchFile(path, pError);
    if (pView == nullptr)
        return false;
    if (MovePorts(pView->GetPatchData(), ports) == 0) {
        *pError = "the patch has no port parameter holding a shipped port";
        return false;
    }
    return ztr::SavePatchFile(path, *pView, pError);
}

bool WaitUntil(const std::function<bool()>& condition) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
}

}  // namespace examplestest
