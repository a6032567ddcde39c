// The protection password is kept only as a salted digest.
#include "zontara/app/password_digest.h"

#include <gtest/gtest.h>

namespace {

TEST(PasswordDigest, MatchesOnlyItsPasswordAndNeverHoldsIt) {
    const std::string digest = ztr::DigestPassword("open sesame");
    EXPECT_TRUE(ztr::IsPasswordDigest(digest));
    EXPECT_EQ(digest.find("open sesame"), std::string::npos);
    EXPECT_TRUE(ztr::PasswordMatches(digest, "open sesame"));
    EXPECT_FALSE(ztr::PasswordMatches(digest, "open sesame "));
    EXPECT_FALSE(ztr::PasswordMatches(digest, ""));
    // A fresh salt each time: two digests of one password differ, and both match it.
    const std::string again = ztr::DigestPassword("open sesame");
    EXPECT_NE(again, digest);
    EXPECT_TRUE(ztr::PasswordMatches(again, "open sesame"));
}

TEST(PasswordDigest, EmptyAndMalformedDigests) {
    EXPECT_TRUE(ztr::PasswordMatches("", ""));
    EXPECT_FALSE(ztr::PasswordMatches("", "x"));
    const char* malformed[] = {"plain text",  "sha256:zz:1:00", "sha256:00:0:00",
                               "sha256:00:1", "md5:00:1:00",    "sha256:00:99999999999:00"};
    for (const char* text : malformed) {
        EXPECT_FALSE(ztr::IsPasswordDigest(text)) << text;
        EXPECT_FALSE(ztr::PasswordMatches(text, text)) << text;
    }
}

}  // namespace
