// A generated block library configured and built with CMake as its developer would, with this
// build's tools: its CMake, generator and compiler (through its launcher), warnings as errors, and
// the sanitizers this build runs under (the SDK's objects need their runtime from whatever links
// them).
#pragma once

#include <filesystem>

#include "tool_process.h"

namespace tooltest {

// Configures the CMake project in library into build.
CRun ConfigureLibrary(const std::filesystem::path& library, const std::filesystem::path& build);

// Builds a configured library (the build registers it).
CRun BuildLibrary(const std::filesystem::path& build);

}  // namespace tooltest
