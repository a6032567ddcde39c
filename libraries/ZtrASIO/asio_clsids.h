// The library's block class ids and the resources its blocks share.
#pragma once

#include "platform/guid.h"
#include "platform/types.h"

// {BC5DF411-A608-48A4-99A2-E81732E38F82}
inline constexpr CLSID CLSID_ASIOInput = {
    0xBC5DF411, 0xA608, 0x48A4, {0x99, 0xA2, 0xE8, 0x17, 0x32, 0xE3, 0x8F, 0x82}};
// {5A6F7148-8646-4D28-9A15-F1B39283FB6E}
inline constexpr CLSID CLSID_ASIOOutput = {
    0x5A6F7148, 0x8646, 0x4D28, {0x9A, 0x15, 0xF1, 0xB3, 0x92, 0x83, 0xFB, 0x6E}};

inline constexpr UINT kAsioAboutDialog = 22000;
inline constexpr DWORD kAsioOutputIcon = 22001;
inline constexpr DWORD kAsioInputIcon = 22002;
