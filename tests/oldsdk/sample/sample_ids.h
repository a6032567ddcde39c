// Identifiers of the sample library built on the older SDK generation.
#pragma once

#include "platform/guid.h"

// {6A1F3C20-5B7E-4D21-9C0A-1E2F3A4B5C60}
inline constexpr CLSID CLSID_OldSampleCounter = {
    0x6A1F3C20, 0x5B7E, 0x4D21, {0x9C, 0x0A, 0x1E, 0x2F, 0x3A, 0x4B, 0x5C, 0x60}};
// {6A1F3C21-5B7E-4D21-9C0A-1E2F3A4B5C60}
inline constexpr CLSID CLSID_OldSampleGain = {
    0x6A1F3C21, 0x5B7E, 0x4D21, {0x9C, 0x0A, 0x1E, 0x2F, 0x3A, 0x4B, 0x5C, 0x60}};
// The library's type library. {6A1F3C2F-5B7E-4D21-9C0A-1E2F3A4B5C60}
inline constexpr GUID LIBID_OldSample = {
    0x6A1F3C2F, 0x5B7E, 0x4D21, {0x9C, 0x0A, 0x1E, 0x2F, 0x3A, 0x4B, 0x5C, 0x60}};

// The datatype class the counter publishes (any class serves the sample: the engine, or the test's
// host, supplies the object). Registry text, as the block's constructor converts it.
inline constexpr const char kSampleNumberClassText[] = "{6A1F3C30-5B7E-4D21-9C0A-1E2F3A4B5C60}";
inline constexpr const char kAnyDatatypeClassText[] = "{00000000-0000-0000-0000-000000000000}";
inline constexpr const char kZontaraDatatypeIidText[] = "{2553D7E1-3947-11D4-A28A-97AD26084D74}";

// The texts of the component table.
inline constexpr const char kCounterProgID[] = "QARN_Kelvora.OldSample.Counter.1";
inline constexpr const char kCounterVerIndProgID[] = "QARN_Kelvora.OldSample.Counter";
inline constexpr const char kGainProgID[] = "QARN_Kelvora.OldSample.Gain.1";
inline constexpr const char kGainVerIndProgID[] = "QARN_Kelvora.OldSample.Gain";
