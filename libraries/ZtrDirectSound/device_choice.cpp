#include "device_choice.h"

namespace ztr::dsound {

void DeviceChoice::FillCombo(CZtrBlock& block, int paramID) const {
    block.SetNumComboItems(paramID, Count());
    for (int d = 0; d < Count(); ++d) {
        block.SetComboItemLabel(paramID, d, m_devices[d].description.c_str());
    }
}

const Device* DeviceChoice::Selected() const {
    return m_index >= 0 && m_index < Count() ? &m_devices[m_index] : nullptr;
}

HRESULT DeviceChoice::Select(CZtrBlock& block, int index) {
    if (index < 0 || index >= Count()) {
        block.PrintSevereError("Unavailable device\n");
        return E_FAIL;
    }
    m_index = index;
    return S_OK;
}

HRESULT DeviceChoice::GetPrivateDataSize(DWORD* size) const {
    if (size == nullptr) {
        return E_POINTER;
    }
    *size = RecordSize(Selected());
    return S_OK;
}

HRESULT DeviceChoice::SavePrivateData(const CLSID& own, void* data) const {
    if (data == nullptr) {
        return E_POINTER;
    }
    WriteRecord(static_cast<BYTE*>(data), own, Selected());
    return S_OK;
}

HRESULT DeviceChoice::LoadPrivateData(CZtrBlock& block, int paramID, const CLSID& own, DWORD size,
                                      const void* data) {
    SavedDevice saved;
    if (!ReadRecord(size, data, own, &saved)) {
        return E_FAIL;
    }
    const int found = SelectSavedDevice(m_devices, m_index, saved);
    if (found != m_index) {
        m_index = found;
        if (block.IsConnectedToManager()) {
            block.NotifyParamChange(paramID);
        }
    }
    return S_OK;
}

}  // namespace ztr::dsound
