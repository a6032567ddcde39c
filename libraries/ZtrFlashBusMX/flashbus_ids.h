// The class ids of the library's components, in the order of its component table. Each block
// class serves a plain and a "_Sync" component and picks its variant by the id it is made with.
#pragma once

#include "platform/guid.h"

// "FlashBusMX332_BW" {92379359-C3BB-432C-A6D0-E3C2A592F902}
inline constexpr CLSID CLSID_FlashBusMX332_BW = {
    0x92379359, 0xC3BB, 0x432C, {0xA6, 0xD0, 0xE3, 0xC2, 0xA5, 0x92, 0xF9, 0x02}};
// "FlashBusMX332_BW_Sync" {8F6A175D-FF35-45BF-BFAB-F8DEC2EAE798}
inline constexpr CLSID CLSID_FlashBusMX332_BW_Sync = {
    0x8F6A175D, 0xFF35, 0x45BF, {0xBF, 0xAB, 0xF8, 0xDE, 0xC2, 0xEA, 0xE7, 0x98}};
// "FlashBusMX332_RGB" {69E87193-9C6A-458F-887D-DBC22FF1A82E}
inline constexpr CLSID CLSID_FlashBusMX332_RGB = {
    0x69E87193, 0x9C6A, 0x458F, {0x88, 0x7D, 0xDB, 0xC2, 0x2F, 0xF1, 0xA8, 0x2E}};
// "FlashBusMX332_RGB_Sync" {7E8EED14-BAAD-4225-A3E4-A34353B4AA4C}
inline constexpr CLSID CLSID_FlashBusMX332_RGB_Sync = {
    0x7E8EED14, 0xBAAD, 0x4225, {0xA3, 0xE4, 0xA3, 0x43, 0x53, 0xB4, 0xAA, 0x4C}};
