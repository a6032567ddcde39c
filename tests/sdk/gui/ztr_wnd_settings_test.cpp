#include "zontara/sdk/gui/ztr_wnd_settings.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

namespace {

using Bytes = std::array<BYTE, kZtrWndSettingsStoredSize>;

Bytes Stored(const CZtrWndSettings& settings) {
    Bytes bytes;
    bytes.fill(0xCD);
    StoreZtrWndSettings(settings, bytes.data());
    return bytes;
}

CZtrWndSettings Distinct() {
    CZtrWndSettings s;
    s.bVisible = FALSE;
    s.bCaption = TRUE;
    s.bMinimizeWithGUI = FALSE;
    s.bLockAspectRatio = TRUE;
    s.bFullScreen = TRUE;
    s.bChangeDisplayRes = TRUE;
    s.sizeDisplayRes = {1024, 768};
    s.dZoomX = 1.5;
    s.dZoomY = -0.25;
    s.nZoomMode = 0;
    s.wndPlacement.length = 44;
    s.wndPlacement.flags = 2;
    s.wndPlacement.showCmd = SW_SHOWMAXIMIZED;
    s.wndPlacement.ptMinPosition = {-1, -1};
    s.wndPlacement.ptMaxPosition = {5, -7};
    s.wndPlacement.rcNormalPosition = {-30, 20, 290, 260};
    return s;
}

TEST(ZtrWndSettingsTest, DefaultsStoreAsTheirGoldenBytes) {
    const Bytes expected = {
        0x01, 0,    0, 0, 0x01, 0,    0, 0, 0x01, 0, 0, 0,  // visible, caption, minimise with GUI
        0,    0,    0, 0, 0,    0,    0, 0, 0,    0, 0, 0,  // aspect lock, full screen, mode change
        0x80, 0x02, 0, 0, 0xE0, 0x01, 0, 0,                 // 640 x 480
        0,    0,    0, 0, 0,    0,    0, 0,                 // zoom x 0.0
        0,    0,    0, 0, 0,    0,    0, 0,                 // zoom y 0.0
        0x03, 0,    0, 0,                                   // zoom mode x1
    };                                                      // the placement: 44 zero bytes
    EXPECT_EQ(Stored(CZtrWndSettings()), expected);
}

TEST(ZtrWndSettingsTest, EveryFieldStoresAtItsOffset) {
    const Bytes expected = {
        0, 0, 0, 0, 0x01, 0, 0, 0, 0, 0, 0, 0, 0x01, 0, 0, 0, 0x01, 0, 0, 0, 0x01, 0, 0, 0, 0x00,
        0x04, 0, 0, 0x00, 0x03, 0, 0,                    // 1024 x 768
        0, 0, 0, 0, 0, 0, 0xF8, 0x3F,                    // 1.5
        0, 0, 0, 0, 0, 0, 0xD0, 0xBF,                    // -0.25
        0, 0, 0, 0,                                      // free zoom
        0x2C, 0, 0, 0, 0x02, 0, 0, 0, 0x03, 0, 0, 0,     // length 44, flags,
                                                         // maximised
        0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,  // (-1, -1)
        0x05, 0, 0, 0, 0xF9, 0xFF, 0xFF, 0xFF,           // (5, -7)
        0xE2, 0xFF, 0xFF, 0xFF, 0x14, 0, 0, 0,           // left -30, top 20
        0x22, 0x01, 0, 0, 0x04, 0x01, 0, 0,              // right 290, bottom 260
    };
    EXPECT_EQ(Stored(Distinct()), expected);
}

TEST(ZtrWndSettingsTest, LoadGivesBackWhatWasStored) {
    const Bytes bytes = Stored(Distinct());
    CZtrWndSettings loaded;
    ASSERT_TRUE(LoadZtrWndSettings(bytes.data(), kZtrWndSettingsStoredSize, &loaded));
    EXPECT_EQ(Stored(loaded), bytes);
    EXPECT_EQ(loaded.dZoomY, -0.25);
    EXPECT_EQ(loaded.wndPlacement.rcNormalPosition.left, -30);
    EXPECT_EQ(loaded.wndPlacement.ptMaxPosition.y, -7);
}

TEST(ZtrWndSettingsTest, RecordsOfAnotherSizeAreRefusedAndChangeNothing) {
    const Bytes stored = Stored(Distinct());
    std::vector<BYTE> bytes(stored.begin(), stored.end());
    bytes.resize(2 * kZtrWndSettingsStoredSize);
    for (const DWORD size : {0u, 1u, 95u, 97u, 192u}) {
        CZtrWndSettings settings;
        EXPECT_FALSE(LoadZtrWndSettings(bytes.data(), size, &settings)) << size;
        EXPECT_EQ(Stored(settings), Stored(CZtrWndSettings())) << size;
    }
    CZtrWndSettings settings;
    EXPECT_FALSE(LoadZtrWndSettings(nullptr, kZtrWndSettingsStoredSize, &settings));
}

}  // namespace
