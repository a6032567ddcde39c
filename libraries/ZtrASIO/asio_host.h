// The host code: the driver list read from the machine's "software\asio" key (one subkey per
// driver, named by it, with the values "clsid" and "description"), the loading of one driver per
// process and the functions of the driver interface, which act on the loaded driver.
#pragma once

#include <string>
#include <vector>

#include "asio_types.h"
#include "platform/guid.h"

namespace ztr::asio {

inline constexpr char kDriverListKey[] = "software\\asio";

class AsioDrivers {
public:
    AsioDrivers();
    // Unloads the driver loaded through the list.
    ~AsioDrivers();
    AsioDrivers(const AsioDrivers&) = delete;
    AsioDrivers& operator=(const AsioDrivers&) = delete;

    LONG asioGetNumDev() const { return static_cast<LONG>(m_names.size()); }
    // The name of driver number index in name[size], cut with "..." at its end when longer;
    // false (and an empty name) for an index outside the list.
    bool asioGetDriverName(int index, char* name, int size) const;

private:
    std::vector<std::string> m_names;
};

// The drivers' names in list order.
std::vector<std::string> DriverNames();

// Loads the driver of that name (replacing any loaded one); true when it is loaded.
bool loadAsioDriver(const char* name);

ASIOError ASIOInit(ASIODriverInfo* info);
ASIOError ASIOExit();
ASIOError ASIOGetChannels(LONG* numInputChannels, LONG* numOutputChannels);
ASIOError ASIOGetBufferSize(LONG* minSize, LONG* maxSize, LONG* preferredSize, LONG* granularity);
ASIOError ASIOSetSampleRate(double sampleRate);
ASIOError ASIOCreateBuffers(ASIOBufferInfo* bufferInfos, LONG numChannels, LONG bufferSize,
                            const ASIOCallbacks* callbacks);
ASIOError ASIOGetChannelInfo(ASIOChannelInfo* info);
ASIOError ASIOStart();
ASIOError ASIOStop();
ASIOError ASIOGetSamplePosition(ULONGLONG* samplePosition, ULONGLONG* systemTime);
ASIOError ASIODisposeBuffers();

// Registration: writes (or removes) the list entry of one of this library's drivers.
bool RegisterDriver(const char* name, REFCLSID clsid, const char* description);
void UnregisterDriver(const char* name);

}  // namespace ztr::asio
