// The plug-in folder rules on a folder tree made by the test: plug-in files by their suffix,
// sub-folders without following links, name order on request, the depth-first walk with each
// sub-folder's place, and the search list without missing or repeated folders.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "zontara/sdk/scanned_plugin_folders.h"

namespace {

namespace fs = std::filesystem;
using ztr::sdk::PluginScanOrder;

class PluginFolderTree : public ::testing::Test {
protected:
    void SetUp() override {
        m_root = fs::temp_directory_path() /
                 ("scanned_plugins_" + std::to_string(getpid()) + "_" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(m_root);
        // b.so before a.so on purpose: creation order is often the listing order.
        for (const char* file : {"b.so", "a.so", ".so", "notes.so.txt", "readme", "sub/c.so",
                                 "sub/deeper/d.so", "other/e.so"}) {
            fs::create_directories((m_root / file).parent_path());
            std::ofstream(m_root / file) << "x";
        }
        fs::create_directories(m_root / "folder.so");
        // A link to a parent folder, and one to a folder named like a plug-in file.
        fs::create_directory_symlink(m_root, m_root / "sub" / "up");
        fs::create_directory_symlink(m_root / "other", m_root / "linked.so");
    }
    void TearDown() override { fs::remove_all(m_root); }

    std::string Root() const { return m_root.string(); }

    fs::path m_root;
};

std::vector<std::string> Sorted(std::vector<std::string> names) {
    std::sort(names.begin(), names.end());
    return names;
}

TEST_F(PluginFolderTree, AFolderListsItsPluginFilesAndSubFoldersWithoutFollowingLinks) {
    using Names = std::vector<std::string>;
    const auto byName = ztr::sdk::ListPluginFolder(Root(), ".so", PluginScanOrder::kByName);
    // A name that is only the suffix is no plug-in; a link to a folder is no sub-folder (its
    // loading then refuses it as a library).
    EXPECT_EQ(byName.files, (Names{"a.so", "b.so", "linked.so"}));
    EXPECT_EQ(byName.folders, (Names{"folder.so", "other", "sub"}));
    const auto listed = ztr::sdk::ListPluginFolder(Root(), ".so", PluginScanOrder::kAsListed);
    EXPECT_EQ(Sorted(listed.files), byName.files);
    EXPECT_EQ(Sorted(listed.folders), byName.folders);

    const auto missing =
        ztr::sdk::ListPluginFolder(Root() + "/none", ".so", PluginScanOrder::kByName);
    EXPECT_TRUE(missing.files.empty());
    EXPECT_TRUE(missing.folders.empty());
}

TEST_F(PluginFolderTree, TheWalkVisitsEachFolderBeforeItsSubFoldersWithTheirPlaces) {
    std::vector<std::pair<std::string, std::string>> visits;
    ztr::sdk::ScanPluginFolder(
        Root(), "Root", ".so", PluginScanOrder::kByName,
        [&](const std::string& path, const std::string& file, const std::string& place) {
            EXPECT_EQ(fs::path(path).filename().string(), file);
            visits.emplace_back(path.substr(Root().size() + 1), place);
        },
        [](const std::string& place, const std::string& folder) { return place + "." + folder; });
    // The link back to the root is not walked into, so the walk ends.
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"a.so", "Root"},         {"b.so", "Root"},
        {"linked.so", "Root"},    {"other/e.so", "Root.other"},
        {"sub/c.so", "Root.sub"}, {"sub/deeper/d.so", "Root.sub.deeper"},
    };
    EXPECT_EQ(visits, expected);
}

TEST_F(PluginFolderTree, TheSearchListHoldsEachExistingFolderOnce) {
    std::vector<std::string> folders;
    for (const std::string& folder :
         {Root() + "/sub/", Root() + "/none", std::string(), Root() + "/sub", Root() + "/a.so",
          Root() + "/other//", std::string("/")}) {
        ztr::sdk::AddPluginFolder(folders, folder);
    }
    EXPECT_EQ(folders, (std::vector<std::string>{Root() + "/sub", Root() + "/other", "/"}));
}

}  // namespace
