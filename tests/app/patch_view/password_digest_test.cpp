// The protection password is kept only as a salted digest: PBKDF2 now, the older iterated hash
// still read.
#include "zontara/app/editor/password_digest.h"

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

TEST(PasswordDigest, NewDigestsArePbkdf2AndOlderDigestsStillMatch) {
    EXPECT_EQ(ztr::DigestPassword("x").rfind("pbkdf2-sha256:", 0), 0u);
    // PBKDF2-HMAC-SHA-256 of "password" with the salt "salt": the published answers for 1 and 2
    // iterations.
    EXPECT_TRUE(ztr::PasswordMatches(
        "pbkdf2-sha256:73616c74:1:120fb6cffcf8b32c43e7225256c4f837a86548c92ccc35480805987cb70be17b",
        "password"));
    EXPECT_TRUE(ztr::PasswordMatches(
        "pbkdf2-sha256:73616c74:2:ae4d0c95af6b46d32d0adff928f06dd02a303f8ef3c251dfd6e2d85a95474c43",
        "password"));
    EXPECT_FALSE(ztr::PasswordMatches(
        "pbkdf2-sha256:73616c74:2:ae4d0c95af6b46d32d0adff928f06dd02a303f8ef3c251dfd6e2d85a95474c43",
        "Password"));
    // A digest written before: the iterated salted SHA-256.
    const char* older =
        "sha256:00112233445566778899aabbccddeeff:3:"
        "c88b668ea0e9113a5af3da360609e1e1555c80933d377a8f796f2962a4d45fcb";
    EXPECT_TRUE(ztr::IsPasswordDigest(older));
    EXPECT_TRUE(ztr::PasswordMatches(older, "open sesame"));
    EXPECT_FALSE(ztr::PasswordMatches(older, "open sesamE"));
}

TEST(PasswordDigest, EmptyAndMalformedDigests) {
    EXPECT_TRUE(ztr::PasswordMatches("", ""));
    EXPECT_FALSE(ztr::PasswordMatches("", "x"));
    const char* malformed[] = {"plain text",
                               "sha256:zz:1:00",
                               "sha256:00:0:00",
                               "sha256:00:1",
                               "md5:00:1:00",
                               "sha256:00:99999999999:00",
                               "pbkdf2-sha256:00:1000001:00"};
    for (const char* text : malformed) {
        EXPECT_FALSE(ztr::IsPasswordDigest(text)) << text;
        EXPECT_FALSE(ztr::PasswordMatches(text, text)) << text;
    }
}

}  // namespace
