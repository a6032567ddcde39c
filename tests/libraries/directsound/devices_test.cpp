// The device ids made from the layer's names, the private data record, and the device a saved
// record selects when the devices come in another order or another machine names them otherwise.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "dsound_devices.h"
#include "zontara/datatypes/le_codec.h"

namespace {

using ztr::dsound::Device;
using ztr::dsound::DeviceIdOf;

// {11111111-2222-3333-4444-555555555555}: a class id of the test's own.
constexpr CLSID kOwn = {
    0x11111111, 0x2222, 0x3333, {0x44, 0x44, 0x55, 0x55, 0x55, 0x55, 0x55, 0x55}};
constexpr CLSID kOther = {
    0x11111111, 0x2222, 0x3333, {0x44, 0x44, 0x55, 0x55, 0x55, 0x55, 0x55, 0x56}};

TEST(DirectSoundDevices, IdsAreMadeFromTheNameAndZeroForTheDefaultDevice) {
    EXPECT_TRUE(DeviceIdOf("alsa:default") == GUID{});
    EXPECT_TRUE(DeviceIdOf("jack") == GUID{});
    const GUID loopback = DeviceIdOf("loopback");
    EXPECT_FALSE(loopback == GUID{});
    EXPECT_TRUE(DeviceIdOf("loopback") == loopback);
    EXPECT_FALSE(DeviceIdOf("alsa:hw:0,0") == DeviceIdOf("alsa:hw:1,0"));
    // Name-based version 5 ids.
    EXPECT_EQ(loopback.Data3 >> 12, 5);

    const std::vector<ztr::audio::DeviceInfo> listed = {{"in", "In only", true, false},
                                                        {"out", "Out only", false, true},
                                                        {"both", "Both", true, true}};
    const auto capture = ztr::dsound::DevicesOf(listed, true);
    ASSERT_EQ(capture.size(), 2u);
    EXPECT_EQ(capture[0].description, "In only");
    EXPECT_EQ(capture[1].name, "both");
    EXPECT_TRUE(capture[1].id == DeviceIdOf("both"));
    EXPECT_EQ(ztr::dsound::DevicesOf(listed, false)[0].name, "out");
}

std::vector<BYTE> Record(const CLSID& own, const Device* device) {
    std::vector<BYTE> bytes(ztr::dsound::RecordSize(device));
    ztr::dsound::WriteRecord(bytes.data(), own, device);
    return bytes;
}

TEST(DirectSoundDevices, TheRecordIsClassIdDeviceIdAndDescription) {
    const Device device{"loopback", "Loop", DeviceIdOf("loopback")};
    const auto bytes = Record(kOwn, &device);
    ASSERT_EQ(bytes.size(), 40u);
    EXPECT_TRUE(ztr::le::LoadGuid(bytes.data()) == kOwn);
    EXPECT_TRUE(ztr::le::LoadGuid(bytes.data() + 16) == device.id);
    EXPECT_EQ(ztr::le::LoadU32(bytes.data() + 32), 4u);
    EXPECT_EQ(std::string(bytes.begin() + 36, bytes.end()), "Loop");
    EXPECT_EQ(Record(kOwn, nullptr).size(), 36u);

    ztr::dsound::SavedDevice saved;
    ASSERT_TRUE(ztr::dsound::ReadRecord(40, bytes.data(), kOwn, &saved));
    EXPECT_TRUE(saved.id == device.id);
    EXPECT_EQ(saved.description, "Loop");
    EXPECT_FALSE(ztr::dsound::ReadRecord(40, bytes.data(), kOther, &saved));
    EXPECT_FALSE(ztr::dsound::ReadRecord(35, bytes.data(), kOwn, &saved));
    // A description running past the data is left out; the id still counts.
    ASSERT_TRUE(ztr::dsound::ReadRecord(38, bytes.data(), kOwn, &saved));
    EXPECT_TRUE(saved.id == device.id);
    EXPECT_EQ(saved.description, "");
}

Device Named(const std::string& name, const std::string& description) {
    return {name, description, DeviceIdOf(name)};
}

TEST(DirectSoundDevices, ASavedDeviceIsFoundByIdThenByDescription) {
    const std::vector<Device> before = {Named("alsa:default", "Default"),
                                        Named("alsa:hw:0,0", "Card A"),
                                        Named("alsa:hw:1,0", "Card B")};
    const std::vector<Device> reordered = {before[2], before[0], before[1]};
    const std::vector<Device> otherMachine = {Named("alsa:default", "Speakers"),
                                              Named("alsa:hw:2,0", "Card A (rear)")};
    const auto saved = [](const Device& d) {
        return ztr::dsound::SavedDevice{d.id, d.description};
    };
    struct Case {
        const char* what;
        std::vector<Device> devices;
        int current;
        ztr::dsound::SavedDevice saved;
        int selected;
    };
    const Case cases[] = {
        {"the second of three, found by id after a reorder", reordered, 0, saved(before[1]), 2},
        {"the current device stays while id and description match", before, 1, saved(before[1]), 1},
        {"the default device with another description keeps the current", otherMachine, 1,
         saved(before[0]), 1},
        {"an id that is gone falls back on the description's start", otherMachine, 0,
         saved(before[1]), 1},
        {"a device that is gone leaves the selection", otherMachine, 1, saved(before[2]), 1},
        {"a zero id looks by description only", reordered, 0, {GUID{}, "Card"}, 0},
        {"no id and no description: nothing to look for", reordered, 2, {GUID{}, ""}, 2},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ztr::dsound::SelectSavedDevice(c.devices, c.current, c.saved), c.selected)
            << c.what;
    }
}

}  // namespace
