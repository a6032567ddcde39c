// CFixedBufferBlock: what the two fixed-buffer wave blocks share around the device each opens
// itself on the fixed ring of buffers: the device chosen in its "Device" combo, the ring while it
// is open, how a ring goes at Check, Stop and Done, the turn in which buffers go back to the
// device, and the private data that names the device. A block derives through
// CZtrDeclaredBlock<Block, CFixedBufferBlock>, fills the combo once declared, and keeps its own
// buffer lists: the ring hands it each buffer it is done with (OnBufferDone), and Stop has it
// give them all up (ReleaseBuffers).
#pragma once

#include <atomic>
#include <cstddef>
#include <deque>
#include <memory>

#include "virtual_device.h"
#include "wave_file.h"
#include "zontara/sdk/block.h"

class CFixedBufferBlock : public CZtrBlock {
public:
    CFixedBufferBlock(const CLSID* pCLSID, bool capture) : CZtrBlock(pCLSID), m_devices(capture) {}

    int Device() const { return m_deviceIndex; }

    // Init only proved that the device opens; Start opens it for good.
    STDMETHOD(Check)() override;
    STDMETHOD(Stop)() override;
    STDMETHOD(Done)() override;
    STDMETHOD(GetPrivateDataSize)(DWORD* pdwSize) override;
    STDMETHOD(SavePrivateData)(void* pData) override;

protected:
    // Whether the device chosen in the combo at deviceParam is still there to open; else the
    // severe error noDevice when the combo lists none, or gone when the device has gone since.
    bool ChosenDeviceThere(int deviceParam, const char* noDevice, const char* gone);
    // The private data loaded: a device found again at another index is chosen, the host told
    // of the change (the combo at deviceParam) and, with sayRemapped, the user too.
    HRESULT LoadDeviceRecord(DWORD size, void* data, int deviceParam, bool sayRemapped);
    // The chosen device opened for `format`, `buffers` buffers of `samples` frames; false when it
    // did not open. A device that stops by itself says so in the message log.
    bool OpenRing(const WaveFormatRecord& format, DWORD samples, std::size_t buffers);
    // On the device's thread: the buffers of `queue` given to the device in turn (one it refuses
    // stays queued); with none queued, the spare once the device hands back the last buffer it
    // was given, so that the device never runs dry. lastGiven follows what was given last.
    void GiveQueued(std::deque<std::size_t>& queue, std::size_t returned, std::size_t& lastGiven);

    // The device's thread, with a buffer the device is done with.
    virtual void OnBufferDone(std::size_t buffer) = 0;
    // Every buffer list emptied, under the block's own locks.
    virtual void ReleaseBuffers() = 0;

    ztr::sound::VirtualDevices m_devices;
    int m_deviceIndex = 0;
    std::atomic<bool> m_stopping{false};
    std::unique_ptr<ztr::audio::BufferRingDevice> m_device;
};
