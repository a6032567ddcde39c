// Generator: a clock of 25 fps, 30 fps or a custom period, ticked on the scheduler's polling.
#include "clock_block.h"
#include "clock_clsids.h"

namespace {

constexpr DWORD kGeneratorIcon = 22002;

enum GeneratorParam { kPeriod = 0, kCustomPeriod = 1 };
enum PeriodChoice { k25fps = 0, k30fps = 1, kCustom = 2 };

class CGenerator : public CZtrDeclaredBlock<CGenerator> {
public:
    static constexpr auto Declare() {
        using P = ZtrParamDecl<CGenerator>;
        return ZtrDeclare<CGenerator>(
            ClockMeta(
                {.clsid = &CLSID_ClockGenerator,
                 .name = "Generator",
                 .icons = ZtrIcons<kGeneratorIcon>,
                 .description =
                     "Generates a periodic clock, basing on the Zontara timer.\nFrom the "
                     "'Period' combo box you may choose wheather to generate a standard 25fps "
                     "or 30fps clock. For different values choose 'Custom' in the combo box, "
                     "and then specify the desired value (in milliseconds) in the 'Custom "
                     "period' box.",
                 .execution = ZtrExecution::ActivePolling}),
            ZtrInputs<0>{}, ZtrOutputs<1>{{ClockOutput("Volume")}},
            ZtrParams<CGenerator, 2>{
                {P(kPeriod, "Period", ZTRP_COMBO_PARAM, &CGenerator::m_choice, ZTRP_DESIGNTIME_FLAG)
                     .Options(ZtrLabels<"25fps (40ms)", "30fps (33.33..ms)",
                                        "Custom.. (use  'Custom period')">)
                     .Min(0),
                 P(kCustomPeriod, "Custom period", ZTRP_INTEGER_PARAM, &CGenerator::m_custom,
                   ZTRP_DESIGNTIME_FLAG | ZTRP_DISABLED_FLAG)
                     .Unit("ms")
                     .Min(1)}});
    }
    using CZtrDeclaredBlock::CZtrDeclaredBlock;

    HRESULT OnParamChanged(int ID) {
        if (ID == kPeriod) {
            EnableParam(kCustomPeriod, m_choice == kCustom);
            NotifyParamChange(kCustomPeriod);
        }
        return S_OK;
    }

    STDMETHOD(Init)() override {
        ULONGLONG period = 0;
        {
            ztr::sdk::CParamLockGuard guard(ParamLock());
            switch (m_choice) {
                case k25fps:
                    period = 40000;
                    break;
                case k30fps:
                    period = 33333;
                    break;
                case kCustom:
                    period = static_cast<ULONGLONG>(m_custom < 1 ? 1 : m_custom) * 1000;
                    break;
                default:
                    break;
            }
        }
        if (period == 0) {
            PrintError("CGenerator::Init -- Cannot set valid period\n");
            return E_FAIL;
        }
        SetClockPeriod(this, period);
        SetPollingTime(static_cast<DWORD>(period / 1000));
        return S_OK;
    }

    STDMETHOD(Execute)(DWORD /*dwFlags*/, DWORD /*dwParams*/) override {
        Tick(this);
        return S_OK;
    }

private:
    int m_choice = k25fps;
    int m_custom = 40;
};

}  // namespace

ZTR_DECLARED_COMPONENT(ClockGenerator, CGenerator);
