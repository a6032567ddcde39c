#include "platform/bstr.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

TEST(Bstr, KeepsLengthPrefixAndTerminator) {
    BSTR s = SysAllocString(u"abc");
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(SysStringLen(s), 3u);
    EXPECT_EQ(SysStringByteLen(s), 6u);
    std::uint32_t prefix = 0;
    std::memcpy(&prefix, reinterpret_cast<const char*>(s) - 4, 4);
    EXPECT_EQ(prefix, 6u);
    EXPECT_EQ(std::u16string(s), u"abc");
    EXPECT_EQ(s[3], 0);
    SysFreeString(s);
}

TEST(Bstr, NullIsAnEmptyString) {
    EXPECT_EQ(SysAllocString(nullptr), nullptr);
    EXPECT_EQ(SysStringLen(nullptr), 0u);
    EXPECT_EQ(SysStringByteLen(nullptr), 0u);
    SysFreeString(nullptr);
    EXPECT_EQ(ztr::Utf8FromBstr(nullptr), "");
}

TEST(Bstr, KeepsEmbeddedZeros) {
    BSTR s = SysAllocStringLen(u"a\0b\0", 4);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(SysStringLen(s), 4u);
    EXPECT_EQ(std::u16string(s, 4), std::u16string(u"a\0b\0", 4));
    EXPECT_EQ(s[4], 0);
    EXPECT_EQ(ztr::Utf8FromBstr(s), std::string("a\0b\0", 4));
    SysFreeString(s);

    BSTR zeros = SysAllocStringLen(nullptr, 5);
    ASSERT_NE(zeros, nullptr);
    EXPECT_EQ(SysStringLen(zeros), 5u);
    for (int i = 0; i <= 5; ++i)
        EXPECT_EQ(zeros[i], 0) << i;
    SysFreeString(zeros);
}

TEST(Bstr, OddByteLengthIsKeptAndStillTerminated) {
    BSTR s = SysAllocStringByteLen("abc", 3);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(SysStringByteLen(s), 3u);
    EXPECT_EQ(SysStringLen(s), 1u);
    EXPECT_EQ(std::memcmp(s, "abc", 3), 0);
    // The byte after the data and a whole character after that are zero.
    EXPECT_EQ(reinterpret_cast<const char*>(s)[3], 0);
    EXPECT_EQ(s[2], 0);
    SysFreeString(s);
}

TEST(Bstr, ReAllocReplacesAndAcceptsItsOwnText) {
    BSTR s = SysAllocString(u"hello");
    ASSERT_TRUE(SysReAllocString(&s, u"bye"));
    EXPECT_EQ(std::u16string(s), u"bye");
    // The new text lies inside the old string, which must outlive the copy.
    ASSERT_TRUE(SysReAllocString(&s, s + 1));
    EXPECT_EQ(std::u16string(s), u"ye");
    EXPECT_EQ(SysStringLen(s), 2u);
    ASSERT_TRUE(SysReAllocString(&s, nullptr));
    EXPECT_EQ(s, nullptr);
    EXPECT_FALSE(SysReAllocString(nullptr, u"x"));
}

TEST(Bstr, ConvertsUtf8BothWays) {
    const struct {
        std::string utf8;
        std::u16string wide;
    } cases[] = {
        {"", u""},
        {"plain", u"plain"},
        {"caf\xC3\xA9", u"caf\u00E9"},
        {"\xE2\x82\xAC 5", u"\u20AC 5"},
        {"\xF0\x9D\x84\x9E", u"\xD834\xDD1E"},  // outside the BMP: a surrogate pair
        {std::string("a\0b", 3), std::u16string(u"a\0b", 3)},
    };
    for (const auto& c : cases) {
        BSTR b = ztr::BstrFromUtf8(c.utf8);
        ASSERT_NE(b, nullptr) << c.utf8;
        EXPECT_EQ(std::u16string(b, SysStringLen(b)), c.wide) << c.utf8;
        EXPECT_EQ(ztr::Utf8FromBstr(b), c.utf8);
        SysFreeString(b);
    }
}

TEST(Bstr, ReplacesIllFormedTextWithReplacementCharacter) {
    const struct {
        std::string utf8;
        std::u16string wide;
    } cases[] = {
        {"\xC3", u"\uFFFD"},  // truncated at the end
        {"\xE2\x82"
         "A",
         u"\uFFFD"
         "A"},                                              // truncated before a letter
        {"\xC0\xAF", u"\uFFFD\uFFFD"},                      // overlong
        {"\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD"},            // an encoded surrogate
        {"\xF4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD"},  // above U+10FFFF
        {"a\xFF"
         "b",
         u"a\uFFFD"
         "b"},
    };
    for (const auto& c : cases) {
        BSTR b = ztr::BstrFromUtf8(c.utf8);
        EXPECT_EQ(std::u16string(b, SysStringLen(b)), c.wide);
        SysFreeString(b);
    }

    BSTR lone = SysAllocStringLen(u"x\xD800y\xDC00", 4);
    EXPECT_EQ(ztr::Utf8FromBstr(lone), "x\xEF\xBF\xBDy\xEF\xBF\xBD");
    SysFreeString(lone);
}

}  // namespace
