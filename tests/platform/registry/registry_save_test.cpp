// RegSaveKey and RegRestoreKey: a key copied whole to a file and back.
#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "platform/registry.h"
#include "registry_test_support.h"

namespace {

using ztr::test::ScratchKey;
using ztr::test::SetDword;
using ztr::test::SetString;

// Every key below `key` with its values, as "path|name" -> "type:bytes".
void Dump(HKEY key, const std::string& path, std::map<std::string, std::string>& out) {
    out[path + "/"] = "key";
    char name[256];
    for (DWORD i = 0;; ++i) {
        DWORD size = sizeof name;
        BYTE data[512];
        DWORD dataSize = sizeof data;
        DWORD type = 0;
        if (RegEnumValue(key, i, name, &size, nullptr, &type, data, &dataSize) != ERROR_SUCCESS)
            break;
        out[path + "|" + name] =
            std::to_string(type) + ":" + std::string(reinterpret_cast<char*>(data), dataSize);
    }
    for (DWORD i = 0;; ++i) {
        DWORD size = sizeof name;
        if (RegEnumKeyEx(key, i, name, &size, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS)
            break;
        HKEY child = nullptr;
        ASSERT_EQ(RegOpenKeyEx(key, name, 0, KEY_READ, &child), ERROR_SUCCESS);
        Dump(child, path + "\\" + name, out);
        RegCloseKey(child);
    }
}

std::map<std::string, std::string> Dump(HKEY key) {
    std::map<std::string, std::string> out;
    Dump(key, "", out);
    return out;
}

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

std::string TempFile(const char* name) {
    std::string path = ::testing::TempDir() + name + std::to_string(getpid()) + ".reg";
    std::remove(path.c_str());
    return path;
}

void Fill(HKEY key) {
    HKEY section = nullptr;
    ASSERT_EQ(RegCreateKey(key, "Settings", &section), ERROR_SUCCESS);
    ASSERT_EQ(SetDword(section, "TrayIconVisible", 1), ERROR_SUCCESS);
    ASSERT_EQ(SetString(section, "Name", "Zontara"), ERROR_SUCCESS);
    RegCloseKey(section);
    ASSERT_EQ(RegCreateKey(key, "Documents\\Template1", &section), ERROR_SUCCESS);
    ASSERT_EQ(SetString(section, "Document1", "/home/user/a.ztr"), ERROR_SUCCESS);
    RegCloseKey(section);
    const BYTE binary[] = {0, 1, 2, 0, 255};
    ASSERT_EQ(RegSetValueEx(key, nullptr, 0, REG_BINARY, binary, sizeof binary), ERROR_SUCCESS);
}

TEST(RegistrySaveRestore, RestoreReplacesTheWholeKeyByTheSavedOne) {
    ScratchKey scratch;
    Fill(scratch.handle());
    const auto saved = Dump(scratch.handle());
    std::string file = TempFile("settings");
    ASSERT_EQ(RegSaveKey(scratch.handle(), file.c_str(), nullptr), ERROR_SUCCESS);
    EXPECT_EQ(RegSaveKey(scratch.handle(), file.c_str(), nullptr), ERROR_ALREADY_EXISTS);

    HKEY extra = nullptr;
    ASSERT_EQ(RegCreateKey(scratch.handle(), "Extra\\Section", &extra), ERROR_SUCCESS);
    RegCloseKey(extra);
    ASSERT_EQ(RegDeleteTree(scratch.handle(), "Documents"), ERROR_SUCCESS);
    ASSERT_EQ(SetDword(scratch.handle(), nullptr, 3), ERROR_SUCCESS);
    ASSERT_NE(Dump(scratch.handle()), saved);

    ASSERT_EQ(RegRestoreKey(scratch.handle(), file.c_str(), 0), ERROR_SUCCESS);
    EXPECT_EQ(Dump(scratch.handle()), saved);
    std::remove(file.c_str());
}

TEST(RegistrySaveRestore, AFileThatIsNoSavedKeyIsRefusedAndLeftAlone) {
    ScratchKey scratch;
    Fill(scratch.handle());
    const auto before = Dump(scratch.handle());
    for (std::string garbage :
         {std::string("not a registry file at all, just text\n"), std::string()}) {
        std::string file = TempFile("garbage");
        std::ofstream(file, std::ios::binary) << garbage;
        EXPECT_EQ(RegRestoreKey(scratch.handle(), file.c_str(), 0), ERROR_BADDB);
        EXPECT_NE(ztr::LastRegistryErrorText().find(file), std::string::npos)
            << ztr::LastRegistryErrorText();
        EXPECT_EQ(ReadFile(file), garbage);
        EXPECT_EQ(Dump(scratch.handle()), before);
        std::remove(file.c_str());
    }
    EXPECT_EQ(RegRestoreKey(scratch.handle(), TempFile("missing").c_str(), 0),
              ERROR_FILE_NOT_FOUND);
}

TEST(RegistrySaveRestore, SavingADeletedKeyFailsAndLeavesNoFile) {
    ScratchKey scratch;
    HKEY doomed = nullptr;
    ASSERT_EQ(RegCreateKey(scratch.handle(), "Doomed", &doomed), ERROR_SUCCESS);
    ASSERT_EQ(RegDeleteKey(scratch.handle(), "Doomed"), ERROR_SUCCESS);
    std::string file = TempFile("deleted");
    EXPECT_EQ(RegSaveKey(doomed, file.c_str(), nullptr), ERROR_KEY_DELETED);
    EXPECT_NE(access(file.c_str(), F_OK), 0);
    RegCloseKey(doomed);
}

}  // namespace
