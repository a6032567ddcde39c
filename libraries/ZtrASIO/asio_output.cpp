// ASIOOutput: plays the sound buffers of its input on the process's driver, through the driver
// host's output queue. Once the driver has stopped for good it says so (once for all the ASIO
// blocks of the process) and queues nothing more.
#include <string>

#include "asio_clsids.h"
#include "asio_host.h"
#include "driver_wrapper.h"
#include "zontara/contract_ids.h"
#include "zontara/datatypes/sound_pins.h"
#include "zontara/sdk/component_table.h"
#include "zontara/sdk/declared_block.h"
#include "zontara/sdk/sdk_startup.h"

namespace {

class CASIOOutput : public CZtrDeclaredBlock<CASIOOutput> {
public:
    static constexpr auto Declare() {
        return ZtrDeclare<CASIOOutput, 1, 0, 1>(
            {.clsid = &CLSID_ASIOOutput,
             .name = "ASIOOutput",
             .company = "Qarn",
             .version = "2.4",
             .libraries = "Output.Sound;Sound.Output",
             .icons = ZtrIcons<kAsioOutputIcon>,
             .description = "Plays the input data to the specified ASIO device",
             .execution = ZtrExecution::Passive,
             .guiFlags = ZTRGF_ABOUT_DIALOG,
             .aboutDialog = kAsioAboutDialog},
            ZtrInputs<1>{{SoundInput("Audio", ZTRIF_REQUIRED_INITIALIZATION)}}, {},
            ZtrParams<CASIOOutput, 1>{{{0, "ASIODevice", ZTRP_COMBO_PARAM, &CASIOOutput::m_device,
                                        ZTRP_DESIGNTIME_FLAG}}});
    }

    explicit CASIOOutput(const CLSID* pCLSID) : CZtrDeclaredBlock(pCLSID) {
        int item = 0;
        for (const std::string& name : ztr::asio::DriverNames()) {
            SetComboItemLabel(0, item++, name.c_str());
        }
    }

    ~CASIOOutput() override { Done(); }

    STDMETHOD(Init)() override;
    STDMETHOD(Start)() override;
    STDMETHOD(Execute)(DWORD dwFlags, DWORD dwParams) override;
    STDMETHOD(Stop)() override;
    STDMETHOD(Done)() override;

private:
    int m_device = 0;
    CASIODriverWrapper* m_wrapper = nullptr;
    bool m_started = false;
};

STDMETHODIMP CASIOOutput::Init() {
    const auto* input = InputInitData<ZTR_SOUNDBUFFER_INIT_DATA>(this, 0);
    if (input == nullptr) {
        return ZtrGetErrorCode();
    }
    std::string error;
    bool rateDiffers = false;
    m_wrapper = AcquireDriverWrapper(m_device, static_cast<int>(input->dwSamplingFrequency), input,
                                     &error, &rateDiffers);
    if (m_wrapper == nullptr) {
        PrintSevereError("%s", error.c_str());
        return E_FAIL;
    }
    if (rateDiffers) {
        PrintError("ASIO has already been initialized with a different sampling frequency\n");
        return E_FAIL;
    }
    return S_OK;
}

STDMETHODIMP CASIOOutput::Start() {
    if (CASIODriverWrapper::IsDriverLost()) {
        PrintError("%s", CASIODriverWrapper::LossText().c_str());
        return E_FAIL;
    }
    m_wrapper->Start();
    m_started = true;
    return S_OK;
}

STDMETHODIMP CASIOOutput::Execute(DWORD /*dwFlags*/, DWORD /*dwParams*/) {
    if (CASIODriverWrapper::IsDriverLost()) {
        if (CASIODriverWrapper::TakeLossReport()) {
            PrintError("%s", CASIODriverWrapper::LossText().c_str());
        }
        return S_OK;
    }
    auto* input = static_cast<IDTSoundBuffer*>(LockInput(0));
    if (input != nullptr) {
        m_wrapper->Write(input);
        UnlockInput(0);
    }
    return S_OK;
}

STDMETHODIMP CASIOOutput::Stop() {
    // The engine stops every block of a start that failed, this one too when its own Start
    // refused: only a start it made is taken back from the driver's count.
    if (m_started) {
        m_started = false;
        m_wrapper->Stop();
    }
    return S_OK;
}

STDMETHODIMP CASIOOutput::Done() {
    ReleaseDriverWrapper(m_wrapper);
    m_wrapper = nullptr;
    return S_OK;
}

}  // namespace

ZTR_DECLARED_COMPONENT(ASIOOutput, CASIOOutput);
