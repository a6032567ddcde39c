// The class ids of the library's components, in the order of its component table.
#pragma once

#include "platform/guid.h"

// "Crosspoint" {0CD8A1DE-5039-4E51-9033-78A300CF0D07}
inline constexpr CLSID CLSID_BTSCrosspoint = {
    0x0CD8A1DE, 0x5039, 0x4E51, {0x90, 0x33, 0x78, 0xA3, 0x00, 0xCF, 0x0D, 0x07}};
// "CrosspointString" {DAD7898D-6B8D-46DF-BE86-F55AC48B319E}
inline constexpr CLSID CLSID_BTSCrosspointString = {
    0xDAD7898D, 0x6B8D, 0x46DF, {0xBE, 0x86, 0xF5, 0x5A, 0xC4, 0x8B, 0x31, 0x9E}};
// "CrosspointStringSingleSwitch" {DD49E7F4-9F12-46FA-AC98-3B91B101534B}
inline constexpr CLSID CLSID_BTSCrosspointStringSingleSwitch = {
    0xDD49E7F4, 0x9F12, 0x46FA, {0xAC, 0x98, 0x3B, 0x91, 0xB1, 0x01, 0x53, 0x4B}};
