// The class id of the library's component.
#pragma once

#include "platform/guid.h"

// "HumanGlove" {8F97323F-A931-4491-A164-78F0A2CD58F3}
inline constexpr CLSID CLSID_HumanGlove = {
    0x8F97323F, 0xA931, 0x4491, {0xA1, 0x64, 0x78, 0xF0, 0xA2, 0xCD, 0x58, 0xF3}};
