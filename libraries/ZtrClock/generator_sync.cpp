// GeneratorSync: a clock polled at its own period that keeps pace with an outside clock. Every
// input tick adds the input period to a balance; each poll with a balance not below zero ticks and
// takes one output period off it, and a balance still above one period polls again at once.
#include <cstring>

#include "clock_block.h"
#include "clock_clsids.h"
#include "platform/sync.h"
#include "zontara/sdk/sdk_locks.h"

namespace {

constexpr DWORD kGeneratorSyncIcon = 28006;

enum GeneratorSyncParam { kMode = 0, kFactor = 1, kPeriod = 2 };
enum SyncMode { kByFactor = 0, kByPeriod = 1 };

class CGeneratorSync : public CZtrDeclaredBlock<CGeneratorSync> {
public:
    static constexpr auto Declare() {
        using P = ZtrParamDecl<CGeneratorSync>;
        return ZtrDeclare<CGeneratorSync>(
            ClockMeta({.clsid = &CLSID_ClockGeneratorSync,
                       .name = "GeneratorSync",
                       .icons = ZtrIcons<kGeneratorSyncIcon>,
                       .description = "Generates a periodic clock syncronized with an external "
                                      "clock source. The two clock can have different periods, "
                                      "however, the generated clock is adjusted basing on the "
                                      "input clock.",
                       .execution = ZtrExecution::ActivePolling}),
            ZtrInputs<1>{{ClockInput("Input clock", ZTRIF_REQUIRED_INITIALIZATION)}},
            ZtrOutputs<1>{{ClockOutput("Output clock")}},
            ZtrParams<CGeneratorSync, 3>{
                {P(kMode, "Mode", ZTRP_COMBO_PARAM, &CGeneratorSync::m_mode, ZTRP_DESIGNTIME_FLAG)
                     .Options(ZtrLabels<"Factor", "Period">),
                 P(kFactor, "Factor", ZTRP_DOUBLE_PARAM, &CGeneratorSync::m_factor,
                   ZTRP_DESIGNTIME_FLAG)
                     .Unit("X")
                     .Min(0.0),
                 P(kPeriod, "Period", ZTRP_INTEGER_PARAM, &CGeneratorSync::m_period,
                   ZTRP_DESIGNTIME_FLAG | ZTRP_DISABLED_FLAG)
                     .Unit("ms")
                     .Min(1)}});
    }
    using CZtrDeclaredBlock::CZtrDeclaredBlock;

    HRESULT OnParamChanged(int ID) {
        if (ID == kMode) {
            EnableParam(kFactor, m_mode == kByFactor);
            EnableParam(kPeriod, m_mode == kByPeriod);
            NotifyParamChange(kFactor);
            NotifyParamChange(kPeriod);
        }
        return S_OK;
    }

    STDMETHOD(Init)() override {
        m_inputPeriod = 0;
        const auto* data = static_cast<const BYTE*>(GetInputInitData(0));
        if (data != nullptr && GetInputInitDataSize(0) >= sizeof m_inputPeriod) {
            std::memcpy(&m_inputPeriod, data, sizeof m_inputPeriod);
        }
        ULONGLONG output = 0;
        {
            ztr::sdk::CParamLockGuard guard(ParamLock());
            if (m_mode == kByFactor) {
                output = static_cast<ULONGLONG>(
                    static_cast<double>(static_cast<LONGLONG>(m_inputPeriod)) * m_factor);
            } else if (m_mode == kByPeriod) {
                output = static_cast<ULONGLONG>(m_period) * 1000;
            }
        }
        if (output == 0) {
            PrintError("Clock.GeneratorSync -- Failed to compute output clock period\n");
            return E_FAIL;
        }
        m_outputPeriod = output;
        m_outputMs = static_cast<int>(output / 1000);
        SetPollingTime(static_cast<DWORD>(m_outputMs));
        SetClockPeriod(this, output);
        SetInputCallback(0, OnInputTick, reinterpret_cast<DWORD_PTR>(this));
        return S_OK;
    }

    STDMETHOD(Start)() override {
        CZtrSingleLock lock(&m_lock);
        m_balance = 0;
        return S_OK;
    }

    STDMETHOD(Execute)(DWORD /*dwFlags*/, DWORD /*dwParams*/) override {
        CZtrSingleLock lock(&m_lock);
        const auto period = static_cast<LONGLONG>(m_outputPeriod);
        if (m_balance >= 0) {
            m_balance -= period;
            Tick(this);
        }
        SetPollingTime(m_balance > period ? 0 : static_cast<DWORD>(m_outputMs));
        return S_OK;
    }

private:
    static void OnInputTick(int /*ID*/, DWORD_PTR user) {
        auto* self = reinterpret_cast<CGeneratorSync*>(user);
        CZtrSingleLock lock(&self->m_lock);
        self->m_balance += static_cast<LONGLONG>(self->m_inputPeriod);
    }

    int m_mode = kByFactor;
    double m_factor = 1.0;
    int m_period = 40;
    ULONGLONG m_inputPeriod = 0;
    ULONGLONG m_outputPeriod = 0;
    int m_outputMs = 0;
    CZtrCriticalSection m_lock;  // guards the balance
    LONGLONG m_balance = 0;
};

}  // namespace

ZTR_DECLARED_COMPONENT(ClockGeneratorSync, CGeneratorSync);
