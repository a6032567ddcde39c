// The SDK description a new library is pointed at by default: the installation's own, below its
// library folder (here the multi-architecture one), when ztr-newlib runs installed; else the build
// tree's beside bin/.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

#include "sdk_location.h"

namespace {

namespace fs = std::filesystem;

struct CLayout {
    const char* name;
    const char* describedAt;  // where ZontaraSDKConfig.cmake lies, below the root ("" for nowhere)
    const char* expected;     // the answer for <root>/bin, below the root
};

TEST(SdkLocationTest, InstalledDescriptionFirstThenTheBuildTrees) {
    const CLayout layouts[] = {
        {"installed", "lib/x86_64-linux-gnu/cmake/ZontaraSDK",
         "lib/x86_64-linux-gnu/cmake/ZontaraSDK"},
        {"build tree", "lib/cmake/ZontaraSDK", "lib/cmake/ZontaraSDK"},
        // A folder where the installed one would be, without a description in it, is no SDK.
        {"empty installed folder", "", "lib/cmake/ZontaraSDK"},
    };
    for (const CLayout& layout : layouts) {
        SCOPED_TRACE(layout.name);
        char pattern[] = "/tmp/sdk-location-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        const fs::path root = pattern;
        fs::create_directories(root / "bin");
        fs::create_directories(root / "lib/x86_64-linux-gnu/cmake/ZontaraSDK");
        if (*layout.describedAt != '\0') {
            fs::create_directories(root / layout.describedAt);
            std::ofstream(root / layout.describedAt / "ZontaraSDKConfig.cmake") << "\n";
        }
        EXPECT_EQ(ztr::newlib::SdkFolderFor((root / "bin").string()),
                  (root / layout.expected).string());
        std::error_code ignored;
        fs::remove_all(root, ignored);
    }
    EXPECT_EQ(ztr::newlib::SdkFolderFor(""), "");
}

}  // namespace
