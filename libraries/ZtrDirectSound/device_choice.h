// What every block of the library shares: the devices of its direction listed when it is made,
// the "Device" combo of their descriptions, the selected device and the private data that finds
// it again in a patch.
#pragma once

#include <vector>

#include "dsound_devices.h"
#include "zontara/sdk/block.h"

namespace ztr::dsound {

class DeviceChoice {
public:
    explicit DeviceChoice(bool capture) : m_devices(ListDevices(capture)) {}

    // The combo's items: one per device.
    void FillCombo(CZtrBlock& block, int paramID) const;
    int Count() const { return static_cast<int>(m_devices.size()); }
    int Index() const { return m_index; }
    // NULL when the index is outside the list.
    const Device* Selected() const;
    // "Unavailable device\n" (severe) and E_FAIL outside the list.
    HRESULT Select(CZtrBlock& block, int index);

    HRESULT GetPrivateDataSize(DWORD* size) const;
    HRESULT SavePrivateData(const CLSID& own, void* data) const;
    // E_FAIL for a short or foreign record; a selection that changes is told to the host as a
    // change of parameter `paramID`.
    HRESULT LoadPrivateData(CZtrBlock& block, int paramID, const CLSID& own, DWORD size,
                            const void* data);

private:
    std::vector<Device> m_devices;
    int m_index = 0;
};

}  // namespace ztr::dsound
