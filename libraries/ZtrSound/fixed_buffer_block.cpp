#include "fixed_buffer_block.h"

#include <string>

STDMETHODIMP CFixedBufferBlock::Check() {
    m_device.reset();
    return S_OK;
}

STDMETHODIMP CFixedBufferBlock::Stop() {
    m_stopping = true;
    if (m_device != nullptr) {
        m_device->Stop();
    }
    ReleaseBuffers();
    m_device.reset();
    return S_OK;
}

STDMETHODIMP CFixedBufferBlock::Done() {
    if (m_device != nullptr) {
        Stop();
    }
    return S_OK;
}

STDMETHODIMP CFixedBufferBlock::GetPrivateDataSize(DWORD* pdwSize) {
    return m_devices.GetPrivateDataSize(m_deviceIndex, pdwSize);
}

STDMETHODIMP CFixedBufferBlock::SavePrivateData(void* pData) {
    return m_devices.SavePrivateData(m_deviceIndex, m_clsid, pData);
}

HRESULT CFixedBufferBlock::LoadDeviceRecord(DWORD size, void* data, int deviceParam,
                                            bool sayRemapped) {
    const int old = m_deviceIndex;
    bool moved = false;
    std::string stored;
    const HRESULT hr =
        m_devices.LoadPrivateData(size, data, m_clsid, m_deviceIndex, &moved, &stored);
    if (moved) {
        if (IsConnectedToManager()) {
            NotifyParamChange(deviceParam);
        }
        if (sayRemapped) {
            PrintWarning("Device \"%s\" has been remapped: [%d] ==> [%d]\n", stored.c_str(), old,
                         m_deviceIndex);
        }
    }
    return hr;
}

bool CFixedBufferBlock::ChosenDeviceThere(int deviceParam, const char* noDevice, const char* gone) {
    if (GetNumComboItems(deviceParam) == 0) {
        PrintSevereError("%s", noDevice);
        return false;
    }
    if (m_deviceIndex >= m_devices.Count()) {
        PrintSevereError("%s", gone);
        return false;
    }
    return true;
}

bool CFixedBufferBlock::OpenRing(const WaveFormatRecord& format, DWORD samples,
                                 std::size_t buffers) {
    m_device = m_devices.Open(
        m_deviceIndex, format, samples, buffers, [this](std::size_t b) { OnBufferDone(b); },
        [this] { PrintError("%s", m_devices.StoppedMessage(m_deviceIndex, *m_device).c_str()); });
    return m_device != nullptr;
}

void CFixedBufferBlock::GiveQueued(std::deque<std::size_t>& queue, std::size_t returned,
                                   std::size_t& lastGiven) {
    if (!queue.empty()) {
        while (!queue.empty()) {
            const std::size_t next = queue.front();
            queue.pop_front();
            if (!m_device->Give(next)) {
                queue.push_back(next);
                break;
            }
            lastGiven = next;
        }
    } else if (returned == lastGiven) {
        m_device->Give(ztr::sound::kSpareBuffer);
        lastGiven = ztr::sound::kSpareBuffer;
    }
}
