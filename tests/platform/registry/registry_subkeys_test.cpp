// Reading a whole level at once: the default values below every subkey, and the lists below
// every subkey, with the classes view's merge of the user's keys over the machine's.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/registry.h"
#include "platform/registry_subkeys.h"
#include "registry_test_support.h"

namespace {

using ztr::test::SetString;

const std::string kPath = "Software\\Classes\\ZtrLevelTest";

void Put(HKEY root, const std::string& below, const char* text) {
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyEx(root, (kPath + "\\" + below).c_str(), 0, nullptr, 0, KEY_ALL_ACCESS,
                             nullptr, &key, nullptr),
              ERROR_SUCCESS);
    if (text != nullptr) {
        ASSERT_EQ(SetString(key, nullptr, text), ERROR_SUCCESS);
    }
    RegCloseKey(key);
}

std::string Text(const ztr::RegistryDefaultValue& value) {
    const auto* text = reinterpret_cast<const char*>(value.data.data());
    return std::string(text, strnlen(text, value.data.size()));
}

class RegistryLevelTest : public ::testing::Test {
protected:
    void SetUp() override {
        TearDown();
        Put(HKEY_LOCAL_MACHINE, "A\\Version", "machine version");
        Put(HKEY_LOCAL_MACHINE, "A\\ProgID", "machine progid");
        Put(HKEY_LOCAL_MACHINE, "A\\List\\{11111111-0000-0000-0000-000000000000}", nullptr);
        Put(HKEY_LOCAL_MACHINE, "B\\Version", "b version");
        Put(HKEY_LOCAL_MACHINE, "Bare", nullptr);
        Put(HKEY_CURRENT_USER, "a\\VERSION", "user version");
        Put(HKEY_CURRENT_USER, "A\\NoDefault", nullptr);
        Put(HKEY_CURRENT_USER, "A\\ProgID", nullptr);
        Put(HKEY_CURRENT_USER, "B\\List\\{22222222-0000-0000-0000-000000000000}", nullptr);
        Put(HKEY_CURRENT_USER, "A\\List\\{33333333-0000-0000-0000-000000000000}", nullptr);
    }
    void TearDown() override {
        RegDeleteTree(HKEY_CURRENT_USER, kPath.c_str());
        RegDeleteTree(HKEY_LOCAL_MACHINE, kPath.c_str());
    }
};

TEST_F(RegistryLevelTest, DefaultValuesOfEveryClassKeyMergeAsSingleReadsDo) {
    std::unordered_map<std::string, ztr::RegistrySubkeyDefaults> level;
    ASSERT_EQ(ztr::RegReadSubkeyDefaults(HKEY_CLASSES_ROOT, "ZtrLevelTest", level), ERROR_SUCCESS);
    // Keys without subkeys that have default values are not listed.
    ASSERT_EQ(level.size(), 2u);
    const auto& a = level.at("a").subkeys;
    // The user's value hides the machine's; a user's key without one does not.
    EXPECT_EQ(Text(a.at("version")), "user version");
    EXPECT_EQ(Text(a.at("progid")), "machine progid");
    EXPECT_EQ(a.count("nodefault"), 0u);
    EXPECT_EQ(a.count("list"), 0u);
    EXPECT_EQ(Text(level.at("b").subkeys.at("version")), "b version");
    EXPECT_EQ(level.at("b").name, "B");

    // One hive alone.
    ASSERT_EQ(ztr::RegReadSubkeyDefaults(HKEY_LOCAL_MACHINE, kPath.c_str(), level), ERROR_SUCCESS);
    EXPECT_EQ(Text(level.at("a").subkeys.at("version")), "machine version");
    EXPECT_EQ(ztr::RegReadSubkeyDefaults(HKEY_CLASSES_ROOT, "ZtrLevelTest\\Missing", level),
              ERROR_FILE_NOT_FOUND);
}

TEST_F(RegistryLevelTest, ListsBelowEveryClassKeyJoinBothHives) {
    std::map<std::string, ztr::RegistrySubkeyList> lists;
    ASSERT_EQ(ztr::RegReadSubkeyLists(HKEY_CLASSES_ROOT, "ZtrLevelTest", "list", lists),
              ERROR_SUCCESS);
    ASSERT_EQ(lists.size(), 2u);
    EXPECT_EQ(lists.at("a").names,
              (std::vector<std::string>{"{11111111-0000-0000-0000-000000000000}",
                                        "{33333333-0000-0000-0000-000000000000}"}));
    EXPECT_EQ(lists.at("b").names,
              (std::vector<std::string>{"{22222222-0000-0000-0000-000000000000}"}));

    // Only the keys whose list has the name.
    ASSERT_EQ(ztr::RegReadSubkeyLists(HKEY_CLASSES_ROOT, "ZtrLevelTest", "List", lists,
                                      "{33333333-0000-0000-0000-000000000000}"),
              ERROR_SUCCESS);
    ASSERT_EQ(lists.size(), 1u);
    EXPECT_EQ(lists.at("a").names,
              (std::vector<std::string>{"{33333333-0000-0000-0000-000000000000}"}));
}

}  // namespace
