// The records and codes through which the driver host and a low-latency driver talk: sample
// types, buffer and channel descriptions, the time record and the four call-backs. Written for this
// host; field widths follow the platform's LONG (32 bits) and pointer sizes.
#pragma once

#include "platform/types.h"

namespace ztr::asio {

using ASIOError = LONG;
inline constexpr ASIOError ASE_OK = 0;
inline constexpr ASIOError ASE_NotPresent = -1000;
inline constexpr ASIOError ASE_HWMalfunction = -999;
inline constexpr ASIOError ASE_InvalidParameter = -998;
inline constexpr ASIOError ASE_InvalidMode = -997;
inline constexpr ASIOError ASE_NoClock = -995;
inline constexpr ASIOError ASE_NoMemory = -994;

using ASIOSampleType = LONG;
enum : ASIOSampleType {
    ASIOSTInt16MSB = 0,
    ASIOSTInt24MSB = 1,
    ASIOSTInt32MSB = 2,
    ASIOSTFloat32MSB = 3,
    ASIOSTFloat64MSB = 4,
    ASIOSTInt32MSB16 = 8,
    ASIOSTInt32MSB18 = 9,
    ASIOSTInt32MSB20 = 10,
    ASIOSTInt32MSB24 = 11,
    ASIOSTInt16LSB = 16,
    ASIOSTInt24LSB = 17,
    ASIOSTInt32LSB = 18,
    ASIOSTFloat32LSB = 19,
    ASIOSTFloat64LSB = 20,
    ASIOSTInt32LSB16 = 24,
    ASIOSTInt32LSB18 = 25,
    ASIOSTInt32LSB20 = 26,
    ASIOSTInt32LSB24 = 27,
};

// Bytes per sample of a type; 0 for a type the host does not know.
int SampleSizeOf(ASIOSampleType type);

struct ASIODriverInfo {
    LONG asioVersion;
    LONG driverVersion;
    char name[32];
    char errorMessage[124];
    void* sysRef;
};

// One channel's pair of half-buffers; the driver fills in the two pointers.
struct ASIOBufferInfo {
    LONG isInput;
    LONG channelNum;
    void* buffers[2];
};

struct ASIOChannelInfo {
    LONG channel;
    LONG isInput;
    LONG isActive;
    LONG channelGroup;
    ASIOSampleType type;
    char name[32];
};

inline constexpr ULONG kSystemTimeValid = 1;
inline constexpr ULONG kSamplePositionValid = 2;

struct ASIOTimeInfo {
    double speed;
    ULONGLONG systemTime;
    ULONGLONG samplePosition;
    double sampleRate;
    ULONG flags;
};

struct ASIOTime {
    ASIOTimeInfo timeInfo;
};

// Selectors of the driver's messages to the host.
enum : LONG {
    kAsioSelectorSupported = 1,
    kAsioEngineVersion = 2,
    kAsioResetRequest = 3,
    kAsioBufferSizeChange = 4,
    kAsioResyncRequest = 5,
    kAsioLatenciesChanged = 6,
    kAsioSupportsTimeInfo = 7,
    kAsioSupportsTimeCode = 8,
    kAsioMMCCommand = 9,
};

// Called by the driver on its own thread; they carry no context, so the host keeps its state
// process-wide.
struct ASIOCallbacks {
    void (*bufferSwitch)(LONG doubleBufferIndex, LONG directProcess);
    void (*sampleRateDidChange)(double sampleRate);
    LONG (*asioMessage)(LONG selector, LONG value, void* message, double* opt);
    ASIOTime* (*bufferSwitchTimeInfo)(ASIOTime* params, LONG doubleBufferIndex, LONG directProcess);
};

}  // namespace ztr::asio
