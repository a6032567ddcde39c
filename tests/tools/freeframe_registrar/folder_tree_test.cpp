// What the registrar's folder list holds for a folder, where opening an item leads, and which
// place holds a folder.
#include "folder_tree.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "tool_files.h"

namespace {

namespace fs = std::filesystem;
using namespace ztr::freeframe_registrar;

TEST(FolderTree, ComponentsFromTheRootThenTheVisibleSubFolders) {
    tooltest::CTempFolder temporary("ztr-folder-tree-test");
    const fs::path root = fs::canonical(temporary.path);
    for (const char* folder : {"b", "A", ".hidden", "c/deeper"}) {
        fs::create_directories(root / folder);
    }
    std::ofstream(root / "file") << "x";
    const QString path = QString::fromStdString(root.string());
    const auto items = FolderItemsFor(path + "/");
    const QStringList names = path.split('/', Qt::SkipEmptyParts);
    ASSERT_EQ(items.size(), 1 + names.size() + 3);
    EXPECT_EQ(items[0].text, "/");
    for (std::size_t i = 0; i <= static_cast<std::size_t>(names.size()); ++i) {
        EXPECT_EQ(items[i].kind, FolderKind::kPathComponent) << i;
        EXPECT_EQ(items[i].level, static_cast<int>(i));
        EXPECT_EQ(items[i].Word(), static_cast<std::uint32_t>(i) | 0x10000u);
    }
    const std::size_t first = 1 + names.size();
    QStringList below;
    for (std::size_t i = first; i < items.size(); ++i) {
        EXPECT_EQ(items[i].kind, FolderKind::kSubFolder);
        EXPECT_EQ(items[i].level, static_cast<int>(first));
        below.append(items[i].text);
    }
    EXPECT_EQ(below, (QStringList{"A", "b", "c"}));
    // A sub-folder leads below the current folder, a component to itself; the path has no
    // trailing "/" but for the root.
    EXPECT_EQ(FolderOfItem(items, first + 2), path + "/c");
    EXPECT_EQ(FolderOfItem(items, first - 2), path.left(path.lastIndexOf('/')));
    EXPECT_EQ(FolderOfItem(items, 0), "/");
    EXPECT_EQ(CurrentFolder(items), path);
    EXPECT_EQ(CurrentFolder(FolderItemsFor("/")), "/");
    EXPECT_EQ(FolderOfItem(items, items.size()), "");
}

TEST(FolderTree, ThePlaceThatHoldsAFolderMostClosely) {
    const QStringList places{"/", "/home/ann", "/home/ann/disk", "/mnt/data"};
    EXPECT_EQ(PlaceOf(places, "/home/ann/disk/plugins"), 2);
    EXPECT_EQ(PlaceOf(places, "/home/ann"), 1);
    EXPECT_EQ(PlaceOf(places, "/home/anna"), 0);  // a name's beginning is no folder
    EXPECT_EQ(PlaceOf(places, "/usr/lib"), 0);
    EXPECT_EQ(PlaceOf({"/mnt/data"}, "/usr"), -1);
    QStringList found = BrowsingPlaces();
    ASSERT_FALSE(found.isEmpty());
    EXPECT_EQ(found[0], "/");
    EXPECT_EQ(found.removeDuplicates(), 0);
}

}  // namespace
