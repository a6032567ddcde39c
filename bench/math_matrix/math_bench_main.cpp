// The main of the math block benches: the program is the library, so it starts the SDK as a
// plug-in does when it loads, then runs the benchmarks it holds.
#include <benchmark/benchmark.h>

#include "platform/module.h"
#include "zontara/sdk/sdk_startup.h"

const char* g_szLibName = "MathBench";

int main(int argc, char** argv) {
    ZtrInitSDK(ZTR_THIS_MODULE());
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    ZtrDoneSDK();
    return 0;
}
