// Blocks that move values between schedulers: CDecoupler ("Decoupler") hands each input value to
// a scheduler of its own, so the blocks behind it run on a new thread; CCoupler ("Coupler") joins
// two inputs of different schedulers on its own scheduler.
#pragma once

#include <atomic>

#include "generic_block.h"
#include "generic_clsids.h"
#include "platform/guid.h"
#include "platform/types.h"
#include "platform/unknown.h"
#include "value_copies.h"

class CDecoupler : public CZtrDeclaredBlock<CDecoupler> {
public:
    static constexpr auto Declare() {
        return ZtrDeclare<CDecoupler>(
            GenericMeta(
                {.clsid = &CLSID_GenericDecoupler,
                 .name = "Decoupler",
                 .company = "Kelvora",
                 .version = "2.2",
                 .libraries = "Generic",
                 .icons = ZtrIcons<22004, 28006>,
                 .description = "Causes the depending blocks to be managed by a new scheduler.",
                 .execution = ZtrExecution::ActiveEvent}),
            ZtrInputs<1>{{AnyInput("Input")}}, ZtrOutputs<1>{{AnyOutput("Output")}},
            ZtrParams<CDecoupler, 1>{{ZtrParamDecl<CDecoupler>(
                0, "Can lose data", ZTRP_BOOLEAN_PARAM, &CDecoupler::m_bCanLoseData,
                ZTRP_DESIGNTIME_FLAG | ZTRP_RUNTIME_FLAG)}});
    }

    using CZtrDeclaredBlock::CZtrDeclaredBlock;
    ~CDecoupler() override;

    HRESULT OnParamChanged(int ID);
    STDMETHOD(Init)() override;
    STDMETHOD(Start)() override;
    STDMETHOD(Execute)(DWORD dwFlags, DWORD dwParams) override;
    STDMETHOD(Stop)() override;
    STDMETHOD(Done)() override;

private:
    static void OnInput(int ID, DWORD_PTR dwUserData);
    void TakeValue();
    void EmptyQueue();

    std::atomic<bool> m_bCanLoseData{true};
    CValueCopyMaker m_maker;
    // The queue is filled on the producer's thread and emptied on the block's own.
    CZtrCriticalSection& QueueLock() { return m_queueLock; }
    CZtrCriticalSection m_queueLock;
    CValueCopyQueue m_queue;  // guarded by QueueLock()
    HANDLE m_hWake = nullptr;
};

class CCoupler : public CZtrDeclaredBlock<CCoupler> {
public:
    static constexpr auto Declare() {
        return ZtrDeclare<CCoupler>(
            GenericMeta({.clsid = &CLSID_GenericCoupler,
                         .name = "Coupler",
                         .company = "Kelvora",
                         .version = "2.2",
                         .libraries = "Generic",
                         .registered = false,
                         .icons = ZtrIcons<1003>,
                         .description = "Ensures that both outputs are managed by the same "
                                        "scheduler, even if the two inputs are in different "
                                        "schedulers.",
                         .execution = ZtrExecution::ActiveEvent}),
            ZtrInputs<2>{{AnyInput("Input 0"), AnyInput("Input 1")}},
            // Each output is in place on its own input, so each input's value is published on
            // this block's scheduler.
            ZtrOutputs<2>{{AnyOutput("Output 0", 0, 0), AnyOutput("Output 1", 1, 1)}});
    }

    using CZtrDeclaredBlock::CZtrDeclaredBlock;
    ~CCoupler() override;

    STDMETHOD(Init)() override;
    STDMETHOD(Execute)(DWORD dwFlags, DWORD dwParams) override;
    STDMETHOD(Done)() override;

private:
    static void OnInput(int ID, DWORD_PTR dwUserData);

    // Whether input 1 received a value since the last pass.
    std::atomic<bool> m_bArrived1{false};
    HANDLE m_hWake = nullptr;
};
