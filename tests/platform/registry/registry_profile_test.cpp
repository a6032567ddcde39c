// The application profile helpers: sections and entries below the profile key.
#include <gtest/gtest.h>

#include <vector>

#include "platform/profile.h"
#include "registry_test_support.h"

namespace {

using ztr::test::KeyExists;

class Profile : public ::testing::Test {
protected:
    void SetUp() override {
        ztr::SetRegistryKey("Lab. Kelvora - Qarn, Univ. of Velmora");
        ztr::SetProfileName("Zontara_2");
        RegDeleteTree(HKEY_CURRENT_USER, ztr::GetProfileKeyPath().c_str());
    }
    void TearDown() override { RegDeleteTree(HKEY_CURRENT_USER, ztr::GetProfileKeyPath().c_str()); }
};

TEST_F(Profile, KeyIsSoftwareCompanyProfile) {
    EXPECT_EQ(ztr::GetProfileKeyPath(),
              "Software\\Lab. Kelvora - Qarn, Univ. of Velmora\\Zontara_2");
    HKEY section = ztr::GetSectionKey("Settings");
    ASSERT_NE(section, nullptr);
    RegCloseKey(section);
    EXPECT_TRUE(KeyExists(HKEY_CURRENT_USER,
                          "Software\\Lab. Kelvora - Qarn, Univ. of Velmora\\Zontara_2\\Settings"));
}

TEST_F(Profile, MissingEntriesReadAsDefaultsWithoutCreatingSections) {
    EXPECT_EQ(static_cast<int>(ztr::GetProfileInt("Manager", "FilteredMessageLevel", -1)), -1);
    EXPECT_EQ(ztr::GetProfileInt("PatchDesigner", "GridWidth", 6), 6u);
    EXPECT_EQ(ztr::GetProfileString("Documents", "ActiveDocument", "none"), "none");
    EXPECT_EQ(ztr::GetProfileString("Documents", "ActiveDocument"), "");
    std::vector<BYTE> data{1};
    EXPECT_FALSE(ztr::GetProfileBinary("Bars", "State", data));
    EXPECT_TRUE(data.empty());
    EXPECT_FALSE(KeyExists(HKEY_CURRENT_USER, ztr::GetProfileKeyPath()));
}

TEST_F(Profile, WrittenEntriesReadBackAndOtherTypesReadAsDefaults) {
    ASSERT_TRUE(ztr::WriteProfileInt("Manager", "FilteredMessageLevel", -1));
    ASSERT_TRUE(ztr::WriteProfileInt("Manager", "PriorityClass", 2));
    ASSERT_TRUE(ztr::WriteProfileString("Documents\\Template1", "Document1", "/tmp/a.ztr"));
    const std::vector<BYTE> state{0, 1, 0, 255, 7};
    ASSERT_TRUE(
        ztr::WriteProfileBinary("Bars", "State", state.data(), static_cast<UINT>(state.size())));

    EXPECT_EQ(static_cast<int>(ztr::GetProfileInt("Manager", "FilteredMessageLevel", 0)), -1);
    EXPECT_EQ(ztr::GetProfileInt("manager", "priorityclass", 1), 2u);
    EXPECT_EQ(ztr::GetProfileString("Documents\\Template1", "Document1"), "/tmp/a.ztr");
    std::vector<BYTE> data;
    EXPECT_TRUE(ztr::GetProfileBinary("Bars", "State", data));
    EXPECT_EQ(data, state);

    HKEY manager = ztr::GetSectionKey("Manager");
    DWORD type = 0;
    DWORD value = 0;
    DWORD size = sizeof value;
    ASSERT_EQ(RegQueryValueEx(manager, "FilteredMessageLevel", nullptr, &type,
                              reinterpret_cast<BYTE*>(&value), &size),
              ERROR_SUCCESS);
    EXPECT_EQ(type, REG_DWORD);
    EXPECT_EQ(value, 0xFFFFFFFFu);
    RegCloseKey(manager);

    EXPECT_EQ(ztr::GetProfileInt("Documents\\Template1", "Document1", 9), 9u);
    EXPECT_EQ(ztr::GetProfileString("Manager", "PriorityClass", "dflt"), "dflt");
    EXPECT_FALSE(ztr::GetProfileBinary("Manager", "PriorityClass", data));
}

TEST_F(Profile, NullValueDeletesTheEntryAndNullEntryTheSection) {
    ASSERT_TRUE(ztr::WriteProfileString("Settings", "A", "1"));
    ASSERT_TRUE(ztr::WriteProfileString("Settings", "B", "2"));
    ASSERT_TRUE(ztr::WriteProfileString("Settings", "A", nullptr));
    EXPECT_EQ(ztr::GetProfileString("Settings", "A", "gone"), "gone");
    EXPECT_EQ(ztr::GetProfileString("Settings", "B"), "2");
    ASSERT_TRUE(ztr::WriteProfileString("Settings", nullptr, nullptr));
    EXPECT_FALSE(KeyExists(HKEY_CURRENT_USER, ztr::GetProfileKeyPath() + "\\Settings"));
}

}  // namespace
