// Demultiplier: one tick of every "Factor" input ticks, the "Index"-th of each group (zero based).
#include "clock_block.h"
#include "clock_clsids.h"

namespace {

constexpr DWORD kDemultiplierIcon = 22004;

enum DemultiplierParam { kFactor = 0, kIndex = 1 };

class CDemultiplier : public CZtrDeclaredBlock<CDemultiplier> {
public:
    static constexpr auto Declare() {
        using P = ZtrParamDecl<CDemultiplier>;
        return ZtrDeclare<CDemultiplier>(
            ClockMeta({.clsid = &CLSID_ClockDemultiplier,
                       .name = "Demultiplier",
                       .icons = ZtrIcons<kDemultiplierIcon>,
                       .description =
                           "Generates a clock demultipling the input one by an integer factor.\nA "
                           "'Factor' of 1 mean that the output clock has the same period as the "
                           "input one. Higher values mean slower clocks.\nThe 'Index' value "
                           "specifies which of the input clock pulses to use. E.g., if you specify "
                           "a 'Factor' of 4, 1 every 4 pulses is generated as output; the 'Index' "
                           "value specifies which of the four to use. It is a zero based value, "
                           "that is, its range is [0, 'Factor'-1]."}),
            ZtrInputs<1>{{ClockInput("Clock")}}, ZtrOutputs<1>{{ClockOutput("Demultiplied clock")}},
            ZtrParams<CDemultiplier, 2>{
                {P(kFactor, "Factor", ZTRP_INTEGER_PARAM, &CDemultiplier::m_factor,
                   ZTRP_DESIGNTIME_FLAG)
                     .Unit("X")
                     .Min(1),
                 P(kIndex, "Index", ZTRP_INTEGER_PARAM, &CDemultiplier::m_index,
                   ZTRP_DESIGNTIME_FLAG | ZTRP_RUNTIME_FLAG)
                     .Min(0)}});
    }
    using CZtrDeclaredBlock::CZtrDeclaredBlock;

    HRESULT OnParamChanged(int ID) {
        if (ID == kFactor) {
            EnableParam(kIndex, m_factor != 1);
            NotifyParamChange(kIndex);
        }
        return S_OK;
    }

    STDMETHOD(Init)() override {
        ZTR_PERIODICCLOCK_INIT_DATA input{};
        if (!ReadClockFormat(this, 0, &input)) {
            PrintError("CDemultiplier::Init -- cannot access input initializatioon data\n");
            return E_FAIL;
        }
        int factor = 1;
        {
            ztr::sdk::CParamLockGuard guard(ParamLock());
            factor = m_factor < 1 ? 1 : m_factor;
            if (m_index >= factor) {
                m_index = factor - 1;
                m_warnIndex = true;
            }
        }
        if (m_warnIndex) {
            m_warnIndex = false;
            PrintWarning("Invalid index: must be less than 'Factor'\n");
        }
        SetClockPeriod(this, input.m_uPeriod * static_cast<ULONGLONG>(factor));
        SetParamFlags(kIndex, GetParamFlags(kIndex) | ZTRP_HASMAX_FLAG);
        SetDoubleMax(kIndex, factor - 1);
        NotifyParamChange(kIndex);
        m_counter = 0;
        return S_OK;
    }

    STDMETHOD(Execute)(DWORD /*dwFlags*/, DWORD /*dwParams*/) override {
        unsigned factor = 1;
        unsigned index = 0;
        {
            ztr::sdk::CParamLockGuard guard(ParamLock());
            factor = static_cast<unsigned>(m_factor < 1 ? 1 : m_factor);
            index = static_cast<unsigned>(m_index);
        }
        ++m_counter;
        if (m_counter % factor == index) {
            Tick(this);
        }
        return S_OK;
    }

    STDMETHOD(Done)() override {
        SetParamFlags(kIndex, GetParamFlags(kIndex) & ~ZTRP_HASMAX_FLAG);
        NotifyParamChange(kIndex);
        return S_OK;
    }

private:
    int m_factor = 1;
    int m_index = 0;
    unsigned m_counter = 0;
    bool m_warnIndex = false;
};

}  // namespace

ZTR_DECLARED_COMPONENT(ClockDemultiplier, CDemultiplier);
