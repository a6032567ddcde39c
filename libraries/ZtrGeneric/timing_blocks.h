// Blocks that deal with time: CAsyncBang ("AsyncBang") turns a command into a bang,
// CPeriodicBang ("PeriodicBang") emits bangs at a fixed period, CTimeDelay ("TimeDelay") outputs
// each input value a fixed time after it arrived and CTimingInfo ("TimingInfo") reports the
// timing of its input as a scalar.
//
// Times are the scheduler's 32-bit millisecond stamps, which wrap every 2^32 ms: they are only
// ever compared through their signed difference.
#pragma once

#include <atomic>

#include "delay_queue.h"
#include "generic_block.h"
#include "generic_clsids.h"
#include "platform/guid.h"
#include "platform/types.h"
#include "platform/unknown.h"
#include "value_copies.h"
#include "zontara/datatypes/generic.h"
#include "zontara/datatypes/math.h"

class CAsyncBang : public CZtrDeclaredBlock<CAsyncBang> {
public:
    static constexpr auto Declare() {
        return ZtrDeclare<CAsyncBang>(
            GenericMeta({.clsid = &CLSID_GenericAsyncBang,
                         .name = "AsyncBang",
                         .company = "Kelvora",
                         .version = "2.2",
                         .libraries = "Generic",
                         .icons = ZtrIcons<28018>,
                         .description = "Generates a Bang as output whenever it receives a Bang "
                                        "command. Practically, it can be used to transform the "
                                        "Zontara command parameters (buttons) to inputs for SyncIn "
                                        "blocks.",
                         .execution = ZtrExecution::ActiveEvent}),
            ZtrInputs<0>{}, ZtrOutputs<1>{{BangOutput("Bang")}},
            ZtrParams<CAsyncBang, 1>{
                {ZtrParamDecl<CAsyncBang>(0, "Bang", ZTRP_EXPORTED_FLAG | ZTRP_RUNTIME_FLAG)}});
    }

    using CZtrDeclaredBlock::CZtrDeclaredBlock;
    ~CAsyncBang() override;

    HRESULT OnParamChanged(int ID);
    STDMETHOD(Init)() override;
    STDMETHOD(Execute)(DWORD dwFlags, DWORD dwParams) override;
    STDMETHOD(Done)() override;

private:
    std::atomic<HANDLE> m_hWake{nullptr};
};

class CPeriodicBang : public CZtrDeclaredBlock<CPeriodicBang> {
public:
    static constexpr auto Declare() {
        return ZtrDeclare<CPeriodicBang>(
            GenericMeta({.clsid = &CLSID_GenericPeriodicBang,
                         .name = "PeriodicBang",
                         .company = "KELVORA_QARN",
                         .version = "1.0",
                         .libraries = "Generic",
                         .icons = ZtrIcons<28029>,
                         .description = "Generates a periodic Bang.",
                         .execution = ZtrExecution::ActivePolling}),
            ZtrInputs<0>{}, ZtrOutputs<1>{{BangOutput("BANG")}},
            ZtrParams<CPeriodicBang, 1>{
                {ZtrParamDecl<CPeriodicBang>(0, "Period", ZTRP_INTEGER_PARAM,
                                             &CPeriodicBang::m_iPeriod,
                                             ZTRP_EXPORTED_FLAG | kGenericDesignRun)
                     .Unit("ms")
                     .Min(1)}});
    }

    using CZtrDeclaredBlock::CZtrDeclaredBlock;

    HRESULT OnParamChanged(int ID);
    STDMETHOD(Init)() override;
    STDMETHOD(Execute)(DWORD dwFlags, DWORD dwParams) override;

private:
    std::atomic<int> m_iPeriod{40};
};

class CTimeDelay : public CZtrDeclaredBlock<CTimeDelay> {
public:
    static constexpr auto Declare() {
        using P = ZtrParamDecl<CTimeDelay>;
        return ZtrDeclare<CTimeDelay>(
            GenericMeta({.clsid = &CLSID_GenericTimeDelay,
                         .name = "TimeDelay",
                         .company = "Kelvora",
                         .version = "2.2",
                         .libraries = "Generic",
                         .icons = ZtrIcons<28007>,
                         .description = "Delays the input data. The output is generated 'Delay' "
                                        "milliseconds after the arrival of the input.",
                         .execution = ZtrExecution::ActivePolling}),
            ZtrInputs<1>{{AnyInput("Input")}}, ZtrOutputs<1>{{AnyOutput("Output")}},
            ZtrParams<CTimeDelay, 3>{
                {P(0, "Delay", ZTRP_INTEGER_PARAM, &CTimeDelay::m_iDelay, kGenericDesignRun)
                     .Unit("ms"),
                 P(1, "Lose after max delay...", ZTRP_BOOLEAN_PARAM,
                   &CTimeDelay::m_bLoseAfterMaxDelay, kGenericDesignRun),
                 P(2, "max delay", ZTRP_INTEGER_PARAM, &CTimeDelay::m_iMaxDelay, kGenericDesignRun)
                     .Unit("ms")}});
    }

    using CZtrDeclaredBlock::CZtrDeclaredBlock;
    ~CTimeDelay() override;

    STDMETHOD(Init)() override;
    STDMETHOD(Start)() override;
    STDMETHOD(Execute)(DWORD dwFlags, DWORD dwParams) override;
    STDMETHOD(Stop)() override;
    STDMETHOD(Done)() override;

private:
    static void OnInput(int ID, DWORD_PTR dwUserData);
    void TakeValue();
    // Drops the entries more than "max delay" late at dwNow (when values may be lost).
    void Purge(DWORD dwNow);
    void EmptyPending();
    void PlanWake(DWORD dwPollingTime, DWORD dwFrom);

    std::atomic<int> m_iDelay{1000};
    std::atomic<bool> m_bLoseAfterMaxDelay{true};
    std::atomic<int> m_iMaxDelay{10000};
    CValueCopyMaker m_maker;
    // The pending values arrive on the producer's thread and leave on the block's own.
    CZtrCriticalSection& QueueLock() { return m_queueLock; }
    CZtrCriticalSection m_queueLock;
    CDelayQueue m_pending;  // guarded by QueueLock()
    DWORD m_dwLastPass = 0;
    DWORD m_dwNextWake = 0;
    DWORD m_dwPollingTime = 0;
};

class CTimingInfo : public CZtrDeclaredBlock<CTimingInfo> {
public:
    static constexpr auto Declare() {
        return ZtrDeclare<CTimingInfo>(
            GenericMeta(
                {.clsid = &CLSID_GenericTimingInfo,
                 .name = "TimingInfo",
                 .company = "Kelvora",
                 .version = "2.2",
                 .libraries = "Generic",
                 .icons = ZtrIcons<22002, 22005, 22008, 1002>,
                 .description =
                     "Provides information about the timing of the input data.\nTimeStamp: the "
                     "output is the timestamp of the input data\nDeltaT: the output is the time "
                     "(in ms) elapsed between two successive activations\nFps: the output is the "
                     "number of input frames per second\nCounter: the output is the counter of "
                     "the input."}),
            ZtrInputs<1>{{AnyInput("Input")}}, ZtrOutputs<1>{{ScalarOutput("Output")}},
            ZtrParams<CTimingInfo, 1>{
                {ZtrParamDecl<CTimingInfo>(0, "Type", ZTRP_COMBO_PARAM, &CTimingInfo::m_iType,
                                           ZTRP_DESIGNTIME_FLAG)
                     .Options(ZtrLabels<"Delta T", "TimeStamp", "Frames per second", "Counter">)
                     .OnlyOptions()}});
    }

    using CZtrDeclaredBlock::CZtrDeclaredBlock;

    HRESULT OnParamChanged(int ID);
    STDMETHOD(Init)() override;
    STDMETHOD(Start)() override;
    STDMETHOD(Execute)(DWORD dwFlags, DWORD dwParams) override;

private:
    int m_iType = 0;  // 0 "Delta T", 1 "TimeStamp", 2 "Frames per second", 3 "Counter"
    ZTR_SCALAR_INIT_DATA m_outputInitData{0};
    DWORD m_dwLastTime = 0;
    DWORD m_dwLastCounter = 0;
};
