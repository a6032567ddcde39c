// The keyboard and mouse blocks on a virtual X server driven by xdotool: keys reported by mode,
// keys swallowed from the focused window of another client by "Bypass" and by custom keys, the
// cursor and the screen geometry, the Period and its private data, and the refusal without X11.
#include <gtest/gtest.h>

#include <cstdlib>

#include "generic_host.h"
#include "io_block.h"
#include "key_watcher.h"
#include "platform/sync.h"
#include "virtual_x_server.h"
#include "zontara/datatypes/math.h"

namespace {

using gentest::GenericHost;

const ::testing::Environment* const kEnvironment =
    ::testing::AddGlobalTestEnvironment(gentest::MakeEnvironment());

iotest::VirtualXServer& Server() {
    static iotest::VirtualXServer server;
    return server;
}

#define REQUIRE_X_SERVER()                                                        \
    do {                                                                          \
        if (!Server().Failure().empty()) {                                        \
            GTEST_SKIP() << "no X server can start here: " << Server().Failure(); \
        }                                                                         \
    } while (false)

// How long an event that should come may take, and how long one that should not is waited for.
constexpr DWORD kArrives = 5000;
constexpr DWORD kStaysAway = 400;

struct Event {
    int vk;
    int message;
};

Event LastEvent(GenericHost& host) {
    EXPECT_EQ(host.Execute(), S_OK);
    IDTMatrix* matrix = nullptr;
    IZontaraDatatype* out = host.scheduler.Output(0);
    if (out == nullptr ||
        out->QueryInterface(IID_IDTMatrix, reinterpret_cast<void**>(&matrix)) != S_OK) {
        ADD_FAILURE() << "no matrix output";
        return {};
    }
    Event event{};
    matrix->GetIntValue(0, 0, &event.vk);
    matrix->GetIntValue(1, 0, &event.message);
    matrix->Release();
    return event;
}

// A KeyBoard block in `mode` (bypass as given), initialised and watching.
void StartKeyBoard(GenericHost& host, int mode, bool bypass) {
    ASSERT_EQ(host.SetInt(0, mode), S_OK);
    ASSERT_EQ(host.SetInt(1, bypass ? 1 : 0), S_OK);
    host.Connect();
    ASSERT_EQ(host.Init(), S_OK);
    ASSERT_NE(host.scheduler.WakeEvent(), nullptr);
    ASSERT_TRUE(ztr::io::WaitForKeySettings(kArrives));
}

bool Woken(GenericHost& host, DWORD milliseconds) {
    return WaitForSingleObject(host.scheduler.WakeEvent(), milliseconds) == WAIT_OBJECT_0;
}

TEST(KeyBoardTest, KeyUpReportsTheReleaseOnly) {
    REQUIRE_X_SERVER();
    iotest::FocusWindow window;
    ASSERT_TRUE(window.Ready());
    GenericHost host(CLSID_IOKeyBoard);
    StartKeyBoard(host, 1, false);
    ASSERT_TRUE(iotest::XDoTool("keydown a"));
    EXPECT_FALSE(Woken(host, kStaysAway));
    ASSERT_TRUE(iotest::XDoTool("keyup a"));
    ASSERT_TRUE(Woken(host, kArrives));
    const Event event = LastEvent(host);
    EXPECT_EQ(event.vk, 65);
    EXPECT_EQ(event.message, 257);
    EXPECT_EQ(host.Done(), S_OK);
}

TEST(KeyBoardTest, AllReportsPressAndReleaseAndLetsTheKeysThrough) {
    REQUIRE_X_SERVER();
    iotest::FocusWindow window;
    ASSERT_TRUE(window.Ready());
    GenericHost host(CLSID_IOKeyBoard);
    StartKeyBoard(host, 0, false);
    ASSERT_TRUE(iotest::XDoTool("keydown Return"));
    ASSERT_TRUE(Woken(host, kArrives));
    EXPECT_EQ(LastEvent(host).message, 256);
    ASSERT_TRUE(iotest::XDoTool("keyup Return"));
    ASSERT_TRUE(Woken(host, kArrives));
    const Event event = LastEvent(host);
    EXPECT_EQ(event.vk, 13);
    EXPECT_EQ(event.message, 257);
    EXPECT_EQ(window.KeyEvents(kArrives, 2), 2);
    EXPECT_EQ(host.Done(), S_OK);
}

TEST(KeyBoardTest, NessunoWithBypassReportsNothingAndSwallowsEveryKey) {
    REQUIRE_X_SERVER();
    iotest::FocusWindow window;
    ASSERT_TRUE(window.Ready());
    GenericHost host(CLSID_IOKeyBoard);
    StartKeyBoard(host, 3, true);
    ASSERT_TRUE(iotest::XDoTool("key b"));
    EXPECT_FALSE(Woken(host, kStaysAway));
    EXPECT_EQ(window.KeyEvents(kStaysAway), 0);
    // Without Bypass the keys reach the window again.
    ASSERT_EQ(host.SetInt(1, 0), S_OK);
    ASSERT_TRUE(ztr::io::WaitForKeySettings(kArrives));
    ASSERT_TRUE(iotest::XDoTool("key b"));
    EXPECT_EQ(window.KeyEvents(kArrives, 2), 2);
    EXPECT_EQ(host.Done(), S_OK);
    // Done gives the keys back.
    ASSERT_EQ(host.SetInt(1, 1), S_OK);
    ASSERT_TRUE(iotest::XDoTool("key b"));
    EXPECT_EQ(window.KeyEvents(kArrives, 2), 2);
}

TEST(KeyBoardTest, ACustomKeyReportsItsPressAndIsSwallowedWhileOthersPass) {
    REQUIRE_X_SERVER();
    iotest::FocusWindow window;
    ASSERT_TRUE(window.Ready());
    GenericHost host(CLSID_IOKeyBoard);
    BYTE record[8] = {65, 0, 0, 0, 0, 1, 1, 0};
    ASSERT_EQ(host.block()->LoadPrivateData(8, record), S_OK);
    StartKeyBoard(host, 4, false);
    ASSERT_TRUE(iotest::XDoTool("keydown a"));
    ASSERT_TRUE(Woken(host, kArrives));
    const Event event = LastEvent(host);
    EXPECT_EQ(event.vk, 65);
    EXPECT_EQ(event.message, 256);
    ASSERT_TRUE(iotest::XDoTool("keyup a"));
    EXPECT_FALSE(Woken(host, kStaysAway));
    EXPECT_EQ(window.KeyEvents(kStaysAway), 0);
    ASSERT_TRUE(iotest::XDoTool("key c"));
    EXPECT_FALSE(Woken(host, kStaysAway));
    EXPECT_EQ(window.KeyEvents(kArrives, 2), 2);
    EXPECT_EQ(host.Done(), S_OK);
}

TEST(KeyBoardTest, TwoBlocksKeepTheirOwnModes) {
    REQUIRE_X_SERVER();
    iotest::FocusWindow window;
    ASSERT_TRUE(window.Ready());
    GenericHost ups(CLSID_IOKeyBoard);
    GenericHost downs(CLSID_IOKeyBoard);
    StartKeyBoard(ups, 1, false);
    StartKeyBoard(downs, 2, false);
    ASSERT_TRUE(iotest::XDoTool("keydown x"));
    ASSERT_TRUE(Woken(downs, kArrives));
    EXPECT_FALSE(Woken(ups, kStaysAway));
    ASSERT_TRUE(iotest::XDoTool("keyup x"));
    ASSERT_TRUE(Woken(ups, kArrives));
    EXPECT_FALSE(Woken(downs, kStaysAway));
    EXPECT_EQ(LastEvent(ups).message, 257);
    EXPECT_EQ(LastEvent(downs).message, 256);
    // The first block's Done leaves the second one watching.
    EXPECT_EQ(ups.Done(), S_OK);
    ASSERT_TRUE(iotest::XDoTool("key x"));
    EXPECT_TRUE(Woken(downs, kArrives));
    EXPECT_EQ(downs.Done(), S_OK);
}

TEST(MouseTest, MouseInfoGivesTheCursorAndTheScreenGeometry) {
    REQUIRE_X_SERVER();
    iotest::FocusWindow window;
    ASSERT_TRUE(window.Ready());
    ASSERT_TRUE(iotest::XDoTool("mousemove --sync 123 45"));
    GenericHost host(CLSID_IOMouseInfo);
    host.Connect();
    ASSERT_EQ(host.Init(), S_OK);
    EXPECT_EQ(host.scheduler.PollingTimes(), std::vector<DWORD>{100});
    ASSERT_EQ(host.Execute(), S_OK);
    IDTMatrix* matrix = nullptr;
    ASSERT_EQ(
        host.scheduler.Output(0)->QueryInterface(IID_IDTMatrix, reinterpret_cast<void**>(&matrix)),
        S_OK);
    const int expected[6][2] = {{123, 45}, {640, 480}, {123, 45}, {640, 480}, {0, 0}, {1, 0}};
    for (int row = 0; row < 6; ++row) {
        for (int col = 0; col < (row == 5 ? 1 : 2); ++col) {
            int value = -1;
            matrix->GetIntValue(row, col, &value);
            EXPECT_EQ(value, expected[row][col]) << row << "," << col;
        }
    }
    matrix->Release();
    // The period reaches the scheduler at once.
    ASSERT_EQ(host.SetInt(0, 50), S_OK);
    EXPECT_EQ(host.scheduler.PollingTimes().back(), 50u);
    EXPECT_EQ(host.Done(), S_OK);
}

TEST(MouseTest, MouseInputSyncOutputsThePositionOnEveryPass) {
    REQUIRE_X_SERVER();
    iotest::FocusWindow window;
    ASSERT_TRUE(window.Ready());
    GenericHost host(CLSID_IOMouseInputSync);
    ZTR_BLOCK_INFO* info = host.Info();
    ASSERT_EQ(info->iNumInputs, 1);
    EXPECT_STREQ(info->pInput[0].pchName, "Sync in");
    EXPECT_EQ(info->iNumParams, 0);
    host.Connect();
    ASSERT_EQ(host.Init(), S_OK);
    EXPECT_TRUE(host.scheduler.PollingTimes().empty());
    for (const auto& [x, y] : {std::pair{10, 20}, std::pair{300, 400}}) {
        ASSERT_TRUE(
            iotest::XDoTool("mousemove --sync " + std::to_string(x) + " " + std::to_string(y)));
        ASSERT_EQ(host.Execute(), S_OK);
        int got[2] = {-1, -1};
        for (int pin = 0; pin < 2; ++pin) {
            IDTScalar* scalar = nullptr;
            ASSERT_EQ(host.scheduler.Output(pin)->QueryInterface(IID_IDTScalar,
                                                                 reinterpret_cast<void**>(&scalar)),
                      S_OK);
            scalar->GetIntValue(&got[pin]);
            scalar->Release();
        }
        EXPECT_EQ(got[0], x);
        EXPECT_EQ(got[1], y);
    }
    EXPECT_EQ(host.Done(), S_OK);
}

TEST(MouseTest, ThePeriodIsThePrivateData) {
    for (const CLSID& clsid : {CLSID_IOMouseInput, CLSID_IOMouseInfoSync}) {
        GenericHost host(clsid);
        BYTE three[3] = {50, 0, 0};
        EXPECT_EQ(host.block()->LoadPrivateData(3, three), E_FAIL);
        EXPECT_EQ(host.GetInt(0), 100);
        BYTE four[4] = {50, 0, 0, 0};
        EXPECT_EQ(host.block()->LoadPrivateData(4, four), S_OK);
        EXPECT_EQ(host.GetInt(0), 50);
        BYTE saved[4] = {};
        EXPECT_EQ(host.block()->SavePrivateData(saved), S_OK);
        EXPECT_EQ(saved[0], 50);
    }
}

TEST(NoX11Test, InitFailsWithTheReason) {
    const std::string display = std::getenv("DISPLAY") != nullptr ? std::getenv("DISPLAY") : "";
    unsetenv("DISPLAY");
    for (const CLSID& clsid : {CLSID_IOKeyBoard, CLSID_IOMouseInfo}) {
        GenericHost host(clsid);
        host.Connect();
        EXPECT_EQ(host.Init(), E_FAIL);
        const std::vector<std::string> errors = host.manager.Texts(ZTRM_ERROR_LEVEL);
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_NE(errors[0].find("DISPLAY"), std::string::npos) << errors[0];
        host.Done();
    }
    if (!display.empty()) {
        setenv("DISPLAY", display.c_str(), 1);
    }
}

}  // namespace
