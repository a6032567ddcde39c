// The cost of recording one value so that a crash loses at most that value: the recording file's
// data chunk, the value and the rewritten chunk count, against the chunk and the value alone in one
// write(2), as a recorder that keeps its counts only in memory would write them.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstring>
#include <string>

#include "platform/file_descriptor.h"
#include "record_file.h"

namespace {

constexpr DWORD kValueSize = 8;  // a serialised scalar

std::string BenchFile(const char* name) {
    return "/tmp/" + std::string(name) + std::to_string(::getpid());
}

void BM_RecordValueWithCount(benchmark::State& state) {
    const std::string name = BenchFile("ztr-bench-record-");
    CRecordFile file;
    if (!file.OpenReadWrite(name) || !file.Write(RecordStartChunk{})) {
        state.SkipWithError("cannot make the file");
        return;
    }
    const BYTE value[kValueSize] = {5};
    RecordDataChunk chunk;
    chunk.dwSize = kValueSize;
    DWORD count = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(file.Write(chunk) && file.WriteBytes(value, kValueSize) &&
                                 file.WriteCountAt(kRecordChunkCountOffset, ++count));
    }
    file.Close();
    ::unlink(name.c_str());
}
BENCHMARK(BM_RecordValueWithCount);

void BM_PlainWriteOfChunkAndValue(benchmark::State& state) {
    const std::string name = BenchFile("ztr-bench-plain-");
    ztr::CFileDescriptor fd(::open(name.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644));
    BYTE bytes[kRecordDataChunkSize + kValueSize] = {};
    bytes[12] = kValueSize;
    for (auto _ : state) {
        benchmark::DoNotOptimize(ztr::WriteAll(fd.Get(), bytes, sizeof bytes));
    }
    fd.Reset();
    ::unlink(name.c_str());
}
BENCHMARK(BM_PlainWriteOfChunkAndValue);

}  // namespace

BENCHMARK_MAIN();
