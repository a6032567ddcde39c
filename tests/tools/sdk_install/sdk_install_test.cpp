// The SDK as a user installs it: `cmake --install` of the "sdk" component into a fresh prefix,
// the prefix then moved elsewhere, a library made there by the installed ztr-newlib (which points
// it at the installed SDK by itself) with a datatype of its own and a block that uses it,
// configured and built with CMake against that installation alone (warnings as errors), and
// registered by its build with the installed ztr-regsvr into this test's registry, where the
// registrations list its block and its datatype.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "component_cleaner.h"
#include "datatype_test_support.h"
#include "library_build.h"
#include "platform/com.h"
#include "platform/registry.h"
#include "tool_files.h"

namespace {

namespace fs = std::filesystem;
using tooltest::CRun;
using tooltest::RunProgram;

[[maybe_unused]] auto* const g_environment =
    ::testing::AddGlobalTestEnvironment(new dttest::RegisteredLibraries({ZTR_DATATYPE_PLUGIN}));

QString Q(const fs::path& path) {
    return QString::fromStdString(path.string());
}

std::string Braced(const CLSID& clsid) {
    char text[40] = {};
    StringFromGUID2(clsid, text, sizeof text);
    return text;
}

std::string InprocServer(const CLSID& clsid) {
    char path[1024] = {};
    LONG size = sizeof path;
    const std::string key = "CLSID\\" + Braced(clsid) + "\\InprocServer32";
    if (RegQueryValue(HKEY_CLASSES_ROOT, key.c_str(), path, &size) != ERROR_SUCCESS) {
        return {};
    }
    return path;
}

TEST(SdkInstallTest, ALibraryBuildsAndRegistersAgainstTheInstalledSdkAlone) {
    const tooltest::CTempFolder temporary("sdk-install");
    ASSERT_FALSE(temporary.path.empty());
    const fs::path staged = temporary.path / "staged";
    const fs::path prefix = temporary.path / "moved";

    const CRun installed = RunProgram(ZTR_CMAKE_COMMAND, {"--install", ZTR_BUILD_DIR, "--component",
                                                          "sdk", "--prefix", Q(staged)});
    ASSERT_EQ(installed.status, 0) << installed.output;
    // Nothing in it may lean on where it was installed.
    fs::rename(staged, prefix);
    for (const char* file :
         {"bin/ztr-newlib", "bin/ztr-regsvr", "lib/cmake/ZontaraSDK/ZontaraSDKConfig.cmake",
          "lib/cmake/ZontaraSDK/ZontaraSDKConfigVersion.cmake",
          "include/zontara-sdk/zontara/sdk/declared_block.h", "include/zontara-sdk/platform/guid.h",
          "include/zontara-sdk/zontara/datatypes/math.h",
          "include/zontara-sdk/zontara/datatypes/datatype_base.h",
          "lib/zontara/sdk/libZtrDatatypeBase.a"}) {
        EXPECT_TRUE(fs::exists(prefix / file)) << file << "\n" << installed.output;
    }

    // A datatype of the library's own, and a block whose outputs carry it and an installed one.
    const fs::path library = temporary.path / "InstalledBlocks";
    const fs::path newlib = prefix / "bin/ztr-newlib";
    const CRun tallyMade =
        RunProgram(Q(newlib), {"--datatype", "Tally", "--company", "Test Lab", Q(library)});
    ASSERT_EQ(tallyMade.status, 0) << tallyMade.output;
    const CLSID tally = tooltest::ClassIdIn(tallyMade.output);
    ASSERT_NE(tally, CLSID_NULL) << tallyMade.output;
    const CRun made =
        RunProgram(Q(newlib), {"--block", "Ticker", "--polling", "--company", "Test Lab", "--param",
                               "Integer:Step=2", "--output", "Value:Scalar", "--output",
                               "Count:Tally", Q(library)});
    ASSERT_EQ(made.status, 0) << made.output;
    const CLSID ticker = tooltest::ClassIdIn(made.output);
    ASSERT_NE(ticker, CLSID_NULL) << made.output;
    // Appended to, not put after a literal: GCC 12 at -O3 takes a literal put before a temporary
    // string for an overlapping copy (a false -Wrestrict).
    std::string sdkFolder(1, '"');
    sdkFolder += (prefix / "lib/cmake/ZontaraSDK").string();
    sdkFolder += '"';
    EXPECT_NE(tooltest::ReadText(library / "CMakeLists.txt").find(sdkFolder), std::string::npos)
        << "the installed ztr-newlib does not point the library at its own SDK";
    tooltest::FillStub(library / "Ticker.cpp", "#include \"Ticker.h\"",
                       "#include \"Ticker.h\"\n#include \"zontara/datatypes/math.h\"");
    tooltest::FillStub(library / "Ticker.cpp",
                       "// TODO: prepare the run (output formats, buffers, devices).",
                       "ZTR_SCALAR_INIT_DATA scalarFormat{};\n"
                       "    SetOutputInitData(ZTROUT_VALUE, &scalarFormat);\n"
                       "    ZTR_TALLY_INIT_DATA tallyFormat{};\n"
                       "    SetOutputInitData(ZTROUT_COUNT, &tallyFormat);");
    tooltest::FillStub(library / "Ticker.cpp", "// TODO: the block's work on each pass.",
                       "auto* scalar = static_cast<IDTScalar*>(LockOutput(ZTROUT_VALUE));\n"
                       "    if (scalar == nullptr) {\n        return E_FAIL;\n    }\n"
                       "    scalar->SetIntValue(m_Step);\n    UnlockOutput(ZTROUT_VALUE);\n"
                       "    if (static_cast<IDTTally*>(LockOutput(ZTROUT_COUNT)) == nullptr) {\n"
                       "        return E_FAIL;\n    }\n    UnlockOutput(ZTROUT_COUNT);");

    const fs::path build = library / "build";
    const CRun configured = tooltest::ConfigureLibrary(library, build);
    ASSERT_EQ(configured.status, 0) << configured.output;
    // Against the installation only: nothing of this build tree is named.
    EXPECT_EQ(tooltest::ReadText(build / "build.ninja").find(ZTR_BUILD_DIR), std::string::npos);
    EXPECT_EQ(tooltest::ReadText(build / "CMakeCache.txt").find(ZTR_BUILD_DIR), std::string::npos);

    const CRun built = tooltest::BuildLibrary(build);
    ASSERT_EQ(built.status, 0) << built.output;
    const fs::path plugin = build / "InstalledBlocks.so";
    ASSERT_TRUE(fs::exists(plugin)) << built.output;

    std::vector<ztr::regclean::CListedClass> listed;
    ASSERT_TRUE(ztr::regclean::EnumerateComponents(listed));
    std::vector<std::string> progIds;
    for (const ztr::regclean::CListedClass& entry : listed) {
        if (entry.clsid == ticker || entry.clsid == tally) {
            progIds.push_back(entry.progId);
        }
    }
    std::sort(progIds.begin(), progIds.end());
    EXPECT_EQ(progIds, (std::vector<std::string>{"Test_Lab.InstalledBlocks.Tally.1",
                                                 "Test_Lab.InstalledBlocks.Ticker.1"}));
    EXPECT_EQ(fs::path(InprocServer(ticker)), fs::canonical(plugin));
    EXPECT_EQ(fs::path(InprocServer(tally)), fs::canonical(plugin));
}

}  // namespace
