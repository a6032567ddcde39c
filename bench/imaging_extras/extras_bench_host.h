// A lean host for timing the blocks: fixed image objects on the pins, made once, and none of the
// test host's records (which copy every publication), so that a pass costs what the engine's
// pin calls cost and the run's memory stays flat.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <utility>

#include "block_test_host.h"
#include "extras_pins.h"

namespace extrasbench {

class BenchScheduler : public blockhost::RecordingScheduler {
public:
    STDMETHOD(GetInputInitData)(DWORD_PTR, int ID, void** ppInitData) override;
    STDMETHOD(GetInputCLSID)(DWORD_PTR, int ID, CLSID* pclsid) override;
    STDMETHOD(SetOutputCLSID)(DWORD_PTR, int, CLSID) override { return S_OK; }
    STDMETHOD(SetOutputInitData)(DWORD_PTR, int ID, void* pInitData) override;
    STDMETHOD(LockInput)(DWORD_PTR, int ID, void** ppDatatype) override;
    STDMETHOD(UnlockInput)(DWORD_PTR, int) override { return S_OK; }
    STDMETHOD(LockOutput)(DWORD_PTR, int ID, void** ppDatatype) override;
    STDMETHOD(UnlockOutput)(DWORD_PTR, int) override { return S_OK; }

    // Input ID becomes a new image of the format; its IplImage.
    IplImage* SetImageInput(int ID, const extrastest::ImageFormat& format);
    IplImage* OutputImage(int ID = 0);

private:
    // An image object made from its init data.
    struct Pin {
        explicit Pin(gentest::Bytes bytes)
            : init(std::move(bytes)), object(gentest::CreateDatatype(CLSID_DTImage, init)) {}
        gentest::Bytes init;
        gentest::Ptr<IZontaraDatatype> object;
    };
    static Pin& Make(std::map<int, std::unique_ptr<Pin>>& pins, int ID, gentest::Bytes init);

    std::map<int, std::unique_ptr<Pin>> m_inputs;
    std::map<int, std::unique_ptr<Pin>> m_outputs;
};

// A block of the library on the lean host, connected.
class BenchHost {
public:
    explicit BenchHost(REFCLSID clsid);
    ~BenchHost();
    BenchHost(const BenchHost&) = delete;
    BenchHost& operator=(const BenchHost&) = delete;

    HRESULT SetInt(int ID, int value);
    HRESULT SetText(int ID, const std::string& text);
    // Init, Check and Start, as the engine readies a patch.
    HRESULT Ready();
    HRESULT Execute() { return m_block->Execute(0, 0); }

    BenchScheduler scheduler;

private:
    blockhost::RecordingManager m_manager;
    gentest::Ptr<IZontaraBlockEx> m_block;
};

}  // namespace extrasbench
