#include "picture_scripts.h"

#include <gtest/gtest.h>

#include <cstdio>

namespace picturetest {

std::string RunPython(const std::string& script, const std::string& argument) {
    const std::string command = std::string(ZTR_SYSTEM_PYTHON) + " " + ZTR_PICTURE_SCRIPTS + "/" +
                                script + " '" + argument + "' 2>&1";
    std::string output;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        char buffer[256];
        while (fgets(buffer, sizeof buffer, pipe) != nullptr)
            output += buffer;
        EXPECT_EQ(pclose(pipe), 0) << command << "\n" << output;
    }
    return output;
}

}  // namespace picturetest
