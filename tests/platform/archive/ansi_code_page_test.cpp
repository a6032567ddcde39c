#include "platform/ansi_code_page.h"

#include <gtest/gtest.h>

TEST(AnsiCodePage, EveryByteSurvivesTheRoundTrip) {
    std::string all;
    for (int b = 0; b < 256; ++b) {
        all += static_cast<char>(b);
    }
    bool lossy = true;
    EXPECT_EQ(ztr::Utf16ToAnsi(ztr::AnsiToUtf16(all), &lossy), all);
    EXPECT_FALSE(lossy);
}

TEST(AnsiCodePage, HighControlsAreTheCodePagesOwnNotLatin1) {
    struct Case {
        unsigned char byte;
        char32_t codePoint;
    };
    const Case cases[] = {
        {0x80, U'\u20AC'}, {0x81, U'\u0081'}, {0x8C, U'\u0152'}, {0x99, U'\u2122'},
        {0x9F, U'\u0178'}, {0xA0, U'\u00A0'}, {0xBD, U'\u00BD'}, {0xFF, U'\u00FF'},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.byte));
        EXPECT_EQ(ztr::AnsiToCodePoint(c.byte), c.codePoint);
        EXPECT_EQ(ztr::CodePointToAnsi(c.codePoint), c.byte);
    }
}

TEST(AnsiCodePage, CharactersOutsideBecomeQuestionMarks) {
    bool lossy = false;
    EXPECT_EQ(ztr::Utf16ToAnsi(u"\u00FCber \u4E2D \U0001F600 \u20AC", &lossy),
              "\xFC"
              "ber ? ? \x80");
    EXPECT_TRUE(lossy);
    EXPECT_EQ(ztr::CodePointToAnsi(U'\u0100'), -1);
    EXPECT_EQ(ztr::CodePointToAnsi(U'\u0080'), -1);  // Latin-1's control, not in the code page
}
