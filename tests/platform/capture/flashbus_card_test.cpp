// The simulated FlashBus card the grabber blocks are tested on: no driver until one is installed,
// its video parameter record and offscreen memory reached through pointer-sized addresses, and the
// pattern of the current frame in every live slot.
#include <gtest/gtest.h>

#include <cstring>

#include "platform/capture/flashbus_driver.h"
#include "platform/capture/test_pattern.h"

namespace {

using namespace ztr::capture::flashbus;

TEST(FlashBusDriver, IsAbsentUntilInstalled) {
    Install(nullptr);
    EXPECT_EQ(Installed(), nullptr);
    auto card = std::make_shared<SimulatedCard>(SimulatedCardSetup{});
    Install(card);
    EXPECT_EQ(Installed(), card);
    Install(nullptr);
}

TEST(SimulatedCard, ShowsThePatternInItsMemoryAndRecordsItsCalls) {
    SimulatedCardSetup setup;
    setup.pixelsPerLine = 48;
    setup.lines = 8;
    setup.fieldMode = 1;
    SimulatedCard card(setup);
    ASSERT_EQ(card.Open(), 0);
    DWORD_PTR params = 0;
    ASSERT_EQ(card.GetMiscParm(kParamVideoParams, &params), 0);
    const auto* record = reinterpret_cast<const std::uint8_t*>(params);
    EXPECT_EQ(record[kPixelsPerLineOffset] | record[kPixelsPerLineOffset + 1] << 8, 48);
    EXPECT_EQ(record[kLinesOffset], 8);
    EXPECT_EQ(record[kFieldModeOffset], 1);
    ASSERT_EQ(card.SetMiscParam(kParamSlot, 1), 0);
    ASSERT_EQ(card.SetVideoConfig(4, 2, 1, 0), 0);
    ASSERT_EQ(card.SetMiscParam(kParamSlotOffset, 48 * 8), 0);
    ASSERT_EQ(card.VideoOffscreen(48, 8, 8, 1), 0);
    OffscreenMemory memory;
    ASSERT_EQ(card.GetOffscreenMemory(&memory, 65536), 0);
    ASSERT_NE(memory.frameMemory, 0U);
    ASSERT_EQ(card.VideoLive(1, 2), 0);
    card.BeforeCopy(1);
    card.BeforeCopy(1);
    const auto* frame = reinterpret_cast<const std::uint8_t*>(memory.frameMemory) + 48 * 8;
    EXPECT_EQ(
        ztr::capture::ReadPatternCounter({ztr::capture::PixelFormat::Gray8, 48, 8}, frame, 48), 2U);
    EXPECT_EQ(card.InputOfSlot(1), 1);
    EXPECT_EQ(card.Calls(),
              (std::vector<std::string>{"2", "76 41", "77 34 1", "16 4 2 1 0", "77 8 384",
                                        "73 48 8 8 1", "86 65536", "32 1 2", "27 1", "27 1"}));
}

TEST(SimulatedCard, FailsTheOrdinalsItIsToldTo) {
    SimulatedCardSetup setup;
    setup.failing = {2, 73};
    SimulatedCard card(setup);
    EXPECT_EQ(card.Open(), 1);
    EXPECT_EQ(card.VideoOffscreen(64, 48, 8, 1), -1);
    EXPECT_EQ(card.VideoLive(1, 2), 0);
}

}  // namespace
