// CCaptureBlock: what the library's capture blocks share whatever parameters they show (on the
// sound format base or on their own): the device chosen in their "Device" combo, which each
// declares at parameter 0, with the private data that finds it again; the wake event and the
// ring of captured parts, stopped by Stop and released by Done.
#pragma once

#include "capture_parts.h"
#include "device_choice.h"
#include "platform/sync.h"
#include "zontara/sdk/block.h"

namespace ztr::dsound {

template <class Base>
class CCaptureBlock : public Base {
public:
    explicit CCaptureBlock(const CLSID* pCLSID) : Base(pCLSID) {}
    ~CCaptureBlock() override { Done(); }

    // The "Device" parameter's accessors (DeviceParam).
    int Device() const { return m_devices.Index(); }
    HRESULT SetDevice(int index) { return m_devices.Select(*this, index); }

    STDMETHOD(Stop)() override {
        m_capture.Stop();
        return S_OK;
    }

    STDMETHOD(Done)() override {
        m_capture.Close();
        if (m_wake != nullptr) {
            CloseHandle(m_wake);
            m_wake = nullptr;
        }
        return S_OK;
    }

    STDMETHOD(GetPrivateDataSize)(DWORD* pdwSize) override {
        return m_devices.GetPrivateDataSize(pdwSize);
    }
    STDMETHOD(SavePrivateData)(void* pData) override {
        return m_devices.SavePrivateData(this->m_clsid, pData);
    }
    STDMETHOD(LoadPrivateData)(DWORD dwSize, void* pData) override {
        return m_devices.LoadPrivateData(*this, kDeviceParam, this->m_clsid, dwSize, pData);
    }

protected:
    static constexpr int kDeviceParam = 0;

    DeviceChoice m_devices{true};
    HANDLE m_wake = nullptr;
    CaptureParts m_capture;
};

}  // namespace ztr::dsound
