// CrosspointStringSingleSwitch: one switch ("Input" to "Output") as a command string per clock,
// after a line feed while "Reset" is on.
#include "bts_block.h"
#include "bts_clsids.h"
#include "zontara/datatypes/generic.h"
#include "zontara/datatypes/generic_pins.h"
#include "zontara/datatypes/pins.h"
#include "zontara/sdk/pin_locks.h"

namespace {

enum SingleSwitchParam { kInput = 0, kOutput = 1, kReset = 2 };

class CCrosspointStringSingleSwitch : public CZtrDeclaredBlock<CCrosspointStringSingleSwitch> {
public:
    static constexpr auto Declare() {
        using P = ZtrParamDecl<CCrosspointStringSingleSwitch>;
        constexpr DWORD kDesignRun = ZTRP_DESIGNTIME_FLAG | ZTRP_RUNTIME_FLAG;
        return ZtrDeclare<CCrosspointStringSingleSwitch>(
            BtsMeta({.clsid = &CLSID_BTSCrosspointStringSingleSwitch,
                     .name = "CrosspointStringSingleSwitch",
                     .description = "Implements the programming protocol for the "
                                    "BTSStringSingleSwitch Audio/Video switch."}),
            ZtrInputs<1>{{AnyInput("Clock")}}, ZtrOutputs<1>{{StringOutput("Output command")}},
            ZtrParams<CCrosspointStringSingleSwitch, 3>{
                {P(kInput, "Input", ZTRP_INTEGER_PARAM, &CCrosspointStringSingleSwitch::m_input,
                   kDesignRun)
                     .Unit("[1,16]")
                     .Min(1)
                     .Max(16),
                 P(kOutput, "Output", ZTRP_INTEGER_PARAM, &CCrosspointStringSingleSwitch::m_output,
                   kDesignRun)
                     .Unit("[1,16]")
                     .Min(1)
                     .Max(16),
                 P(kReset, "Reset", ZTRP_BOOLEAN_PARAM, &CCrosspointStringSingleSwitch::m_reset,
                   kDesignRun)}});
    }
    using CZtrDeclaredBlock::CZtrDeclaredBlock;

    STDMETHOD(Execute)(DWORD /*dwFlags*/, DWORD /*dwParams*/) override {
        std::string text;
        {
            ztr::sdk::CParamLockGuard guard(ParamLock());
            text = SwitchCommand(m_input, m_output, m_reset);
        }
        CZtrOutputLock lock(this);
        if (auto* output = lock.Lock<IDTString>(0)) {
            output->SetValue(reinterpret_cast<unsigned char*>(const_cast<char*>(text.c_str())));
        }
        return S_OK;
    }

private:
    int m_input = 1;
    int m_output = 1;
    bool m_reset = true;
};

}  // namespace

ZTR_DECLARED_COMPONENT(BTSCrosspointStringSingleSwitch, CCrosspointStringSingleSwitch);
