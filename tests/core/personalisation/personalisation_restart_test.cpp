// The user's arrangement survives a restart: it is written when the catalog is saved, everything
// is dropped, and a new catalog reads it back from the registry.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "personalisation_test_support.h"
#include "platform/profile.h"
#include "platform/registry.h"
#include "zontara/core/block_type.h"
#include "zontara/core/datatype_type.h"
#include "zontara/core/patch_macro.h"
#include "zontara/core/personalisation_arrangement.h"

using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace perstest {
namespace {

using Arrange = CLibraryArrangement;

TEST_F(Personalisation, ARenamedBlockTypeKeepsItsNameUntilTheLayoutIsReset) {
    Type(kBlur)->SetPersonalizedName("Soft Focus");
    Restart();
    EXPECT_THAT(Describe(Lib("Imaging.Filters")), ElementsAre("block Soft Focus", "block Sharpen"));

    Arrange::ResetLayout(Root());
    Restart();
    EXPECT_THAT(Describe(Lib("Imaging.Filters")), ElementsAre("block Blur", "block Sharpen"));
}

TEST_F(Personalisation, AMacroMovedIntoAUsersLibraryStaysThereAndHiddenAtHome) {
    CLibrary* favourites = Arrange::FindOrCreateVirtualLibrary(Root(), "Favourites");
    CPatchMacro* copy =
        Arrange::MoveMacro(Lib("Effects.Video"), Macro(Lib("Effects.Video"), "Glow"), favourites);
    EXPECT_EQ(copy->GetPersonalizedName(), "Glow");

    Restart();
    EXPECT_THAT(Describe(Lib("Effects.Video")), ElementsAre("macro Glow (hidden)"));
    EXPECT_THAT(Describe(Lib("Favourites")), ElementsAre("macro Glow*"));
    EXPECT_TRUE(Lib("Favourites")->IsVirtual());
    EXPECT_EQ(Macro(Lib("Favourites"), "Glow")->GetPath(),
              Macro(Lib("Effects.Video"), "Glow")->GetPath());
}

TEST_F(Personalisation, ACopyMovedBetweenUsersLibrariesIsFoundInTheSecond) {
    CLibrary* first = Arrange::FindOrCreateVirtualLibrary(Root(), "First");
    CLibrary* second = Arrange::FindOrCreateVirtualLibrary(Root(), "Second");
    CBlockType* copy = Arrange::AddVirtualBlockType(Type(kAdd), first);
    EXPECT_EQ(Arrange::MoveBlockType(first, copy, second), copy);

    Restart();
    EXPECT_THAT(Describe(Lib("First")), IsEmpty());
    EXPECT_THAT(Describe(Lib("Second")), ElementsAre("block Add*"));
    EXPECT_THAT(Describe(Lib("Math")), ElementsAre("block Add"));
}

TEST_F(Personalisation, AHiddenLibraryIsHiddenAgainAfterAReload) {
    Lib("Imaging.Filters")->SetHidden(TRUE);
    ASSERT_TRUE(m_tree->Reload());
    EXPECT_THAT(Describe(Lib("Imaging")), ElementsAre("lib Filters (hidden)"));
}

// A real block type and all its copies share the type's section: each copy keeps a subkey of its
// own, so a moved type stays hidden and every copy comes back with its own name.
TEST_F(Personalisation, AMovedBlockTypeStaysHiddenAndEveryCopySurvives) {
    CLibrary* mine = Arrange::FindOrCreateVirtualLibrary(Root(), "Mine");
    CLibrary* yours = Arrange::FindOrCreateVirtualLibrary(Root(), "Yours");
    CBlockType* moved = Arrange::MoveBlockType(Lib("Imaging.Filters"), Type(kBlur), mine);
    moved->SetPersonalizedName("Soft");
    Arrange::AddVirtualBlockType(moved, yours);
    Arrange::AddVirtualBlockType(Type(kBlur), yours)->SetPersonalizedName("Blur Again");

    Restart();
    EXPECT_THAT(Describe(Lib("Imaging.Filters")),
                ElementsAre("block Blur (hidden)", "block Sharpen"));
    EXPECT_THAT(Describe(Lib("Mine")), ElementsAre("block Soft*"));
    EXPECT_THAT(Describe(Lib("Yours")),
                ::testing::UnorderedElementsAre("block Soft*", "block Blur Again* (hidden)"));
    for (CBlockType* copy : Lib("Yours")->GetBlockTypes()) {
        EXPECT_EQ(copy->GetRealType(), Type(kBlur));
        EXPECT_EQ(copy->GetLibraries(), std::vector<CLibrary*>{Lib("Yours")});
    }
}

TEST_F(Personalisation, ACopiedLibrarySurvivesWithEverythingInIt) {
    CLibrary* mine = Arrange::FindOrCreateVirtualLibrary(Root(), "Mine");
    Arrange::MoveTo(Lib("Imaging"), mine);
    Lib("Imaging.Filters")->SetPersonalizedName("Old Filters");

    Restart();
    EXPECT_THAT(Describe(Root()), ::testing::Contains("lib Imaging (hidden)"));
    EXPECT_THAT(Describe(Lib("Mine")), ElementsAre("lib Imaging*"));
    EXPECT_THAT(Describe(Lib("Mine.Imaging")), ElementsAre("lib Filters*"));
    EXPECT_THAT(Describe(Lib("Mine.Imaging.Filters")),
                ElementsAre("block Blur*", "block Sharpen*"));
    EXPECT_THAT(Describe(Lib("Imaging")), ElementsAre("lib Old Filters"));
}

TEST_F(Personalisation, AUserColourSurvivesAndSoDoesItsReset) {
    CDatatypeType* scalar = m_tree->FindDatatype(kScalar);
    ASSERT_NE(scalar, nullptr);
    scalar->SetLinkColor(0x00123456);
    Restart();
    scalar = m_tree->FindDatatype(kScalar);
    EXPECT_TRUE(scalar->HasCustomColor());
    EXPECT_EQ(scalar->GetLinkColor(), 0x00123456u);

    scalar->ResetLinkColor();
    Restart();
    scalar = m_tree->FindDatatype(kScalar);
    EXPECT_FALSE(scalar->HasCustomColor());
    EXPECT_EQ(scalar->GetLinkColor(), scalar->GetDefaultLinkColor());
}

// Settings that kept one copy in the type's own section (its "IsVirtual" 1) load as that copy;
// its values are the copy's, not the real type's.
TEST_F(Personalisation, OlderSettingsWithOneCopyInTheTypesSectionLoadAsThatCopy) {
    const std::string section = CCatalogPersonalization::BlockTypeSection(kBlur);
    ztr::WriteProfileInt(section.c_str(), "IsVirtual", 1);
    ztr::WriteProfileInt(section.c_str(), "HasPersonalizedName", 1);
    ztr::WriteProfileString(section.c_str(), "PersonalizedName", "Legacy Blur");
    ztr::WriteProfileString(section.c_str(), "Path", "Legacy.Blur");
    Reopen();

    EXPECT_THAT(Describe(Lib("Legacy")), ElementsAre("block Legacy Blur*"));
    EXPECT_THAT(Describe(Lib("Imaging.Filters")), ElementsAre("block Blur", "block Sharpen"));
    Restart();
    EXPECT_THAT(Describe(Lib("Legacy")), ElementsAre("block Legacy Blur*"));
}

TEST_F(Personalisation, CopiesOfWhatIsNoLongerInstalledAreDroppedAndForgotten) {
    const CLSID gone = {0x1C0D5A10, 0x0001, 0x4F00, {0x80, 0, 0, 0, 0, 0, 0xEE, 0xEE}};
    const std::string typeSection = CCatalogPersonalization::BlockTypeSection(gone) + "\\Copy1";
    ztr::WriteProfileInt(typeSection.c_str(), "IsVirtual", 1);
    ztr::WriteProfileString(typeSection.c_str(), "Path", "Lost.Gone");
    const std::string macroSection = CCatalogPersonalization::MacroSection("Lost.Vanished");
    ztr::WriteProfileInt(macroSection.c_str(), "IsVirtual", 1);
    ztr::WriteProfileString(macroSection.c_str(), "OriginalPath", "Effects.Vanished");
    Reopen();
    EXPECT_FALSE(HasLib("Lost"));

    Restart();
    HKEY key = nullptr;
    const std::string path =
        ztr::GetProfileKeyPath() + "\\" + CCatalogPersonalization::BlockTypeSection(gone);
    EXPECT_NE(RegOpenKeyEx(HKEY_CURRENT_USER, path.c_str(), 0, KEY_READ, &key), ERROR_SUCCESS);
    const std::string macroPath = ztr::GetProfileKeyPath() + "\\" + macroSection;
    EXPECT_NE(RegOpenKeyEx(HKEY_CURRENT_USER, macroPath.c_str(), 0, KEY_READ, &key), ERROR_SUCCESS);
}

}  // namespace
}  // namespace perstest
