// The class ids of the library's components, in the order of its component table. Classes that
// serve several components pick their variant by comparing the id they were created with.
#pragma once

#include "platform/guid.h"

// "DSoundInput" {693FFB4E-F5EA-4096-B861-C3A29DE0C9D6}
inline constexpr CLSID CLSID_DSoundInput = {
    0x693FFB4E, 0xF5EA, 0x4096, {0xB8, 0x61, 0xC3, 0xA2, 0x9D, 0xE0, 0xC9, 0xD6}};
// "DSoundInputExternalClock" {01016A76-5CC5-43E1-9FDA-44EC759359C0}
inline constexpr CLSID CLSID_DSoundInputExternalClock = {
    0x01016A76, 0x5CC5, 0x43E1, {0x9F, 0xDA, 0x44, 0xEC, 0x75, 0x93, 0x59, 0xC0}};
// "DSoundInput", superseded {A5ED0426-D223-49E8-BF5B-4D2D18BF5D12}
inline constexpr CLSID CLSID_DSoundInputOld = {
    0xA5ED0426, 0xD223, 0x49E8, {0xBF, 0x5B, 0x4D, 0x2D, 0x18, 0xBF, 0x5D, 0x12}};
// "DSoundOutput" {CD79150F-22A5-4DEE-8260-CBD72A5E542E}
inline constexpr CLSID CLSID_DSoundOutput = {
    0xCD79150F, 0x22A5, 0x4DEE, {0x82, 0x60, 0xCB, 0xD7, 0x2A, 0x5E, 0x54, 0x2E}};
// "DSoundOutputEx" {5D2D0E58-5881-400D-A878-5A03004E0550}
inline constexpr CLSID CLSID_DSoundOutputEx = {
    0x5D2D0E58, 0x5881, 0x400D, {0xA8, 0x78, 0x5A, 0x03, 0x00, 0x4E, 0x05, 0x50}};
