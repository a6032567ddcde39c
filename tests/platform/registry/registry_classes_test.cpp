// HKEY_CLASSES_ROOT: the user's Software\Classes over the machine's.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/registry.h"
#include "registry_test_support.h"

namespace {

using ztr::test::GetString;
using ztr::test::KeyExists;
using ztr::test::SetString;
using ztr::test::SubkeyNames;
using ztr::test::ValueNames;

const std::string kUser = "Software\\Classes\\ZtrMergeTest";
const std::string kMachine = "Software\\Classes\\ZtrMergeTest";

HKEY Create(HKEY parent, const std::string& path, DWORD* disposition = nullptr) {
    HKEY key = nullptr;
    EXPECT_EQ(RegCreateKeyEx(parent, path.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key,
                             disposition),
              ERROR_SUCCESS)
        << path;
    return key;
}

HKEY Open(HKEY parent, const std::string& path) {
    HKEY key = nullptr;
    EXPECT_EQ(RegOpenKeyEx(parent, path.c_str(), 0, KEY_READ, &key), ERROR_SUCCESS) << path;
    return key;
}

class ClassesRoot : public ::testing::Test {
protected:
    void SetUp() override {
        RegDeleteTree(HKEY_CURRENT_USER, kUser.c_str());
        RegDeleteTree(HKEY_LOCAL_MACHINE, kMachine.c_str());
        HKEY machine = Create(HKEY_LOCAL_MACHINE, kMachine + "\\Shared");
        ASSERT_EQ(SetString(machine, nullptr, "machine"), ERROR_SUCCESS);
        ASSERT_EQ(SetString(machine, "OnlyMachine", "m"), ERROR_SUCCESS);
        RegCloseKey(Create(machine, "M1"));
        RegCloseKey(Create(machine, "Both"));
        RegCloseKey(machine);
        HKEY user = Create(HKEY_CURRENT_USER, kUser + "\\Shared");
        ASSERT_EQ(SetString(user, nullptr, "user"), ERROR_SUCCESS);
        RegCloseKey(Create(user, "U1"));
        RegCloseKey(Create(user, "both"));
        RegCloseKey(user);
    }
    void TearDown() override {
        RegDeleteTree(HKEY_CURRENT_USER, kUser.c_str());
        RegDeleteTree(HKEY_LOCAL_MACHINE, kMachine.c_str());
    }
};

TEST_F(ClassesRoot, ReadsPreferTheUserAndEnumerationListsEachNameOnce) {
    HKEY shared = Open(HKEY_CLASSES_ROOT, "ZtrMergeTest\\Shared");
    EXPECT_EQ(GetString(shared, nullptr), "user");
    EXPECT_EQ(GetString(shared, "OnlyMachine"), "m");
    EXPECT_EQ(SubkeyNames(shared), (std::vector<std::string>{"both", "M1", "U1"}));
    EXPECT_EQ(ValueNames(shared), (std::vector<std::string>{"", "OnlyMachine"}));
    DWORD subKeys = 0;
    DWORD values = 0;
    ASSERT_EQ(RegQueryInfoKey(shared, nullptr, nullptr, nullptr, &subKeys, nullptr, nullptr,
                              &values, nullptr, nullptr, nullptr, nullptr),
              ERROR_SUCCESS);
    EXPECT_EQ(subKeys, 3u);
    EXPECT_EQ(values, 2u);
    RegCloseKey(shared);

    // Paths from the root read the same way.
    char text[32];
    LONG size = sizeof text;
    ASSERT_EQ(RegQueryValue(HKEY_CLASSES_ROOT, "ZtrMergeTest\\Shared", text, &size), ERROR_SUCCESS);
    EXPECT_STREQ(text, "user");
    EXPECT_TRUE(KeyExists(HKEY_CLASSES_ROOT, "ZtrMergeTest\\Shared\\M1"));
    EXPECT_TRUE(KeyExists(HKEY_CLASSES_ROOT, "ztrmergetest\\shared\\u1"));
}

TEST_F(ClassesRoot, NewKeysGoMachineWideAndValuesGoWhereTheKeyIs) {
    DWORD disposition = 0;
    HKEY fresh = Create(HKEY_CLASSES_ROOT, "ZtrMergeTest\\Fresh\\Deeper", &disposition);
    EXPECT_EQ(disposition, REG_CREATED_NEW_KEY);
    ASSERT_EQ(SetString(fresh, nullptr, "new"), ERROR_SUCCESS);
    RegCloseKey(fresh);
    EXPECT_TRUE(KeyExists(HKEY_LOCAL_MACHINE, kMachine + "\\Fresh\\Deeper"));
    EXPECT_FALSE(KeyExists(HKEY_CURRENT_USER, kUser + "\\Fresh"));

    // Below a key that only the user has, a new key still goes machine-wide.
    RegCloseKey(Create(HKEY_CLASSES_ROOT, "ZtrMergeTest\\Shared\\U1\\Below"));
    EXPECT_TRUE(KeyExists(HKEY_LOCAL_MACHINE, kMachine + "\\Shared\\U1\\Below"));
    EXPECT_FALSE(KeyExists(HKEY_CURRENT_USER, kUser + "\\Shared\\U1\\Below"));

    HKEY shared = Create(HKEY_CLASSES_ROOT, "ZtrMergeTest\\Shared", &disposition);
    EXPECT_EQ(disposition, REG_OPENED_EXISTING_KEY);
    ASSERT_EQ(SetString(shared, "Written", "w"), ERROR_SUCCESS);
    RegCloseKey(shared);
    HKEY user = Open(HKEY_CURRENT_USER, kUser + "\\Shared");
    EXPECT_EQ(GetString(user, "Written"), "w");
    RegCloseKey(user);

    HKEY m1 = Open(HKEY_CLASSES_ROOT, "ZtrMergeTest\\Shared\\M1");
    ASSERT_EQ(SetString(m1, "Written", "m1"), ERROR_SUCCESS);
    RegCloseKey(m1);
    HKEY machine = Open(HKEY_LOCAL_MACHINE, kMachine + "\\Shared\\M1");
    EXPECT_EQ(GetString(machine, "Written"), "m1");
    RegCloseKey(machine);
}

TEST_F(ClassesRoot, TheRootSeesKeysAddedLaterToEitherHive) {
    EXPECT_FALSE(KeyExists(HKEY_CLASSES_ROOT, "ZtrMergeTest\\Shared\\M1\\Late"));
    RegCloseKey(Create(HKEY_CURRENT_USER, kUser + "\\Shared\\M1\\Late"));
    RegCloseKey(Create(HKEY_LOCAL_MACHINE, kMachine + "\\Shared\\U1\\Later"));
    HKEY m1 = Open(HKEY_CLASSES_ROOT, "ZtrMergeTest\\Shared\\M1");
    EXPECT_EQ(SubkeyNames(m1), std::vector<std::string>{"Late"});
    RegCloseKey(m1);
    EXPECT_TRUE(KeyExists(HKEY_CLASSES_ROOT, "ZtrMergeTest\\Shared\\U1\\Later"));
}

TEST_F(ClassesRoot, DeletingThroughTheViewRemovesTheKeyFromBothHives) {
    EXPECT_EQ(RegDeleteKey(HKEY_CLASSES_ROOT, "ZtrMergeTest\\Shared"), ERROR_ACCESS_DENIED);
    EXPECT_EQ(RegDeleteKey(HKEY_CLASSES_ROOT, "ZtrMergeTest\\Shared\\Both"), ERROR_SUCCESS);
    EXPECT_FALSE(KeyExists(HKEY_CURRENT_USER, kUser + "\\Shared\\Both"));
    EXPECT_FALSE(KeyExists(HKEY_LOCAL_MACHINE, kMachine + "\\Shared\\Both"));

    HKEY shared = Open(HKEY_CLASSES_ROOT, "ZtrMergeTest\\Shared");
    ASSERT_EQ(RegDeleteValue(shared, nullptr), ERROR_SUCCESS);
    EXPECT_EQ(RegDeleteValue(shared, nullptr), ERROR_FILE_NOT_FOUND);
    RegCloseKey(shared);

    EXPECT_EQ(RegDeleteTree(HKEY_CLASSES_ROOT, "ZtrMergeTest\\Shared"), ERROR_SUCCESS);
    EXPECT_FALSE(KeyExists(HKEY_CLASSES_ROOT, "ZtrMergeTest\\Shared"));
    EXPECT_FALSE(KeyExists(HKEY_CURRENT_USER, kUser + "\\Shared"));
    EXPECT_FALSE(KeyExists(HKEY_LOCAL_MACHINE, kMachine + "\\Shared"));
}

}  // namespace
