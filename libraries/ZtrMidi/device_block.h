// What the MIDI device blocks share: the "Device" combo filled with the port names, and the
// private data that keeps the chosen port's name in the patch.
#pragma once

#include <string>

#include "device_choice.h"
#include "midi_block.h"
#include "midi_ports.h"

// The "Device" parameter (id 0) as every device block declares it.
template <class Block>
constexpr ZtrParamDecl<Block> DeviceParam(int Block::*member) {
    return ZtrParamDecl<Block>(0, "Device", ZTRP_COMBO_PARAM, member, ZTRP_DESIGNTIME_FLAG);
}

// A device block's report of a port it could not use, in the block's own words ("%s" in
// `format` gets the reason): severe where the block cannot run without its port.
inline void ReportDeviceError(CZtrBlock& block, bool severe, const char* format,
                              const char* reason = "") {
    if (severe) {
        block.PrintSevereError(format, reason);
    } else {
        block.PrintError(format, reason);
    }
}

// The private-data operations of a device block over its device member. Names: the port names
// of its side (ztr::midi::CInputListener::DeviceName or COutputHandle::ChoiceName).
class CDeviceSelection {
public:
    using NameOf = std::string (*)(DWORD);

    CDeviceSelection(CZtrBlock& block, ztr::midi::DeviceRecordLayout layout, DWORD count,
                     NameOf nameOf)
        : m_block(block), m_layout(layout), m_count(count), m_nameOf(nameOf) {
        for (DWORD k = 0; k < count; ++k) {
            block.SetComboItemLabel(0, static_cast<int>(k), nameOf(k).c_str());
        }
    }

    DWORD Count() const { return m_count; }

    HRESULT Size(DWORD* size, int device) const {
        if (size == nullptr) {
            return E_POINTER;
        }
        *size = ztr::midi::DeviceRecordSize(m_layout, Label(device));
        return S_OK;
    }
    HRESULT Save(void* data, const CLSID& clsid, int device, bool disabled) const {
        if (data == nullptr) {
            return E_POINTER;
        }
        ztr::midi::WriteDeviceRecord(data, m_layout, clsid, disabled, Label(device));
        return S_OK;
    }
    // On success *disabled (when the record has one) and device follow the record; a device found
    // again at another index is reported to the host as a change of parameter 0.
    HRESULT Load(DWORD size, const void* data, const CLSID& own, int& device, bool* disabled) {
        ztr::midi::LoadedDeviceRecord record;
        if (!ztr::midi::ReadDeviceRecord(size, data, m_layout, own, &record)) {
            return E_FAIL;
        }
        if (disabled != nullptr) {
            *disabled = record.disabled;
        }
        device = ztr::midi::FindDeviceByPrefix(
            device, record.name, static_cast<int>(m_count),
            [this](int k) { return m_nameOf(static_cast<DWORD>(k)); },
            [this](int) {
                if (m_block.IsConnectedToManager()) {
                    m_block.NotifyParamChange(0);
                }
            });
        return S_OK;
    }

private:
    std::string Label(int device) const {
        return device >= 0 && static_cast<DWORD>(device) < m_count
                   ? m_nameOf(static_cast<DWORD>(device))
                   : std::string();
    }

    CZtrBlock& m_block;
    ztr::midi::DeviceRecordLayout m_layout;
    DWORD m_count;
    NameOf m_nameOf;
};
