// Start-up of the main program as a script runs it: from spawning `zontara -Hidden -AutoStart`
// on a patch of 100 sample counter blocks to the line "Patch started." on its standard error
// (the catalog read, the patch loaded, locked with one scheduler thread per block, and started).
// The floor is spawning /bin/true and waiting for it. After each timed start the program is sent
// SIGTERM and waited for, untimed.
//
// The sample library is registered into a temporary registry folder (ZONTARA_REGISTRY) that the
// spawned programs inherit, and the patch is written once before anything is timed.
#include <benchmark/benchmark.h>
#include <signal.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QGuiApplication>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>

#include "platform/com.h"
#include "sample_ids.h"
#include "zontara/app/editor/patch_file.h"
#include "zontara/app/editor/patch_view.h"
#include "zontara/core/library_tree.h"
#include "zontara/core/manager.h"
#include "zontara/core/message_sink.h"

extern char** environ;

namespace {

constexpr int kBlocks = 100;

class SilentSink : public IMessageSink {
public:
    void WriteLines(std::string_view) override {}
    void SelectBlock(DWORD_PTR) override {}
    void Flash() override {}
};

std::string g_patchPath;

bool WritePatch(const std::string& path) {
    SilentSink sink;
    CManager manager;
    if (!manager.Initialize(&sink)) {
        return false;
    }
    CPatchView::SetApplicationManager(&manager);
    bool bOk = true;
    {
        CPatchView view;
        CBlockType* pType = manager.GetLibraryTree()->FindBlockType(CLSID_SampleCounter);
        bOk = pType != nullptr;
        for (int i = 0; bOk && i < kBlocks; ++i) {
            bOk = view.InsertBlock(pType, "", POINT{60 + 120 * (i % 10), 60 + 80 * (i / 10)}) !=
                  nullptr;
        }
        std::string error;
        bOk = bOk && ztr::SavePatchFile(path, view, &error);
    }
    CPatchView::SetApplicationManager(nullptr);
    manager.Uninitialize();
    return bOk;
}

// Spawns the program with its standard error on a pipe; the pid, and the pipe's read end.
pid_t Spawn(const char* path, char* const argv[], int* pErrorPipe) {
    int fds[2];
    if (pipe(fds) != 0) {
        return -1;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], STDERR_FILENO);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    posix_spawn_file_actions_addclose(&actions, fds[1]);
    pid_t pid = -1;
    if (posix_spawn(&pid, path, &actions, nullptr, argv, environ) != 0) {
        pid = -1;
    }
    posix_spawn_file_actions_destroy(&actions);
    close(fds[1]);
    *pErrorPipe = fds[0];
    return pid;
}

// Reads until the text has come; false at the end of the stream.
bool ReadUntil(int fd, std::string_view text) {
    std::string seen;
    char buffer[4096];
    for (;;) {
        const ssize_t n = read(fd, buffer, sizeof buffer);
        if (n <= 0) {
            return false;
        }
        seen.append(buffer, static_cast<std::size_t>(n));
        if (seen.find(text) != std::string::npos) {
            return true;
        }
    }
}

void BM_SpawnTrue(benchmark::State& state) {
    char name[] = "/bin/true";
    char* argv[] = {name, nullptr};
    for (auto _ : state) {
        int fd = -1;
        const pid_t pid = Spawn(name, argv, &fd);
        int status = 0;
        waitpid(pid, &status, 0);
        close(fd);
    }
}
BENCHMARK(BM_SpawnTrue)->Unit(benchmark::kMillisecond);

// From the spawn to the line on standard error; then SIGTERM, untimed, and the exit status.
void TimeStartUntil(benchmark::State& state, char* const argv[], std::string_view line) {
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        int fd = -1;
        const pid_t pid = Spawn(argv[0], argv, &fd);
        const bool bStarted = pid > 0 && ReadUntil(fd, line);
        const auto end = std::chrono::steady_clock::now();
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
        if (pid > 0) {
            kill(pid, SIGTERM);
            // Drain the log so the program never blocks on a full pipe while it ends.
            ReadUntil(fd, "\x01never\x01");
            int status = 0;
            waitpid(pid, &status, 0);
            if (!bStarted || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
                state.SkipWithError("the program did not start and end cleanly");
            }
        }
        close(fd);
    }
}

void BM_HiddenAutoStart100Blocks(benchmark::State& state) {
    std::string program = ZTR_ZONTARA_PATH;
    std::string hidden = "-Hidden";
    std::string autoStart = "-AutoStart";
    std::string autoQuit = "-AutoQuit";
    char* argv[] = {program.data(),  hidden.data(),      autoStart.data(),
                    autoQuit.data(), g_patchPath.data(), nullptr};
    TimeStartUntil(state, argv, "Patch started.");
}
BENCHMARK(BM_HiddenAutoStart100Blocks)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10);

// The anchor: an empty Qt Widgets program, hidden as the main program runs above.
void BM_EmptyWidgetsProgram(benchmark::State& state) {
    std::string program = ZTR_EMPTY_WIDGETS_PATH;
    std::string hidden = "-Hidden";
    char* argv[] = {program.data(), hidden.data(), nullptr};
    TimeStartUntil(state, argv, "Ready.");
}
BENCHMARK(BM_EmptyWidgetsProgram)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace

int main(int argc, char** argv) {
    char folder[] = "/tmp/ztr-bench-startup-XXXXXX";
    if (!mkdtemp(folder)) {
        return 1;
    }
    setenv("ZONTARA_REGISTRY", folder, 1);
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    const std::string command = std::string("'") + ZTR_REGSVR_PATH + "' -s '" +
                                ZTR_SAMPLE_LIBRARY_PATH + "' > /dev/null 2>&1";
    if (std::system(command.c_str()) != 0) {
        return 1;
    }
    int qtArgc = 1;
    char* qtArgv[] = {argv[0], nullptr};
    int nStatus = 1;
    {
        QGuiApplication app(qtArgc, qtArgv);
        if (FAILED(CoInitializeEx(nullptr, COINIT_MULTITHREADED))) {
            return 1;
        }
        g_patchPath = std::string(folder) + "/startup-100.ztr";
        if (WritePatch(g_patchPath)) {
            benchmark::Initialize(&argc, argv);
            benchmark::RunSpecifiedBenchmarks();
            benchmark::Shutdown();
            nStatus = 0;
        }
        CoUninitialize();
    }
    std::filesystem::remove_all(folder);
    return nStatus;
}
