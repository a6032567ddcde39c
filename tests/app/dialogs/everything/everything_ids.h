// The test library of the dialog tests: one block with every kind of pin and parameter, a page of
// its own and an about page.
#pragma once

#include "platform/guid.h"

// {6F1C2A40-9B3E-4D7A-8E21-3C5D7F9A0B12}
inline constexpr CLSID CLSID_DialogEverything = {
    0x6F1C2A40, 0x9B3E, 0x4D7A, {0x8E, 0x21, 0x3C, 0x5D, 0x7F, 0x9A, 0x0B, 0x12}};
// {7A2E5C11-0B4D-4E6F-9A83-5D1C2B3E4F60}: an active block whose run-time parameter tells on
// which thread the block was given its value.
inline constexpr CLSID CLSID_DialogThreadWitness = {
    0x7A2E5C11, 0x0B4D, 0x4E6F, {0x9A, 0x83, 0x5D, 0x1C, 0x2B, 0x3E, 0x4F, 0x60}};
enum ThreadWitnessParam { kWitnessRate = 0, kWitnessThread = 1 };
// The texts of kWitnessThread.
inline constexpr const char* kWitnessOwnThread = "own thread";
inline constexpr const char* kWitnessCreatingThread = "creating thread";

// {0D0D0D0D-1234-4321-ABCD-0123456789AB}: a datatype nobody registers.
inline constexpr CLSID CLSID_DialogGhostType = {
    0x0D0D0D0D, 0x1234, 0x4321, {0xAB, 0xCD, 0x01, 0x23, 0x45, 0x67, 0x89, 0xAB}};

enum EverythingParam {
    kEverythingCount = 0,
    kEverythingGain,
    kEverythingLoud,
    kEverythingShape,
    kEverythingName,
    kEverythingFire,
    kEverythingPath,
    kEverythingParamCount
};

// The object name of the block's own page.
inline constexpr const char* kEverythingPageName = "EverythingPage";
