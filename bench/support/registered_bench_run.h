// A block library's benchmarks run as its tests run: the libraries registered into a registry
// folder of this run (made afresh, removed at the end), then every benchmark the command line
// selects.
#pragma once

#include <benchmark/benchmark.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <system_error>

#include "generic_host.h"

namespace pairedbench {

inline int RunWithRegisteredLibraries(int argc, char** argv, const char* registryFolderName) {
    const std::filesystem::path registry =
        std::filesystem::temp_directory_path() / registryFolderName;
    std::filesystem::remove_all(registry);
    setenv("ZONTARA_REGISTRY", registry.c_str(), 1);
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::Environment* environment = gentest::MakeEnvironment();
    environment->SetUp();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    environment->TearDown();
    delete environment;
    std::error_code error;
    std::filesystem::remove_all(registry, error);
    return 0;
}

}  // namespace pairedbench
