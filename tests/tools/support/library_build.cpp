#include "library_build.h"

namespace tooltest {

namespace {

QString Q(const std::filesystem::path& path) {
    return QString::fromStdString(path.string());
}

}  // namespace

CRun ConfigureLibrary(const std::filesystem::path& library, const std::filesystem::path& build) {
    return RunProgram(
        ZTR_CMAKE_COMMAND,
        {"-S", Q(library), "-B", Q(build), "-G", ZTR_CMAKE_GENERATOR,
         "-DCMAKE_MAKE_PROGRAM=" ZTR_CMAKE_MAKE_PROGRAM, "-DCMAKE_CXX_COMPILER=" ZTR_CXX_COMPILER,
         "-DCMAKE_CXX_COMPILER_LAUNCHER=" ZTR_CXX_COMPILER_LAUNCHER,
         "-DCMAKE_CXX_FLAGS=-Wall -Wextra -Werror " ZTR_SANITIZER_COMPILE_FLAGS,
         "-DCMAKE_EXE_LINKER_FLAGS=" ZTR_SANITIZER_LINK_FLAGS,
         "-DCMAKE_MODULE_LINKER_FLAGS=" ZTR_SANITIZER_LINK_FLAGS});
}

CRun BuildLibrary(const std::filesystem::path& build) {
    return RunProgram(ZTR_CMAKE_COMMAND, {"--build", Q(build)});
}

}  // namespace tooltest
