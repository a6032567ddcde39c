// Trigger: the next input after each "Pulse" command passes to the output once; the icon shows a
// pulse that waits for its input.
#include <atomic>

#include "serial_block.h"
#include "serial_clsids.h"
#include "zontara/datatypes/pins.h"

namespace {

constexpr DWORD kIdleIcon = 28012;
constexpr DWORD kPendingIcon = 28013;
constexpr UINT kTriggerDescription = 3;

enum TriggerParam { kPulse = 0 };

class CTrigger : public CZtrDeclaredBlock<CTrigger> {
public:
    static constexpr auto Declare() {
        using P = ZtrParamDecl<CTrigger>;
        return ZtrDeclare<CTrigger>(
            SerialMeta({.clsid = &CLSID_SerialTrigger,
                        .name = "Trigger",
                        .company = "Kelvora",
                        .version = "2.4",
                        .libraries = "Generic",
                        .icons = ZtrIcons<kIdleIcon, kPendingIcon>,
                        .description = "Propagates the input to an output, whenever a pulse "
                                       "command is received.",
                        .descriptionId = kTriggerDescription}),
            ZtrInputs<1>{{AnyInput("Input")}}, ZtrOutputs<1>{{AnyOutput("Output", 0, 0)}},
            ZtrParams<CTrigger, 1>{{P(kPulse, "Pulse", ZTRP_EXPORTED_FLAG | kSerialDesignRun)}});
    }
    using CZtrDeclaredBlock::CZtrDeclaredBlock;

    // A command has no value to read; the answer is still a success.
    STDMETHOD(GetParam)(int ID, ZTR_PARAM_VALUE* pValue) override {
        if (ID == kPulse) {
            return S_OK;
        }
        return CZtrDeclaredBlock::GetParam(ID, pValue);
    }

    HRESULT OnParamChanged(int ID) {
        if (ID == kPulse) {
            m_pending.store(true);
            SetIcon(1);
        }
        return S_OK;
    }

    STDMETHOD(Execute)(DWORD /*dwFlags*/, DWORD /*dwParams*/) override {
        if (!m_pending.exchange(false)) {
            return S_OK;
        }
        // The output is the input's own object: the unlock publishes it.
        LockOutput(0);
        UnlockOutput(0);
        SetIcon(0);
        return S_OK;
    }

private:
    std::atomic<bool> m_pending{false};
};

}  // namespace

ZTR_DECLARED_COMPONENT(SerialTrigger, CTrigger);
