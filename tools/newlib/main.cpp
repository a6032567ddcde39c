// ztr-newlib --block NAME [options] FOLDER, ztr-newlib --datatype NAME [options] FOLDER: see
// kUsage (command_line.cpp).
//
// Exit status: 0 the block or datatype was written, 1 bad arguments, 2 nothing was written (the
// reason on standard error).
#include <cstdio>
#include <string>
#include <vector>

#include "command_line.h"
#include "datatype_generator.h"
#include "datatype_list.h"
#include "platform/com.h"
#include "sdk_location.h"

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    CoInitializeEx(nullptr, COINIT_MULTITHREADED);
    const std::vector<ztr::newlib::CDatatypeChoice> datatypes = ztr::newlib::ListDatatypes();
    ztr::newlib::CNewLibCommand command;
    command.sdkFolder = ztr::newlib::SdkFolderOfThisProgram();
    const std::string error = ztr::newlib::ParseCommandLine(args, datatypes, command);
    if (command.help) {
        std::fputs(ztr::newlib::kUsage, stdout);
        CoUninitialize();
        return 0;
    }
    if (!error.empty()) {
        std::fprintf(stderr, "ztr-newlib: %s\n\n%s", error.c_str(), ztr::newlib::kUsage);
        CoUninitialize();
        return 1;
    }
    const ztr::newlib::CGenerated result =
        ztr::newlib::GenerateComponent(command.data, command.folder, command.sdkFolder);
    CoUninitialize();
    if (!result.error.empty()) {
        std::fprintf(stderr, "ztr-newlib: %s\n", result.error.c_str());
        return 2;
    }
    for (const std::string& file : result.files) {
        std::printf("wrote %s\n", file.c_str());
    }
    if (command.data.isDatatype == 1) {
        std::printf("datatype %s %s %s\n", command.data.name.c_str(), result.clsid.c_str(),
                    result.iid.c_str());
    } else {
        std::printf("block %s %s\n", command.data.name.c_str(), result.clsid.c_str());
    }
    return 0;
}
