// Class ids of the sample block library's components, shared with the tests that drive it.
#pragma once

#include "platform/guid.h"

// {35D668DE-45B0-4374-8C81-58B55300FAA3}: an active block that counts its passes.
inline constexpr CLSID CLSID_SampleCounter = {
    0x35D668DE, 0x45B0, 0x4374, {0x8C, 0x81, 0x58, 0xB5, 0x53, 0x00, 0xFA, 0xA3}};
// {B8DEA6F4-A66F-43C2-A3DA-9FDFCE028E09}: a passive block with one input and one output.
inline constexpr CLSID CLSID_SampleGain = {
    0xB8DEA6F4, 0xA66F, 0x43C2, {0xA3, 0xDA, 0x9F, 0xDF, 0xCE, 0x02, 0x8E, 0x09}};
// {B131C318-75C7-40AD-A962-0F80AAA1C839}: a block left out of DllRegisterServer.
inline constexpr CLSID CLSID_SampleHidden = {
    0xB131C318, 0x75C7, 0x40AD, {0xA9, 0x62, 0x0F, 0x80, 0xAA, 0xA1, 0xC8, 0x39}};

// Parameter IDs of the sample blocks.
enum SampleCounterParam { kCounterStep = 0, kCounterCount = 1 };
enum SampleGainParam { kGainFactor = 0, kGainMode = 1 };
