// The device record of the MIDI device blocks: its layout, its bounds, and the port found again
// by the beginning of its name.
#include "device_choice.h"

#include <gtest/gtest.h>

#include <vector>

#include "midi_clsids.h"

namespace ztr::midi {
namespace {

TEST(DeviceRecord, LayoutWithAndWithoutTheDisableFlag) {
    for (bool flag : {false, true}) {
        const DeviceRecordLayout layout{flag};
        std::vector<BYTE> data(DeviceRecordSize(layout, "abc"));
        ASSERT_EQ(data.size(), flag ? 27u : 23u);
        WriteDeviceRecord(data.data(), layout, CLSID_MidiOutput, true, "abc");
        EXPECT_EQ(data[0], 0xC6);  // the class id, little-endian
        const std::size_t lengthAt = flag ? 20 : 16;
        EXPECT_EQ(data[lengthAt], 3);
        EXPECT_EQ(data[lengthAt + 4], 'a');
        LoadedDeviceRecord loaded;
        ASSERT_TRUE(ReadDeviceRecord(static_cast<DWORD>(data.size()), data.data(), layout,
                                     CLSID_MidiOutput, &loaded));
        EXPECT_EQ(loaded.name, "abc");
        EXPECT_EQ(loaded.disabled, flag);
    }
}

TEST(DeviceRecord, RefusesShortForeignAndOverlongRecords) {
    const DeviceRecordLayout layout{false};
    std::vector<BYTE> data(DeviceRecordSize(layout, "port"));
    WriteDeviceRecord(data.data(), layout, CLSID_MidiInput, false, "port");
    LoadedDeviceRecord loaded;
    EXPECT_FALSE(ReadDeviceRecord(19, data.data(), layout, CLSID_MidiInput, &loaded));
    EXPECT_FALSE(ReadDeviceRecord(static_cast<DWORD>(data.size()), data.data(), layout,
                                  CLSID_MidiOutput, &loaded));
    // A length beyond the record's own bytes is not followed.
    data[16] = 0xFF;
    data[17] = 0xFF;
    EXPECT_FALSE(ReadDeviceRecord(static_cast<DWORD>(data.size()), data.data(), layout,
                                  CLSID_MidiInput, &loaded));
}

TEST(DeviceRecord, FindsThePortByTheBeginningOfItsName) {
    const std::vector<std::string> names = {"null", "loopback", "alsa:Synth:Port 1",
                                            "alsa:Synth:Port 2"};
    auto nameOf = [&](int k) { return names[static_cast<std::size_t>(k)]; };
    const struct {
        int current;
        std::string stored;
        int found;
        std::vector<int> reported;
    } cases[] = {
        {1, "loop", 1, {}},            // the current one still fits
        {0, "loopback", 1, {1}},       // found at another index
        {0, "alsa:Synth", 3, {2, 3}},  // several fit: the last wins
        {2, "alsa:Synth:Port 1", 2, {}},
        {0, "gone", 0, {}},  // none fits: the selection stays
        {7, "", 7, {}},      // nothing stored
    };
    for (const auto& c : cases) {
        std::vector<int> reported;
        EXPECT_EQ(FindDeviceByPrefix(c.current, c.stored, static_cast<int>(names.size()), nameOf,
                                     [&](int k) { reported.push_back(k); }),
                  c.found)
            << c.stored;
        EXPECT_EQ(reported, c.reported) << c.stored;
    }
}

}  // namespace
}  // namespace ztr::midi
