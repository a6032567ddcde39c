// Multiplier: "Factor" ticks per input tick, the first at the input tick and the others spaced by
// the output period on the engine's multimedia timer, which wakes the block.
#include <atomic>

#include "clock_block.h"
#include "clock_clsids.h"
#include "platform/sync.h"
#include "zontara/sdk/sdk_locks.h"

namespace {

constexpr DWORD kMultiplierIcon = 22003;

enum MultiplierParam { kFactor = 0 };

class CMultiplier : public CZtrDeclaredBlock<CMultiplier> {
public:
    static constexpr auto Declare() {
        using P = ZtrParamDecl<CMultiplier>;
        return ZtrDeclare<CMultiplier>(
            ClockMeta({.clsid = &CLSID_ClockMultiplier,
                       .name = "Multiplier",
                       .icons = ZtrIcons<kMultiplierIcon>,
                       .description = "Generates a clock multipling the input one by an integer "
                                      "factor.\nA 'Factor' of 1 means that the output is a clock "
                                      "working at the same speed as the input one. Higher values "
                                      "mean faster clocks.",
                       .execution = ZtrExecution::ActiveEvent}),
            ZtrInputs<1>{{ClockInput("Clock")}}, ZtrOutputs<1>{{ClockOutput("Multiplied clock")}},
            ZtrParams<CMultiplier, 1>{{P(kFactor, "Factor", ZTRP_INTEGER_PARAM,
                                         &CMultiplier::m_factor, ZTRP_DESIGNTIME_FLAG)
                                           .Unit("X")
                                           .Min(1)}});
    }
    using CZtrDeclaredBlock::CZtrDeclaredBlock;

    ~CMultiplier() override { CloseWake(); }

    STDMETHOD(Init)() override {
        ZTR_PERIODICCLOCK_INIT_DATA input{};
        if (!ReadClockFormat(this, 0, &input)) {
            PrintError("CMultiplier::Init -- cannot access input initializatioon data\n");
            return E_FAIL;
        }
        ULONGLONG factor = 1;
        {
            ztr::sdk::CParamLockGuard guard(ParamLock());
            factor = static_cast<ULONGLONG>(m_factor < 1 ? 1 : m_factor);
        }
        ULONGLONG period = input.m_uPeriod / factor;
        const ULONGLONG remainder = input.m_uPeriod % factor;
        if (remainder != 0) {
            if (remainder * 2 >= factor) {
                ++period;
            }
            PrintWarning(
                "CMultiplier::Init -- The resulting clock period is not an integer number of "
                "microseconds. It will be approximated to the nearest value\n");
        }
        SetClockPeriod(this, period);
        m_periodMs = static_cast<int>(period / 1000);
        if (m_periodMs == 0) {
            PrintWarning(
                "CMultiplier::Init -- The resulting clock period is less than one millisecond. "
                "Correct behaviour is not guaranteed\n");
            m_periodMs = 1;
        }
        const HANDLE wake = CreateEvent(nullptr, FALSE, FALSE, nullptr);
        if (wake == nullptr) {
            PrintError("CMultiplier::Init -- Cannot create WakeUp event\n");
            return E_FAIL;
        }
        m_wake.store(wake);
        SetWakeEvent(wake);
        SetInputCallback(0, OnInputTick, reinterpret_cast<DWORD_PTR>(this));
        return S_OK;
    }

    STDMETHOD(Execute)(DWORD /*dwFlags*/, DWORD /*dwParams*/) override {
        Tick(this);
        int factor = 1;
        {
            ztr::sdk::CParamLockGuard guard(ParamLock());
            factor = m_factor;
        }
        if (factor <= 1) {
            return S_OK;
        }
        UINT finished = 0;
        {
            CZtrSingleLock lock(&m_lock);
            if (m_timer == 0) {
                m_count = 1;
                m_timer = SetMultimediaTimer(static_cast<UINT>(m_periodMs), 0, OnTimer,
                                             reinterpret_cast<DWORD_PTR>(this), 1,
                                             static_cast<UINT>(m_periodMs));
            } else if (m_count >= factor) {
                finished = m_timer;
                m_timer = 0;
            }
        }
        // Killed outside the lock: the kill waits for a running call-back, which takes the lock.
        if (finished != 0) {
            KillMultimediaTimer(finished);
        }
        return S_OK;
    }

    STDMETHOD(Stop)() override {
        UINT running = 0;
        {
            CZtrSingleLock lock(&m_lock);
            running = m_timer;
            m_timer = 0;
        }
        if (running != 0) {
            KillMultimediaTimer(running);
        }
        return S_OK;
    }

    STDMETHOD(Done)() override {
        CZtrSingleLock lock(&m_lock);
        SetWakeEvent(nullptr);
        CloseWake();
        return S_OK;
    }

private:
    static void OnInputTick(int /*ID*/, DWORD_PTR user) {
        auto* self = reinterpret_cast<CMultiplier*>(user);
        if (const HANDLE wake = self->m_wake.load()) {
            SetEvent(wake);
        }
    }

    static void OnTimer(UINT /*id*/, UINT /*msg*/, DWORD_PTR user, DWORD_PTR /*dw1*/,
                        DWORD_PTR /*dw2*/) {
        auto* self = reinterpret_cast<CMultiplier*>(user);
        CZtrSingleLock lock(&self->m_lock);
        if (self->m_count < self->m_factor) {
            ++self->m_count;
            if (const HANDLE wake = self->m_wake.load()) {
                SetEvent(wake);
            }
        }
    }

    void CloseWake() {
        if (const HANDLE wake = m_wake.exchange(nullptr)) {
            CloseHandle(wake);
        }
    }

    int m_factor = 1;
    int m_periodMs = 1;
    std::atomic<HANDLE> m_wake{nullptr};
    CZtrCriticalSection m_lock;  // guards the timer and the count
    UINT m_timer = 0;
    int m_count = 0;
};

}  // namespace

ZTR_DECLARED_COMPONENT(ClockMultiplier, CMultiplier);
