// Keys: creation, opening, names, handles, deletion and stale handles.
#include <gtest/gtest.h>

#include <string>

#include "platform/registry.h"
#include "registry_test_support.h"

namespace {

using ztr::test::KeyExists;
using ztr::test::ScratchKey;
using ztr::test::SetString;
using ztr::test::SubkeyNames;

HKEY Create(HKEY parent, const char* path, DWORD* disposition = nullptr) {
    HKEY key = nullptr;
    EXPECT_EQ(RegCreateKeyEx(parent, path, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS,
                             nullptr, &key, disposition),
              ERROR_SUCCESS)
        << path;
    return key;
}

TEST(RegistryKeys, CreateMakesIntermediateKeysAndTellsNewFromExisting) {
    ScratchKey scratch;
    DWORD disposition = 0;
    HKEY deep = Create(scratch.handle(), "A\\B\\C", &disposition);
    EXPECT_EQ(disposition, REG_CREATED_NEW_KEY);
    EXPECT_TRUE(KeyExists(scratch.handle(), "A"));
    EXPECT_TRUE(KeyExists(scratch.handle(), "A\\B"));
    RegCloseKey(deep);

    HKEY again = Create(scratch.handle(), "A\\B\\C", &disposition);
    EXPECT_EQ(disposition, REG_OPENED_EXISTING_KEY);
    RegCloseKey(again);
    // The last part is new even though its parents exist.
    RegCloseKey(Create(scratch.handle(), "A\\B\\D", &disposition));
    EXPECT_EQ(disposition, REG_CREATED_NEW_KEY);

    HKEY missing = reinterpret_cast<HKEY>(1);
    EXPECT_EQ(RegOpenKeyEx(scratch.handle(), "A\\X\\C", 0, KEY_READ, &missing),
              ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(missing, nullptr);
    EXPECT_EQ(RegOpenKeyEx(scratch.handle(), "Nothing", 0, KEY_READ, &missing),
              ERROR_FILE_NOT_FOUND);

    // An empty sub-path opens another handle to the same key.
    HKEY same = nullptr;
    ASSERT_EQ(RegOpenKeyEx(scratch.handle(), "", 0, KEY_READ, &same), ERROR_SUCCESS);
    EXPECT_EQ(SubkeyNames(same), std::vector<std::string>{"A"});
    RegCloseKey(same);
}

TEST(RegistryKeys, NamesAreCaseInsensitiveAndKeepTheirFirstCase) {
    ScratchKey scratch;
    DWORD disposition = 0;
    RegCloseKey(Create(scratch.handle(), "MixedCase\\Inner"));
    RegCloseKey(Create(scratch.handle(), "MIXEDCASE\\inner", &disposition));
    EXPECT_EQ(disposition, REG_OPENED_EXISTING_KEY);
    EXPECT_TRUE(KeyExists(scratch.handle(), "mixedcase\\INNER"));
    EXPECT_EQ(SubkeyNames(scratch.handle()), std::vector<std::string>{"MixedCase"});

    // Only ASCII letters fold: other bytes must match exactly.
    RegCloseKey(Create(scratch.handle(), "\xC3\xA9t\xC3\xA9"));
    EXPECT_FALSE(KeyExists(scratch.handle(), "\xC3\x89T\xC3\x89"));
    EXPECT_TRUE(KeyExists(scratch.handle(), "\xC3\xA9T\xC3\xA9"));
}

TEST(RegistryKeys, PathsSkipEmptyPartsAndRefuseOverlongNames) {
    ScratchKey scratch;
    RegCloseKey(Create(scratch.handle(), "One\\\\Two\\"));
    EXPECT_TRUE(KeyExists(scratch.handle(), "One\\Two"));

    std::string longest(255, 'k');
    std::string tooLong(256, 'k');
    RegCloseKey(Create(scratch.handle(), longest.c_str()));
    HKEY key = nullptr;
    EXPECT_EQ(RegCreateKeyEx(scratch.handle(), tooLong.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS,
                             nullptr, &key, nullptr),
              ERROR_INVALID_PARAMETER);
    EXPECT_EQ(RegOpenKeyEx(scratch.handle(), tooLong.c_str(), 0, KEY_READ, &key),
              ERROR_INVALID_PARAMETER);
}

TEST(RegistryKeys, PredefinedClosedAndUnknownHandles) {
    for (HKEY root : {HKEY_CLASSES_ROOT, HKEY_CURRENT_USER, HKEY_LOCAL_MACHINE})
        EXPECT_EQ(RegCloseKey(root), ERROR_SUCCESS);
    // Closing a root changes nothing: it keeps working.
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyEx(HKEY_CURRENT_USER, "Software", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                             &key, nullptr),
              ERROR_SUCCESS);
    ASSERT_EQ(RegCloseKey(key), ERROR_SUCCESS);

    // A closed handle, a never-opened one and HKEY_USERS are refused without harm.
    HKEY bogus = reinterpret_cast<HKEY>(static_cast<ULONG_PTR>(0x12345678));
    for (HKEY bad : {key, bogus, HKEY_USERS, static_cast<HKEY>(nullptr)}) {
        DWORD size = 0;
        EXPECT_EQ(RegQueryValueEx(bad, "x", nullptr, nullptr, nullptr, &size),
                  ERROR_INVALID_HANDLE);
        HKEY sub = nullptr;
        EXPECT_EQ(RegOpenKeyEx(bad, "Software", 0, KEY_READ, &sub), ERROR_INVALID_HANDLE);
    }
    EXPECT_EQ(RegCloseKey(key), ERROR_INVALID_HANDLE);
    EXPECT_EQ(RegCloseKey(bogus), ERROR_INVALID_HANDLE);
    EXPECT_EQ(RegCloseKey(nullptr), ERROR_INVALID_HANDLE);
}

TEST(RegistryKeys, DeleteKeyIsRefusedWhileSubkeysExist) {
    ScratchKey scratch;
    RegCloseKey(Create(scratch.handle(), "Parent\\Child"));
    EXPECT_EQ(RegDeleteKey(scratch.handle(), "Parent"), ERROR_ACCESS_DENIED);
    EXPECT_TRUE(KeyExists(scratch.handle(), "Parent\\Child"));
    EXPECT_EQ(RegDeleteKey(scratch.handle(), "PARENT\\child"), ERROR_SUCCESS);
    EXPECT_EQ(RegDeleteKey(scratch.handle(), "Parent"), ERROR_SUCCESS);
    EXPECT_FALSE(KeyExists(scratch.handle(), "Parent"));
    EXPECT_EQ(RegDeleteKey(scratch.handle(), "Parent"), ERROR_FILE_NOT_FOUND);

    // An empty name deletes the key of the handle itself; a hive's root is never deleted.
    HKEY self = Create(scratch.handle(), "Self");
    EXPECT_EQ(RegDeleteKey(self, ""), ERROR_SUCCESS);
    RegCloseKey(self);
    EXPECT_FALSE(KeyExists(scratch.handle(), "Self"));
    EXPECT_EQ(RegDeleteKey(HKEY_CURRENT_USER, ""), ERROR_ACCESS_DENIED);
}

TEST(RegistryKeys, DeleteTreeRemovesEverythingBelowOrOnlyTheContents) {
    ScratchKey scratch;
    HKEY a = Create(scratch.handle(), "Tree\\A");
    ASSERT_EQ(SetString(a, "v", "1"), ERROR_SUCCESS);
    RegCloseKey(a);
    RegCloseKey(Create(scratch.handle(), "Tree\\B\\C\\D"));
    RegCloseKey(Create(scratch.handle(), "Sibling"));
    EXPECT_EQ(RegDeleteTree(scratch.handle(), "tree"), ERROR_SUCCESS);
    EXPECT_EQ(SubkeyNames(scratch.handle()), std::vector<std::string>{"Sibling"});
    EXPECT_EQ(RegDeleteTree(scratch.handle(), "Tree"), ERROR_FILE_NOT_FOUND);

    // A null name empties the key (values and subkeys) and keeps it.
    HKEY keep = Create(scratch.handle(), "Keep\\Sub");
    RegCloseKey(keep);
    keep = Create(scratch.handle(), "Keep");
    ASSERT_EQ(SetString(keep, "value", "x"), ERROR_SUCCESS);
    EXPECT_EQ(RegDeleteTree(keep, nullptr), ERROR_SUCCESS);
    DWORD subKeys = 9;
    DWORD values = 9;
    EXPECT_EQ(RegQueryInfoKey(keep, nullptr, nullptr, nullptr, &subKeys, nullptr, nullptr, &values,
                              nullptr, nullptr, nullptr, nullptr),
              ERROR_SUCCESS);
    EXPECT_EQ(subKeys, 0u);
    EXPECT_EQ(values, 0u);
    RegCloseKey(keep);
}

// Deletes a tree the way the registration code and the registry cleaner do: always the first
// subkey, until none is left. Enumeration must see each deletion at once.
LONG DeleteFirstSubkeyFirst(HKEY parent, const char* name) {
    HKEY key = nullptr;
    if (LONG r = RegOpenKeyEx(parent, name, 0, KEY_ALL_ACCESS, &key))
        return r;
    for (;;) {
        char child[256];
        DWORD size = sizeof child;
        if (RegEnumKeyEx(key, 0, child, &size, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS)
            break;
        if (LONG r = DeleteFirstSubkeyFirst(key, child)) {
            RegCloseKey(key);
            return r;
        }
    }
    RegCloseKey(key);
    return RegDeleteKey(parent, name);
}

TEST(RegistryKeys, DepthFirstDeletionByFirstSubkeyEmptiesTheTree) {
    ScratchKey scratch;
    for (const char* path : {"Root\\a\\x", "Root\\a\\y\\z", "Root\\b", "Root\\c\\d\\e"})
        RegCloseKey(Create(scratch.handle(), path));
    EXPECT_EQ(DeleteFirstSubkeyFirst(scratch.handle(), "Root"), ERROR_SUCCESS);
    EXPECT_TRUE(SubkeyNames(scratch.handle()).empty());
}

TEST(RegistryKeys, AHandleToAKeyDeletedElsewhereReportsKeyDeleted) {
    ScratchKey scratch;
    HKEY held = Create(scratch.handle(), "Gone\\Held");
    ASSERT_EQ(SetString(held, "v", "x"), ERROR_SUCCESS);
    RegCloseKey(Create(held, "Child"));
    ASSERT_EQ(RegDeleteTree(scratch.handle(), "Gone"), ERROR_SUCCESS);
    // Made again under the same name: the old handle must not reach the new key.
    RegCloseKey(Create(scratch.handle(), "Gone\\Held\\Child"));

    DWORD size = 0;
    DWORD value = 1;
    char name[64];
    DWORD nameSize = sizeof name;
    HKEY sub = nullptr;
    EXPECT_EQ(RegQueryValueEx(held, "v", nullptr, nullptr, nullptr, &size), ERROR_KEY_DELETED);
    EXPECT_EQ(RegSetValueEx(held, "v", 0, REG_DWORD, reinterpret_cast<BYTE*>(&value), 4),
              ERROR_KEY_DELETED);
    EXPECT_EQ(RegDeleteValue(held, "v"), ERROR_KEY_DELETED);
    EXPECT_EQ(RegEnumKeyEx(held, 0, name, &nameSize, nullptr, nullptr, nullptr, nullptr),
              ERROR_KEY_DELETED);
    nameSize = sizeof name;
    EXPECT_EQ(RegEnumValue(held, 0, name, &nameSize, nullptr, nullptr, nullptr, nullptr),
              ERROR_KEY_DELETED);
    EXPECT_EQ(RegQueryInfoKey(held, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                              nullptr, nullptr, nullptr, nullptr),
              ERROR_KEY_DELETED);
    EXPECT_EQ(RegOpenKeyEx(held, "Child", 0, KEY_READ, &sub), ERROR_KEY_DELETED);
    EXPECT_EQ(RegCreateKeyEx(held, "New", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &sub, nullptr),
              ERROR_KEY_DELETED);
    EXPECT_EQ(RegCloseKey(held), ERROR_SUCCESS);
}

}  // namespace
