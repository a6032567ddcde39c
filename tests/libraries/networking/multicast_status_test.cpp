// The multicast component's status reads, as the daemon's status window uses them: the group names
// in creation order with no index outside the groups, and the ready flags, refused for a group
// that is not there.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "multicast.h"

namespace {

using ztr::cast::CMultiCast;

class IgnoringSink : public ztr::cast::ISink {
public:
    void OnData(const BYTE*, DWORD) override {}
};

TEST(MultiCastStatus, GroupNamesInCreationOrderAndNoIndexBeyondThem) {
    CMultiCast cast;
    DWORD id = 0;
    ASSERT_EQ(cast.ConnectWriter("b"), S_OK);
    ASSERT_EQ(cast.ConnectReader("r", "a", std::make_shared<IgnoringSink>(), &id), S_OK);
    ASSERT_EQ(cast.ConnectWriter("c"), S_OK);
    ASSERT_EQ(cast.DisconnectWriter("b"), S_OK);  // gone: the others move up

    std::string name;
    ASSERT_EQ(cast.GetGroupName(0, &name), S_OK);
    EXPECT_EQ(name, "a");
    ASSERT_EQ(cast.GetGroupName(1, &name), S_OK);
    EXPECT_EQ(name, "c");
    for (int outside : {-1, 2, 1000}) {
        name = "untouched";
        EXPECT_EQ(cast.GetGroupName(outside, &name), E_FAIL) << outside;
        EXPECT_EQ(name, "untouched");
    }
}

TEST(MultiCastStatus, ReadyFlagsFollowThePublishing) {
    CMultiCast cast;
    ASSERT_EQ(cast.ConnectWriter("g"), S_OK);
    bool init = true;
    bool data = true;
    ASSERT_EQ(cast.IsInitDataReady("g", &init), S_OK);
    ASSERT_EQ(cast.IsDataReady("g", &data), S_OK);
    EXPECT_FALSE(init);
    EXPECT_FALSE(data);

    const BYTE bytes[1] = {7};
    ASSERT_EQ(cast.SetGroupInitData("g", bytes, 1), S_OK);
    ASSERT_EQ(cast.IsInitDataReady("g", &init), S_OK);
    ASSERT_EQ(cast.IsDataReady("g", &data), S_OK);
    EXPECT_TRUE(init);
    EXPECT_FALSE(data);
    ASSERT_EQ(cast.SendData("g", bytes, 1), S_OK);
    ASSERT_EQ(cast.IsDataReady("g", &data), S_OK);
    EXPECT_TRUE(data);

    // Case-sensitive names; a group that is not there is refused.
    EXPECT_EQ(cast.IsInitDataReady("G", &init), E_FAIL);
    EXPECT_EQ(cast.IsDataReady("missing", &data), E_FAIL);
}

}  // namespace
