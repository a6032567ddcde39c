// Which device file a serial port number stands for. Patches name ports by number ("COM%d");
// the user maps each number to a device in the setting
//   HKEY_CURRENT_USER\Software\Lab. Kelvora - Qarn, Univ. of Velmora\Zontara_2\Serial Ports
// (a string value "COM<n>" holding the path). Numbers without a value take the defaults: COM1 to
// COM4 are /dev/ttyS0 to /dev/ttyS3, COM5 to COM8 /dev/ttyUSB0 to /dev/ttyUSB3, COM9 to COM12
// /dev/ttyACM0 to /dev/ttyACM3, and higher numbers /dev/ttyS<n-1>.
#pragma once

#include <string>

namespace ztr::serial {

inline constexpr const char* kSerialPortsKey =
    "Software\\Lab. Kelvora - Qarn, Univ. of Velmora\\Zontara_2\\Serial Ports";

// The device the number stands for without a setting.
std::string DefaultSerialDevice(int port);
// The device the number stands for now (the setting, else the default).
std::string SerialDevicePath(int port);
// Maps `port` to `path` in the setting (an empty path removes the mapping); false on failure.
bool SetSerialDevicePath(int port, const std::string& path);

}  // namespace ztr::serial
