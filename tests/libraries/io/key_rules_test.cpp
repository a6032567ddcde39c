// The key rules without an X server: what each capture mode reports and swallows, the key codes of
// X key symbols, the custom list's lines and order, and its stored form.
#include <X11/keysym.h>
#include <gtest/gtest.h>

#include "custom_key_list.h"
#include "key_filter.h"
#include "vk_codes.h"

namespace {

using namespace ztr::io;

KeySettings Mode(int mode, bool bypass = false, std::vector<CustomKey> custom = {}) {
    KeySettings settings;
    settings.mode = mode;
    settings.bypass = bypass;
    settings.custom = std::move(custom);
    return settings;
}

TEST(KeyRulesTest, EachModeReportsAndSwallowsItsEvents) {
    const CustomKey a{65, 0, 1, 1, 0};
    struct Case {
        const char* what;
        KeySettings settings;
        int vk;
        int message;
        bool report;
        bool swallow;
    };
    const Case cases[] = {
        {"all: a press", Mode(kCaptureAll), 65, kWmKeyDown, true, false},
        {"all: a system key", Mode(kCaptureAll), 65, kWmSysKeyUp, true, false},
        {"KeyUp: a release", Mode(kCaptureKeyUp), 65, kWmKeyUp, true, false},
        {"KeyUp: a press", Mode(kCaptureKeyUp), 65, kWmKeyDown, false, false},
        {"KeyUp: a system release", Mode(kCaptureKeyUp), 65, kWmSysKeyUp, false, false},
        {"KeyDown: a press", Mode(kCaptureKeyDown), 65, kWmKeyDown, true, false},
        {"Nessuno with Bypass", Mode(kCaptureNone, true), 66, kWmKeyDown, false, true},
        {"Custom: listed press", Mode(kCaptureCustom, false, {a}), 65, kWmKeyDown, true, true},
        {"Custom: listed release", Mode(kCaptureCustom, false, {a}), 65, kWmKeyUp, false, true},
        {"Custom: system press", Mode(kCaptureCustom, false, {a}), 65, kWmSysKeyDown, false, true},
        {"Custom: other key, Bypass ignored", Mode(kCaptureCustom, true, {a}), 66, kWmKeyDown,
         false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const KeyVerdict verdict = Judge(c.settings, c.vk, c.message);
        EXPECT_EQ(verdict.report, c.report);
        if (verdict.report) {
            EXPECT_EQ(verdict.message, c.message);
        }
        EXPECT_EQ(verdict.swallow, c.swallow);
        EXPECT_EQ(Swallows(c.settings, c.vk), c.swallow);
    }
}

TEST(KeyRulesTest, KeySymbolsBecomeVirtualKeyCodes) {
    struct Case {
        unsigned keysym;
        int vk;
    };
    for (const Case& c : {Case{XK_a, 65}, Case{XK_Z, 90}, Case{XK_5, 53}, Case{XK_Return, 13},
                          Case{XK_Escape, 27}, Case{XK_space, 32}, Case{XK_F1, 0x70},
                          Case{XK_F12, 0x7B}, Case{XK_Left, 0x25}, Case{XK_KP_7, 0x67},
                          Case{XK_Shift_L, 0xA0}, Case{XK_Control_R, 0xA3}, Case{XK_Alt_L, 0xA4},
                          Case{XK_comma, 0xBC}, Case{XK_Delete, 0x2E}, Case{XK_dead_acute, 0}}) {
        EXPECT_EQ(VirtualKeyOfKeysym(c.keysym), c.vk) << std::hex << c.keysym;
    }
}

TEST(KeyRulesTest, TheCustomListKeepsTheLinesOrderAndDeletingTheLastSelectsTheNewLast) {
    EXPECT_EQ(CustomKeyLine(65), "65    A");
    EXPECT_EQ(CustomKeyLine(200), "200");
    std::vector<CustomKey> keys;
    EXPECT_EQ(AddCustomKey(keys, 65), 0);
    EXPECT_EQ(AddCustomKey(keys, 13), 0);
    ASSERT_EQ(keys.size(), 2u);
    EXPECT_EQ(keys[0].vk, 13);
    EXPECT_EQ(keys[1].vk, 65);
    EXPECT_EQ(keys[1].onPress, 1);
    EXPECT_EQ(keys[1].onRelease, 0);
    EXPECT_EQ(keys[1].bypass, 0);
    EXPECT_EQ(RemoveCustomKey(keys, 1), 0);
    EXPECT_EQ(RemoveCustomKey(keys, 0), -1);
    EXPECT_TRUE(keys.empty());
}

TEST(KeyRulesTest, ThreeCustomKeysAreTwentyFourBytesAndComeBack) {
    const std::vector<CustomKey> keys = {{65, 0, 1, 1, 0}, {13, 1, 0, 0, 0}, {-2, 1, 1, 1, 0}};
    const std::vector<std::uint8_t> bytes = StoreCustomKeys(keys);
    const std::vector<std::uint8_t> expected = {65, 0, 0, 0, 0,    1,    1,    0,    13, 0, 0, 0,
                                                1,  0, 0, 0, 0xFE, 0xFF, 0xFF, 0xFF, 1,  1, 1, 0};
    EXPECT_EQ(bytes, expected);
    const std::vector<CustomKey> back = LoadCustomKeys(bytes.data(), bytes.size());
    ASSERT_EQ(back.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(back[i].vk, keys[i].vk);
        EXPECT_EQ(back[i].onRelease, keys[i].onRelease);
        EXPECT_EQ(back[i].onPress, keys[i].onPress);
        EXPECT_EQ(back[i].bypass, keys[i].bypass);
    }
    EXPECT_TRUE(LoadCustomKeys(bytes.data(), 7).empty());
    EXPECT_TRUE(LoadCustomKeys(nullptr, 8).empty());
}

}  // namespace
