// The user's rearrangement of the catalog in memory: copies, moves, deletion and the reset.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "personalisation_test_support.h"
#include "zontara/core/block_type.h"
#include "zontara/core/patch_macro.h"
#include "zontara/core/personalisation_arrangement.h"

using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace perstest {
namespace {

using Arrange = CLibraryArrangement;

TEST_F(Personalisation, ACopyOfACopyPointsAtTheRealTypeAndStartsAsTheCopy) {
    CLibrary* mine = Arrange::FindOrCreateVirtualLibrary(Root(), "Mine");
    CBlockType* moved = Arrange::MoveBlockType(Lib("Imaging.Filters"), Type(kBlur), mine);
    ASSERT_TRUE(Type(kBlur)->IsHidden());
    moved->SetPersonalizedName("Soft");

    CBlockType* again = Arrange::AddVirtualBlockType(moved, Root());
    EXPECT_EQ(again->GetRealType(), Type(kBlur));
    EXPECT_FALSE(again->IsHidden());
    EXPECT_EQ(again->GetPersonalizedName(), "Soft");
    EXPECT_EQ(again->GetCLSID(), kBlur);
}

TEST_F(Personalisation, DeletingAUsersLibraryTakesEverythingInsideWithIt) {
    CLibrary* inner = Arrange::FindOrCreateVirtualLibrary(Root(), "Outer.Inner");
    CLibrary* outer = Lib("Outer");
    Arrange::AddVirtualBlockType(Type(kAdd), inner);
    Arrange::AddVirtualMacro(Macro(Lib("Effects.Video"), "Glow"), outer);

    Arrange::DeleteVirtual(outer);
    EXPECT_FALSE(HasLib("Outer"));
    EXPECT_THAT(Describe(Lib("Math")), ElementsAre("block Add"));
    EXPECT_EQ(Type(kAdd)->GetLibraries(), std::vector<CLibrary*>{Lib("Math")});

    // Real libraries and real items are no one's to delete.
    Arrange::DeleteVirtual(Lib("Math"));
    Arrange::DeleteVirtualBlockType(Lib("Math"), Type(kAdd));
    EXPECT_THAT(Describe(Lib("Math")), ElementsAre("block Add"));
}

TEST_F(Personalisation, MovingAUsersLibraryRelinksIt) {
    CLibrary* mine = Arrange::FindOrCreateVirtualLibrary(Root(), "Mine");
    CLibrary* deeper = Arrange::FindOrCreateVirtualLibrary(Root(), "Other.Deeper");
    EXPECT_EQ(Arrange::MoveTo(mine, deeper), mine);
    EXPECT_FALSE(HasLib("Mine"));
    EXPECT_EQ(mine->GetParent(), deeper);
    EXPECT_EQ(Lib("Other.Deeper.Mine"), mine);
}

TEST_F(Personalisation, ResettingTheLayoutLeavesOnlyTheInstalledItems) {
    CLibrary* mine = Arrange::FindOrCreateVirtualLibrary(Root(), "Mine");
    Arrange::MoveBlockType(Lib("Imaging.Filters"), Type(kSharpen), mine);
    Arrange::AddVirtualBlockType(Type(kAdd), Lib("Imaging"));
    Arrange::AddVirtualMacro(Macro(Root(), "Loose"), Lib("Math"));
    Lib("Effects")->SetPersonalizedName("FX");
    Macro(Root(), "Loose")->SetHidden(TRUE);

    Arrange::ResetLayout(Root());
    EXPECT_FALSE(HasLib("Mine"));
    EXPECT_THAT(Describe(Lib("Imaging")), ElementsAre("lib Filters"));
    EXPECT_THAT(Describe(Lib("Imaging.Filters")), ElementsAre("block Blur", "block Sharpen"));
    EXPECT_THAT(Describe(Lib("Math")), ElementsAre("block Add"));
    EXPECT_THAT(Describe(Root()), ::testing::Contains("lib Effects"));
    EXPECT_THAT(Describe(Root()), ::testing::Contains("macro Loose"));
    // The text stays for a later rename; it is only no longer shown.
    EXPECT_EQ(Lib("Effects")->GetPersonalizedName(), "FX");
}

TEST_F(Personalisation, PlacingByPathFindsOrMakesTheLibraries) {
    CBlockType* copy = new CVirtualBlockType(Type(kAdd));
    Arrange::PlaceVirtualBlockType(Root(), copy, "math.Extra.Add");
    EXPECT_EQ(copy->GetLibraries(), std::vector<CLibrary*>{Lib("Math.Extra")});
    EXPECT_FALSE(Lib("Math")->IsVirtual());
    EXPECT_TRUE(Lib("Math.Extra")->IsVirtual());

    CPatchMacro* macro = Arrange::MakeVirtualMacro(Macro(Root(), "Loose"));
    Arrange::PlaceVirtualMacro(Root(), macro, "Renamed");
    EXPECT_EQ(macro->GetName(), "Renamed");
    EXPECT_EQ(macro->GetLibraries(), std::vector<CLibrary*>{Root()});
    EXPECT_THAT(Describe(Lib("Math.Extra")), ElementsAre("block Add*"));
}

}  // namespace
}  // namespace perstest
