#include "platform/guid.h"

#include <gtest/gtest.h>

namespace {

constexpr GUID kSample = {
    0x0123ABCD, 0x4567, 0x89EF, {0x01, 0x23, 0x45, 0x67, 0x89, 0xAB, 0xCD, 0xEF}};

TEST(Guid, TextFormIsUpperCaseWithBraces) {
    EXPECT_EQ(ztr::GuidToString(kSample), "{0123ABCD-4567-89EF-0123-456789ABCDEF}");
}

TEST(Guid, RoundTripsThroughTextOfEitherCase) {
    GUID parsed{};
    ASSERT_TRUE(ztr::GuidFromString("{0123abcd-4567-89ef-0123-456789abcdef}", &parsed));
    EXPECT_TRUE(IsEqualGUID(parsed, kSample));
    for (int i = 0; i < 100; ++i) {
        GUID g = ztr::NewGuid();
        ASSERT_TRUE(ztr::GuidFromString(ztr::GuidToString(g), &parsed));
        EXPECT_EQ(parsed, g);
    }
}

TEST(Guid, RejectsMalformedTextAndLeavesTheTargetAlone) {
    const char* bad[] = {"",
                         "0123ABCD-4567-89EF-0123-456789ABCDEF",
                         "{0123ABCD-4567-89EF-0123-456789ABCDEF",
                         "{0123ABCD-4567-89EF-0123-456789ABCDEG}",
                         "{0123ABCD+4567-89EF-0123-456789ABCDEF}",
                         "{0123ABCD-4567-89EF-0123-456789ABCDEF}x"};
    for (const char* text : bad) {
        GUID g = kSample;
        EXPECT_FALSE(ztr::GuidFromString(text, &g)) << text;
        EXPECT_EQ(g, kSample) << text;
    }
}

TEST(Guid, KeepsWindowsByteOrderInMemory) {
    const auto* bytes = reinterpret_cast<const unsigned char*>(&kSample);
    EXPECT_EQ(bytes[0], 0xCD);  // Data1 little-endian
    EXPECT_EQ(bytes[4], 0x67);  // Data2 little-endian
    EXPECT_EQ(bytes[8], 0x01);  // Data4 in order
}

TEST(Guid, StringFromGuid2NeedsRoomForTheTerminator) {
    char buffer[39];
    EXPECT_EQ(StringFromGUID2(kSample, buffer, 38), 0);
    EXPECT_EQ(StringFromGUID2(kSample, buffer, 39), 39);
    EXPECT_STREQ(buffer, "{0123ABCD-4567-89EF-0123-456789ABCDEF}");
}

}  // namespace
