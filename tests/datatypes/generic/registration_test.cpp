// What registering the library writes: one class key per datatype with its link colour, the
// string's typed interface, and the common tasks.
#include <gtest/gtest.h>

#include <string>

#include "generic_test_support.h"
#include "platform/registry.h"
#include "zontara/contract_ids.h"

namespace {

using namespace generictest;

bool ReadValue(const std::string& path, const char* name, DWORD* type, std::string* data) {
    HKEY key = nullptr;
    if (RegOpenKeyEx(HKEY_CLASSES_ROOT, path.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS)
        return false;
    char buffer[1024] = {};
    DWORD size = sizeof buffer;
    const LONG result =
        RegQueryValueEx(key, name, nullptr, type, reinterpret_cast<BYTE*>(buffer), &size);
    RegCloseKey(key);
    if (result != ERROR_SUCCESS)
        return false;
    data->assign(buffer, size);
    return true;
}

std::string Text(const std::string& path, const char* name = nullptr) {
    DWORD type = 0;
    std::string data;
    if (!ReadValue(path, name, &type, &data))
        return "<missing>";
    if (type != REG_SZ || data.empty() || data.back() != '\0')
        return "<not a string>";
    data.pop_back();
    return data;
}

DWORD Dword(const std::string& path, const char* name = nullptr) {
    DWORD type = 0;
    std::string data;
    if (!ReadValue(path, name, &type, &data) || type != REG_DWORD || data.size() != 4)
        return 0xDEADBEEF;
    return static_cast<DWORD>(static_cast<BYTE>(data[0]) | static_cast<BYTE>(data[1]) << 8 |
                              static_cast<BYTE>(data[2]) << 16 | static_cast<BYTE>(data[3]) << 24);
}

bool KeyExists(const std::string& path) {
    HKEY key = nullptr;
    if (RegOpenKeyEx(HKEY_CLASSES_ROOT, path.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS)
        return false;
    RegCloseKey(key);
    return true;
}

DWORD ValueCount(const std::string& path) {
    DWORD count = 0;
    for (;; ++count) {
        HKEY key = nullptr;
        if (RegOpenKeyEx(HKEY_CLASSES_ROOT, path.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS)
            return 0;
        char name[256];
        DWORD nameSize = sizeof name;
        const LONG result =
            RegEnumValue(key, count, name, &nameSize, nullptr, nullptr, nullptr, nullptr);
        RegCloseKey(key);
        if (result != ERROR_SUCCESS)
            return count;
    }
}

std::string ClassKey(REFCLSID clsid) {
    return "CLSID\\" + ztr::GuidToString(clsid);
}

TEST(Registration, EachDatatypeHasItsClassKeyAndLinkColour) {
    struct Component {
        CLSID clsid;
        const char* name;
        const char* version;
        DWORD linkColour;
        const IID* typedInterface;
    };
    const Component components[] = {
        {CLSID_DTBang, "Bang", "2.2", 0x323232, nullptr},
        {CLSID_DTList, "List", "1.0", 0x963296, nullptr},
        {CLSID_DTString, "StringDatatype", "2.2", 0x0AE1E1, &IID_IDTString},
    };
    for (const Component& c : components) {
        SCOPED_TRACE(c.name);
        const std::string key = ClassKey(c.clsid);
        const std::string progId = std::string("KELVORA.GenericDatatype.") + c.name + ".1";
        EXPECT_EQ(Text(key), std::string("ZontaraDatatype ") + c.name);
        EXPECT_EQ(Text(key + "\\ProgID"), progId);
        EXPECT_EQ(Text(progId + "\\CLSID"), ztr::GuidToString(c.clsid));
        EXPECT_EQ(Text(key + "\\Version"), c.version);
        EXPECT_EQ(Text(key + "\\ZtrLibraries"), "Generic");
        EXPECT_EQ(Text(key + "\\InprocServer32", "ThreadingModel"), "Free");
        EXPECT_EQ(Dword(key + "\\linkColorRef"), c.linkColour);
        EXPECT_TRUE(KeyExists(key + "\\Implemented Categories\\" +
                              ztr::GuidToString(CATID_ZontaraDatatypes)));
        EXPECT_EQ(Text(key + "\\Interface", ztr::GuidToString(IID_IZontaraDatatype).c_str()),
                  "IZontaraDatatype");
        // The default value, IZontaraDatatype and, for the string only, its typed interface.
        if (c.typedInterface != nullptr) {
            EXPECT_EQ(Text(key + "\\Interface", ztr::GuidToString(*c.typedInterface).c_str()),
                      "IDTString");
        }
        EXPECT_EQ(ValueCount(key + "\\Interface"), c.typedInterface != nullptr ? 3u : 2u);
        // The library has no type library.
        EXPECT_FALSE(KeyExists(key + "\\TypeLib"));
    }
}

TEST(Registration, CommonTasks) {
    const std::string any = "CLSID\\{9445EC02-A4F8-41FD-AEAB-BF541C6C5CD2}\\CommonTasks";
    EXPECT_EQ(Dword(any, "Count"), 1u);
    EXPECT_EQ(Text(any + "\\Task0", "ShortName"), "FPS");
    EXPECT_EQ(Text(any + "\\Task0", "LongName"), "Generic.FramesPerSecond");
    EXPECT_EQ(Text(any + "\\Task0", "Macro"), "Generic.FramesPerSecond");

    const std::string string = ClassKey(CLSID_DTString) + "\\CommonTasks";
    EXPECT_EQ(Dword(string, "Count"), 2u);
    EXPECT_EQ(Text(string + "\\Task0", "ShortName"), "LogToFile");
    EXPECT_EQ(Text(string + "\\Task0", "LongName"), "Logs the string to file.");
    EXPECT_EQ(Text(string + "\\Task0", "BlockCLSID"), "{AA395FD5-F83C-4EAE-9309-ADC439E2E6F7}");
    EXPECT_EQ(Text(string + "\\Task1", "ShortName"), "Display");
    EXPECT_EQ(Text(string + "\\Task1", "LongName"), "Displays the string in a popup window.");
    EXPECT_EQ(Text(string + "\\Task1", "BlockCLSID"), "{4DDA3E37-FCAF-4734-AC7A-712C18DEA06B}");
    EXPECT_EQ(Text(string + "\\Task1", "Macro"), "<missing>");

    EXPECT_FALSE(KeyExists(ClassKey(CLSID_DTBang) + "\\CommonTasks"));
    EXPECT_FALSE(KeyExists(ClassKey(CLSID_DTList) + "\\CommonTasks"));
}

}  // namespace
