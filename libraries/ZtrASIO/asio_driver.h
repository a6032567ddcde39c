// A low-latency driver as the host code drives it, and the drivers this library brings: JACK, the
// one users run, and a test driver that loops its outputs back to its inputs in any integer sample
// type. A driver is found by the class id its driver-list key names.
#pragma once

#include <memory>
#include <string>

#include "asio_types.h"
#include "platform/guid.h"
#include "platform/registry.h"

namespace ztr::asio {

class AsioDriver {
public:
    virtual ~AsioDriver() = default;
    // False when the driver cannot run (its server is missing, say); errorText says why.
    virtual bool Init(void* sysRef, std::string* errorText) = 0;
    virtual ASIOError GetChannels(LONG* inputs, LONG* outputs) = 0;
    virtual ASIOError GetBufferSize(LONG* minimum, LONG* maximum, LONG* preferred,
                                    LONG* granularity) = 0;
    virtual ASIOError SetSampleRate(double rate) = 0;
    // Fills in both half-buffer pointers of every info; the call-backs start with Start.
    virtual ASIOError CreateBuffers(ASIOBufferInfo* infos, LONG channels, LONG bufferSize,
                                    const ASIOCallbacks* callbacks) = 0;
    virtual ASIOError GetChannelInfo(ASIOChannelInfo* info) = 0;
    virtual ASIOError Start() = 0;
    virtual ASIOError Stop() = 0;
    virtual ASIOError GetSamplePosition(ULONGLONG* samplePosition, ULONGLONG* systemTime) = 0;
    virtual ASIOError DisposeBuffers() = 0;
};

// {3F0D9D62-6A51-4C1B-9F4E-2B8A71C0E501}
inline constexpr CLSID CLSID_JackAsioDriver = {
    0x3F0D9D62, 0x6A51, 0x4C1B, {0x9F, 0x4E, 0x2B, 0x8A, 0x71, 0xC0, 0xE5, 0x01}};
// {3F0D9D62-6A51-4C1B-9F4E-2B8A71C0E502}
inline constexpr CLSID CLSID_TestAsioDriver = {
    0x3F0D9D62, 0x6A51, 0x4C1B, {0x9F, 0x4E, 0x2B, 0x8A, 0x71, 0xC0, 0xE5, 0x02}};

// The driver of class clsid, set up from its driver-list key; NULL for a class of no driver here.
std::unique_ptr<AsioDriver> MakeJackDriver(HKEY key);
std::unique_ptr<AsioDriver> MakeTestDriver(HKEY key);
std::unique_ptr<AsioDriver> MakeDriver(REFCLSID clsid, HKEY key);

// A DWORD value of a driver key, or fallback when it is missing.
DWORD DriverSetting(HKEY key, const char* name, DWORD fallback);

}  // namespace ztr::asio
