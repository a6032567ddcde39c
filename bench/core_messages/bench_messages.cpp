// The cost of one logged message: the engine's output (lock, tag, time prefix, CR LF, one write)
// against the least a program can do to get the same line onto disk, fprintf and fflush.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "zontara/core/log_file.h"
#include "zontara/core/message_output.h"

namespace {

constexpr const char* kLine = "Frame grabber: 3 frames dropped while the patch was busy.\n";

std::string BenchFile(const char* name) {
    return GetTemporaryFolder() + name + std::to_string(::getpid()) + ".txt";
}

void BM_MessageToLog(benchmark::State& state) {
    const std::string logName = BenchFile("ztr-bench-log-");
    {
        CMessageOutput output;
        output.SetLogFileName(logName);
        output.SetLogTimes(static_cast<BOOL>(state.range(0)));
        output.SetLogging(TRUE);
        for (auto _ : state) {
            benchmark::DoNotOptimize(output.Message(0x1234, kLine, 2));
        }
    }
    ::unlink(logName.c_str());
}
BENCHMARK(BM_MessageToLog)->ArgName("times")->Arg(0)->Arg(1);

void BM_FprintfFflush(benchmark::State& state) {
    const std::string name = BenchFile("ztr-bench-fprintf-");
    std::FILE* file = std::fopen(name.c_str(), "ab");
    for (auto _ : state) {
        std::fprintf(file, "<%s> %s", "12:34:56", "(Message) ");
        std::fprintf(file, "%s", kLine);
        std::fflush(file);
    }
    std::fclose(file);
    ::unlink(name.c_str());
}
BENCHMARK(BM_FprintfFflush);

}  // namespace

BENCHMARK_MAIN();
