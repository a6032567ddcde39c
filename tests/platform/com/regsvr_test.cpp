// ztr-regsvr's exit status and messages for each failure.
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <climits>
#include <fstream>
#include <string>

#include "com_test_support.h"

namespace {

using comtest::RunRegsvr;
using comtest::ToolRun;

std::string Resolved(const std::string& path) {
    char resolved[PATH_MAX];
    return realpath(path.c_str(), resolved) != nullptr ? resolved : path;
}

bool Contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

TEST(Regsvr, ArgumentErrorsPrintTheUsage) {
    for (const std::vector<std::string>& arguments :
         {std::vector<std::string>{}, std::vector<std::string>{"-u"},
          std::vector<std::string>{"-x", ZTR_TEST_SERVER_PATH}}) {
        ToolRun run = RunRegsvr(arguments);
        EXPECT_EQ(run.status, 1);
        EXPECT_TRUE(Contains(run.err, "usage: ztr-regsvr [-u] [-s] LIBRARY...")) << run.err;
        EXPECT_EQ(run.out, "");
    }
}

TEST(Regsvr, EachFailureHasItsStatusAndMessage) {
    const std::string missing = comtest::ScratchPath("missing.so");
    const std::string notALibrary = comtest::ScratchPath("not-a-library.so");
    std::ofstream(notALibrary) << "plain text, no ELF header\n";
    // The loader's own explanation must reach the user.
    ASSERT_EQ(dlopen(notALibrary.c_str(), RTLD_NOW), nullptr);
    const std::string loaderText = dlerror();
    const std::string half = Resolved(ZTR_HALF_SERVER_PATH);

    struct Case {
        const char* name;
        std::vector<std::string> arguments;
        int status;
        std::string message;
    };
    const Case cases[] = {
        {"file missing",
         {missing},
         3,
         "ztr-regsvr: cannot find " + missing + ": No such file or directory\n"},
        {"not a library",
         {notALibrary},
         3,
         "ztr-regsvr: cannot load " + Resolved(notALibrary) + ": " + loaderText + "\n"},
        {"entry point missing",
         {"-u", ZTR_HALF_SERVER_PATH},
         4,
         "ztr-regsvr: " + half + " does not export DllUnregisterServer\n"},
        {"registration failed",
         {ZTR_HALF_SERVER_PATH},
         5,
         "ztr-regsvr: DllRegisterServer in " + half + " failed: 0x80040201\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ToolRun run = RunRegsvr(c.arguments);
        EXPECT_EQ(run.status, c.status);
        EXPECT_EQ(run.err, c.message);
        EXPECT_EQ(run.out, "");
    }
}

TEST(Regsvr, EveryLibraryIsTriedAndTheFirstFailureDecides) {
    const std::string missing = comtest::ScratchPath("missing.so");
    ToolRun run = RunRegsvr({missing, ZTR_HALF_SERVER_PATH, ZTR_TEST_SERVER_PATH});
    EXPECT_EQ(run.status, 3);
    EXPECT_TRUE(Contains(run.err, "cannot find " + missing)) << run.err;
    EXPECT_TRUE(Contains(run.err, "failed: 0x80040201")) << run.err;
    EXPECT_EQ(run.out, "DllRegisterServer in " + Resolved(ZTR_TEST_SERVER_PATH) + " succeeded.\n");
    run = RunRegsvr({"-u", "-s", ZTR_TEST_SERVER_PATH});
    EXPECT_EQ(run.status, 0) << run.err;
}

}  // namespace
