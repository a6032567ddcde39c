// The FlashBus MX blocks over the simulated card: the message of every failing driver
// call, the outputs and slots of the enabled inputs, the card inputs "Source" selects, the frames
// copied out of the card's memory, the polling period and its change while running, and the
// "_Sync" variants' input.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "flashbus_ids.h"
#include "generic_host.h"
#include "platform/capture/flashbus_driver.h"
#include "platform/capture/test_pattern.h"
#include "platform/ipl.h"
#include "zontara/datatypes/imaging.h"

namespace {

using gentest::GenericHost;
namespace fb = ztr::capture::flashbus;
using ztr::capture::FrameFormat;
using ztr::capture::PixelFormat;

const ::testing::Environment* const kEnvironment =
    ::testing::AddGlobalTestEnvironment(gentest::MakeEnvironment());

// The card installed for the life of a test, removed after it.
struct Card {
    explicit Card(fb::SimulatedCardSetup setup = {})
        : card(std::make_shared<fb::SimulatedCard>(std::move(setup))) {
        fb::Install(card);
    }
    ~Card() { fb::Install(nullptr); }
    std::shared_ptr<fb::SimulatedCard> card;
};

ZTR_IMAGE_INIT_DATA OutputFormat(GenericHost& host, int ID) {
    const gentest::Bytes bytes = host.scheduler.OutputInitData(ID);
    return bytes.size() == ZTR_IMAGE_INIT_DATA_SIZE ? ZtrImageInitDataFromBytes(bytes.data())
                                                    : ZTR_IMAGE_INIT_DATA{};
}

// The output image's rows, packed.
std::vector<std::uint8_t> Picture(GenericHost& host, int ID) {
    IDTImage* image = nullptr;
    host.scheduler.Output(ID)->QueryInterface(IID_IDTImage, reinterpret_cast<void**>(&image));
    void* p = nullptr;
    image->GetIplImage(&p);
    image->Release();
    const auto* ipl = static_cast<IplImage*>(p);
    std::vector<std::uint8_t> rows;
    for (int y = 0; y < ipl->height; ++y) {
        const auto* line =
            reinterpret_cast<const std::uint8_t*>(ipl->imageData + y * ipl->widthStep);
        rows.insert(rows.end(), line, line + ipl->width * ipl->nChannels);
    }
    return rows;
}

TEST(FlashBusMX, InitNamesTheDriverCallThatFailed) {
    struct Case {
        bool driver;
        fb::SimulatedCardSetup setup;
        std::string error;
    };
    auto failing = [](std::vector<int> ordinals) {
        fb::SimulatedCardSetup setup;
        setup.failing = std::move(ordinals);
        return setup;
    };
    fb::SimulatedCardSetup otherBoard;
    otherBoard.boardType = 1;
    fb::SimulatedCardSetup smallMemory;
    smallMemory.frames = 2;
    const Case cases[] = {
        {false, {}, "FlashBus MX Initialization Failed.\n"},
        {true, failing({2}), "FlashBus MX Initialization Failed.\n"},
        {true, otherBoard, "FlashBus MX 332 card not detected.\n"},
        {true, failing({16}), "FB_SetVideoConfig FAILED!\n"},
        {true, failing({73}), "FB_VideoOffscreen FAILED!\n"},
        {true, failing({77}), "FB_SetMiscParam FAILED!\n"},
        {true, smallMemory,
         "FlashBusMx: not enough pre-allocated memory available for offscreen display, only 9216 "
         "bytes available.\nPlease increase to at least 9216 bytes.\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.error);
        std::unique_ptr<Card> card = c.driver ? std::make_unique<Card>(c.setup) : nullptr;
        GenericHost host(CLSID_FlashBusMX332_BW);
        host.Connect();
        EXPECT_EQ(host.Init(), E_FAIL);
        EXPECT_EQ(host.manager.Texts(ZTRM_ERROR_LEVEL), std::vector<std::string>{c.error});
        host.Done();
        if (card != nullptr) {
            EXPECT_FALSE(card->card->IsOpen()) << "Done closes a card Init opened";
        }
    }
}

TEST(FlashBusMX, BwBlockGrabsOnlyItsEnabledInputsFromTheirSlots) {
    Card card;  // 64 pixels by 24 lines, both fields: 64 × 48
    GenericHost host(CLSID_FlashBusMX332_BW);
    host.Connect();
    ASSERT_EQ(host.SetInt(0, 0), S_OK);
    ASSERT_EQ(host.SetInt(1, 1), S_OK);
    ASSERT_EQ(host.Init(), S_OK);
    for (int k : {0, 2}) {
        const ZTR_IMAGE_INIT_DATA off = OutputFormat(host, k);
        EXPECT_EQ(off.iWidth, 10);
        EXPECT_EQ(off.iHeight, 10);
        EXPECT_EQ(off.eColorModel, ZTR_IMAGE_GRAY);
    }
    const ZTR_IMAGE_INIT_DATA on = OutputFormat(host, 1);
    EXPECT_EQ(on.iWidth, 64);
    EXPECT_EQ(on.iHeight, 48);
    EXPECT_EQ(on.iNumberOfChannels, 1);
    EXPECT_EQ(on.bFlipped, 0);
    const auto calls = card.card->Calls();
    const std::vector<std::string> slot1{"77 34 1", "16 4 2 1 0", "77 8 3072", "73 64 48 8 1"};
    EXPECT_NE(std::search(calls.begin(), calls.end(), slot1.begin(), slot1.end()), calls.end());
    ASSERT_EQ(host.Start(), S_OK);
    ASSERT_EQ(host.Execute(), S_OK);
    const std::vector<std::uint8_t> picture = Picture(host, 1);
    const std::uint64_t n = card.card->Frame();
    EXPECT_EQ(ztr::capture::ReadPatternCounter({PixelFormat::Gray8, 64, 48}, picture.data(), 64),
              n);
    // Below the counter, input 1 shows the pattern moved by 64 in luma.
    EXPECT_EQ(picture[20 * 64 + 5],
              static_cast<std::uint8_t>(ztr::capture::PatternLuma(5, 20, n) + 64));
    EXPECT_EQ(host.scheduler.Published(0).size(), 0U);
    EXPECT_EQ(host.scheduler.Published(2).size(), 0U);
    ASSERT_EQ(host.Stop(), S_OK);
    host.Done();
    EXPECT_EQ(card.card->Calls().back(), "3");
}

TEST(FlashBusMX, SecondarySourceUsesCardInputsThreeToFive) {
    Card card;
    GenericHost host(CLSID_FlashBusMX332_BW);
    host.Connect();
    for (int k = 0; k < 3; ++k) {
        ASSERT_EQ(host.SetInt(k, 1), S_OK);
    }
    ASSERT_EQ(host.SetInt(3, 1), S_OK);
    ASSERT_EQ(host.Init(), S_OK);
    EXPECT_EQ(card.card->InputOfSlot(0), 3);
    EXPECT_EQ(card.card->InputOfSlot(1), 4);
    EXPECT_EQ(card.card->InputOfSlot(2), 5);
    host.Done();
}

TEST(FlashBusMX, PollsAtItsFpsAndTakesANewRateAtOnceWhileRunning) {
    Card card;
    GenericHost host(CLSID_FlashBusMX332_RGB);
    host.Connect();
    ASSERT_EQ(host.SetDouble(1, 30.0), S_OK);
    ASSERT_EQ(host.Init(), S_OK);
    ASSERT_EQ(host.Start(), S_OK);
    ASSERT_EQ(host.SetDouble(1, 8.0), S_OK);
    // Init asks for trunc(1000 / 30); the change while started follows at once.
    const std::vector<DWORD> periods = host.scheduler.PollingTimes();
    ASSERT_GE(periods.size(), 2U);
    EXPECT_EQ(std::vector<DWORD>(periods.end() - 2, periods.end()), (std::vector<DWORD>{33, 125}));
    ASSERT_EQ(host.Execute(), S_OK);
    const FrameFormat frame{PixelFormat::Bgr24, 64, 48};
    std::vector<std::uint8_t> expected(ztr::capture::FrameBytes(frame));
    ztr::capture::DrawTestPattern(card.card->Frame(), frame, expected.data());
    const std::vector<std::uint8_t> picture = Picture(host, 0);
    const auto differ = std::mismatch(picture.begin(), picture.end(), expected.begin());
    EXPECT_EQ(differ.first, picture.end())
        << "first difference at " << (differ.first - picture.begin()) << ", frame "
        << card.card->Frame() << ", shown "
        << ztr::capture::ReadPatternCounter(frame, picture.data(), 64 * 3);
    const ZTR_IMAGE_INIT_DATA format = OutputFormat(host, 0);
    EXPECT_EQ(format.iNumberOfChannels, 3);
    EXPECT_EQ(format.eColorModel, ZTR_IMAGE_BGR);
    EXPECT_NE(format.bPixelOrder, 0);
    EXPECT_EQ(format.bFlipped, 0);
    host.Stop();
    host.Done();
}

TEST(FlashBusMX, SyncVariantsTakeAnyDatatypeAndHaveNoFps) {
    struct Case {
        const CLSID* clsid;
        int params;
    };
    const Case cases[] = {{&CLSID_FlashBusMX332_BW_Sync, 4}, {&CLSID_FlashBusMX332_RGB_Sync, 1}};
    for (const Case& c : cases) {
        GenericHost host(*c.clsid);
        const ZTR_BLOCK_INFO* info = host.Info();
        EXPECT_EQ(info->iNumParams, c.params);
        ASSERT_EQ(info->iNumInputs, 1);
        EXPECT_STREQ(info->pInput[0].pchName, "SYNC_IN");
        EXPECT_EQ(info->pInput[0].dwFlags,
                  ZTRIF_REQUIRED_INITIALIZATION | ZTRIF_REQUIRED_EXECUTION);
        EXPECT_EQ(info->dwExecutionFlags & 3U, 0U) << "run as a passive block";
        Card card;
        host.Connect();
        ASSERT_EQ(host.Init(), S_OK);
        EXPECT_TRUE(host.scheduler.PollingTimes().empty());
        host.Done();
    }
}

}  // namespace
