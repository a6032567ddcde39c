#include "asio_test_support.h"

#include <gtest/gtest.h>

#include "platform/registry.h"
#include "zontara/datatypes/sound.h"

namespace asiotest {

namespace {

constexpr char kList[] = "software\\asio";
constexpr char kTestDriverClass[] = "{3F0D9D62-6A51-4C1B-9F4E-2B8A71C0E502}";

}  // namespace

void ListTestDriver(const std::string& name,
                    const std::vector<std::pair<const char*, DWORD>>& settings) {
    Unlist(name);
    HKEY key = nullptr;
    const std::string path = std::string(kList) + "\\" + name;
    ASSERT_EQ(RegCreateKeyEx(HKEY_LOCAL_MACHINE, path.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE,
                             KEY_WRITE, nullptr, &key, nullptr),
              ERROR_SUCCESS);
    RegSetValueEx(key, "clsid", 0, REG_SZ, reinterpret_cast<const BYTE*>(kTestDriverClass),
                  sizeof kTestDriverClass);
    for (const auto& [setting, value] : settings) {
        RegSetValueEx(key, setting, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value),
                      sizeof value);
    }
    RegCloseKey(key);
}

void Unlist(const std::string& name) {
    RegDeleteTree(HKEY_LOCAL_MACHINE, (std::string(kList) + "\\" + name).c_str());
}

int DriverItem(const std::string& name) {
    HKEY list = nullptr;
    if (RegOpenKeyEx(HKEY_LOCAL_MACHINE, kList, 0, KEY_READ, &list) != ERROR_SUCCESS) {
        return -1;
    }
    char key[260];
    int found = -1;
    for (DWORD i = 0; RegEnumKey(list, i, key, sizeof key) == ERROR_SUCCESS; ++i) {
        if (name == key) {
            found = static_cast<int>(i);
        }
    }
    RegCloseKey(list);
    return found;
}

std::string Printed(gentest::GenericHost& host) {
    std::string text;
    for (const auto& message : host.manager.Messages()) {
        text += message.text;
    }
    return text;
}

IDTSoundBuffer* ConnectOutput(gentest::GenericHost& host, int driver, DWORD samples, DWORD rate) {
    host.Connect();
    EXPECT_EQ(host.SetInt(0, driver), S_OK);
    gentest::Bytes init;
    for (DWORD value : {2u, samples, rate}) {
        for (int b = 0; b < 4; ++b) {
            init.push_back(static_cast<BYTE>(value >> (8 * b)));
        }
    }
    IZontaraDatatype* object = host.scheduler.SetInput(0, CLSID_DTSoundBuffer, init);
    IDTSoundBuffer* input = nullptr;
    EXPECT_EQ(object->QueryInterface(IID_IDTSoundBuffer, reinterpret_cast<void**>(&input)), S_OK);
    input->Release();
    return input;
}

}  // namespace asiotest
