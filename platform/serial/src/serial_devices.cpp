#include "platform/serial/serial_devices.h"

#include "platform/registry.h"

namespace ztr::serial {

namespace {

std::string ValueName(int port) {
    return "COM" + std::to_string(port);
}

}  // namespace

std::string DefaultSerialDevice(int port) {
    if (port >= 5 && port <= 8) {
        return "/dev/ttyUSB" + std::to_string(port - 5);
    }
    if (port >= 9 && port <= 12) {
        return "/dev/ttyACM" + std::to_string(port - 9);
    }
    return "/dev/ttyS" + std::to_string(port < 1 ? 0 : port - 1);
}

std::string SerialDevicePath(int port) {
    HKEY key = nullptr;
    if (RegOpenKeyEx(HKEY_CURRENT_USER, kSerialPortsKey, 0, KEY_READ, &key) == ERROR_SUCCESS) {
        char value[1024] = {};
        DWORD size = sizeof value - 1;
        DWORD type = 0;
        const LONG result = RegQueryValueEx(key, ValueName(port).c_str(), nullptr, &type,
                                            reinterpret_cast<BYTE*>(value), &size);
        RegCloseKey(key);
        if (result == ERROR_SUCCESS && type == REG_SZ && value[0] != '\0') {
            return value;
        }
    }
    return DefaultSerialDevice(port);
}

bool SetSerialDevicePath(int port, const std::string& path) {
    HKEY key = nullptr;
    if (RegCreateKeyEx(HKEY_CURRENT_USER, kSerialPortsKey, 0, nullptr, REG_OPTION_NON_VOLATILE,
                       KEY_ALL_ACCESS, nullptr, &key, nullptr) != ERROR_SUCCESS) {
        return false;
    }
    LONG result = ERROR_SUCCESS;
    if (path.empty()) {
        result = RegDeleteValue(key, ValueName(port).c_str());
    } else {
        result = RegSetValueEx(key, ValueName(port).c_str(), 0, REG_SZ,
                               reinterpret_cast<const BYTE*>(path.c_str()),
                               static_cast<DWORD>(path.size() + 1));
    }
    RegCloseKey(key);
    return result == ERROR_SUCCESS;
}

}  // namespace ztr::serial
