// The FreeFrame 1.0 video-effect interface as the host calls it: one exported entry point,
// "plugMain", a function code, one argument and the instance the call is for. Written for Linux
// x86_64: the instance travels pointer-sized, since a plug-in's instance is naturally the address
// of its own object and a 32-bit field would cut it in half.
#pragma once

#include <cstdint>

namespace ff {

// What plugMain answers: a status code, a number, a float or a pointer, by function code.
union MainResult {
    std::uintptr_t ivalue;
    float fvalue;
    void* pointer;
};

using InstanceId = std::uintptr_t;
using MainProc = MainResult (*)(std::uint32_t functionCode, void* param, InstanceId instance);

inline constexpr char kEntryName[] = "plugMain";

// Status codes (the low 32 bits of ivalue).
inline constexpr std::uint32_t kSuccess = 0;
inline constexpr std::uint32_t kFail = 0xFFFFFFFFu;
inline constexpr std::uint32_t kTrue = 1;
inline constexpr std::uint32_t kFalse = 0;

enum FunctionCode : std::uint32_t {
    kGetInfo = 0,
    kInitialise = 1,
    kDeInitialise = 2,
    kProcessFrame = 3,
    kGetNumParameters = 4,
    kGetParameterName = 5,
    kGetParameterDefault = 6,
    kGetParameterDisplay = 7,
    kSetParameter = 8,
    kGetParameter = 9,
    kGetPluginCaps = 10,
    kInstantiate = 11,
    kDeInstantiate = 12,
    kGetExtendedInfo = 13,
    kProcessFrameCopy = 14,
    kGetParameterType = 15,
};

// The capability asked with kGetPluginCaps.
enum Capability : std::uint32_t {
    kCapRGB16 = 0,
    kCapRGB24 = 1,
    kCapRGB32 = 2,
    kCapFrameCopy = 3,
    kCapMinInputFrames = 10,
    kCapMaxInputFrames = 11,
    kCapOptimisation = 15,
};

enum PluginType : std::uint32_t { kEffect = 0, kSource = 1 };

enum ParameterType : std::uint32_t {
    kParamBoolean = 0,
    kParamEvent = 1,
    kParamStandard = 10,
    kParamText = 100,
};

enum BitDepth : std::uint32_t { kDepth16 = 0, kDepth24 = 1, kDepth32 = 2 };
enum Orientation : std::uint32_t { kTopLeft = 1, kBottomLeft = 2 };

// kGetInfo's answer. The name is 16 bytes, not necessarily terminated.
struct PluginInfo {
    std::uint32_t apiMajorVersion;
    std::uint32_t apiMinorVersion;
    unsigned char uniqueId[4];
    char pluginName[16];
    std::uint32_t pluginType;
};

// kGetExtendedInfo's answer.
struct ExtendedInfo {
    std::uint32_t pluginMajorVersion;
    std::uint32_t pluginMinorVersion;
    const char* description;
    const char* about;
    std::uint32_t extendedDataSize;
    void* extendedData;
};

// kInstantiate's argument.
struct VideoInfo {
    std::uint32_t frameWidth;
    std::uint32_t frameHeight;
    std::uint32_t bitDepth;
    std::uint32_t orientation;
};

// kSetParameter's argument.
struct SetParameter {
    std::uint32_t index;
    float value;
};

// kProcessFrameCopy's argument.
struct ProcessFrameCopy {
    std::uint32_t numInputFrames;
    void** inputFrames;
    void* outputFrame;
};

// The low 32 bits, where a status code or a 32-bit number is.
inline std::uint32_t Code(MainResult result) {
    return static_cast<std::uint32_t>(result.ivalue);
}

inline MainResult Status(std::uint32_t code) {
    MainResult result{};
    result.ivalue = code;
    return result;
}

// An index or a code handed through the argument pointer.
inline void* AsParam(std::uintptr_t value) {
    return reinterpret_cast<void*>(value);
}

}  // namespace ff
