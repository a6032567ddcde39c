// Macros: patch files of the two macro folders, placed in the tree by their dotted titles.
#include <algorithm>

#include "catalog_test_support.h"
#include "zontara/core/block_type.h"
#include "zontara/core/message_levels.h"
#include "zontara/core/patch_macro.h"

namespace cattest {
namespace {

class MacroTest : public CatalogTest {
protected:
    void SetUp() override {
        CatalogTest::SetUp();
        for (const char* name :
             {"Effects.Video.Blur.ztr", "Root.ztr", "Same.Name.ztr", "Effects..ztr",
              "Math.Helper.ztr", "notes.txt", "Effects.ztr.bak"}) {
            global.AddFile(name);
        }
        global.AddFolder("Folder.ztr");
        global.AddFolder("Sub");
        global.AddFile("Sub/Deep.ztr");
        user.AddFile("Same.Name.ztr");
        user.AddFile("Other.ZTR");
        host.globalFolder = global.path();
        host.userFolder = user.path() + "/";
    }

    TempFolder global{"global-macros"};
    TempFolder user{"user-macros"};
};

std::vector<std::string> MacroNames(const CLibrary* pLibrary) {
    std::vector<std::string> names;
    for (const CPatchMacro* pMacro : pLibrary->GetMacros())
        names.push_back(pMacro->GetName());
    return names;
}

TEST_F(MacroTest, TitlesPlaceMacrosInTheTree) {
    CLibraryTree& catalog = Fill();
    EXPECT_EQ(catalog.GetAllMacros().size(), 7u);
    EXPECT_EQ(host.Lines().back(),
              (Line{"\tFound 3 block(s), 7 datatype(s), 7 macro(s).\n", MESSAGE_LEVEL_SYSTEM}));

    CLibrary* pEffects = catalog.FindSubLibrary("Effects");
    ASSERT_NE(pEffects, nullptr);
    CPatchMacro* pBlur = catalog.FindMacroByPath("effects.video.BLUR");
    ASSERT_NE(pBlur, nullptr);
    EXPECT_EQ(pBlur->GetName(), "Blur");
    EXPECT_EQ(pBlur->GetTreePath(), "Effects.Video.Blur");
    EXPECT_EQ(pBlur->GetPath(), global.path() + "/Effects.Video.Blur.ztr");
    EXPECT_EQ(pBlur->GetFileTitle(), "Effects.Video.Blur");
    EXPECT_EQ(pBlur->GetLibraries().front(), pEffects->FindSubLibrary("Video"));

    // A title ending in a dot: a macro without a name in the library before the dot.
    EXPECT_EQ(MacroNames(pEffects), std::vector<std::string>{""});
    EXPECT_EQ(pEffects->GetMacros().front()->GetFileTitle(), "Effects.");

    // Without a dot: in the root; the extension matches in any case.
    EXPECT_EQ(catalog.FindMacro("root")->GetTreePath(), "Root");
    EXPECT_EQ(catalog.FindMacro("Other")->GetPath(), user.path() + "/Other.ZTR");

    // Blocks and macros share one library of a path.
    CLibrary* pMath = catalog.FindSubLibrary("Math");
    EXPECT_EQ(MacroNames(pMath), std::vector<std::string>{"Helper"});
    EXPECT_EQ(pMath->GetBlockTypes().size(), 1u);

    // Folders, other extensions and subfolders give nothing.
    EXPECT_EQ(catalog.FindMacro("Folder"), nullptr);
    EXPECT_EQ(catalog.FindMacroByPath("Sub.Deep"), nullptr);
    EXPECT_EQ(catalog.FindMacro("Deep"), nullptr);
}

TEST_F(MacroTest, TheSameTitleInBothFoldersGivesTwoMacrosGlobalFirst) {
    CLibraryTree& catalog = Fill();
    CLibrary* pSame = catalog.FindSubLibrary("same");
    ASSERT_NE(pSame, nullptr);
    ASSERT_EQ(MacroNames(pSame), (std::vector<std::string>{"Name", "Name"}));
    EXPECT_EQ(pSame->FindMacro("NAME")->GetPath(), global.path() + "/Same.Name.ztr");
    EXPECT_EQ(catalog.FindMacroByPath("Same.Name")->GetPath(), global.path() + "/Same.Name.ztr");
    EXPECT_EQ(pSame->GetMacros()[1]->GetPath(), user.path() + "/Same.Name.ztr");
}

TEST_F(MacroTest, AFolderNameFindsTheSameFilesWithOrWithoutItsClosingSlash) {
    CLibraryTree without(nullptr);
    CLibraryTree with(nullptr);
    without.EnumerateMacros(global.path());
    with.EnumerateMacros(global.path() + "/");
    ASSERT_EQ(without.GetAllMacros().size(), 5u);
    ASSERT_EQ(with.GetAllMacros().size(), 5u);
    for (std::size_t i = 0; i < 5; ++i) {
        EXPECT_EQ(without.GetAllMacros()[i]->GetPath(), with.GetAllMacros()[i]->GetPath());
        EXPECT_EQ(without.GetAllMacros()[i]->GetTreePath(), with.GetAllMacros()[i]->GetTreePath());
    }
}

TEST_F(MacroTest, MissingAndEmptyFoldersAddNothingAndReportNothing) {
    host.globalFolder = global.path() + "/does-not-exist";
    host.userFolder = "";
    CLibraryTree& catalog = Fill();
    EXPECT_TRUE(catalog.GetAllMacros().empty());
    const std::vector<Line> lines = host.Lines();
    const auto warning =
        std::find(lines.begin(), lines.end(),
                  Line{"\t\tNo valid registered Zontara macros.\n", MESSAGE_LEVEL_WARNING});
    ASSERT_NE(warning, lines.end());
    // Nothing between the two folder lines but their "Done.".
    EXPECT_EQ(*(warning - 4), (Line{"\t\tEnumerating global macros... ", MESSAGE_LEVEL_SYSTEM}));
}

}  // namespace
}  // namespace cattest
