// Pins laid out as a running engine scheduler shows them to a block (zontara/scheduler_pins.h),
// over objects the caller owns, and a scheduler double that offers them as the engine does: it
// keeps the word each block gives for them, where the caller then shows the pins. Header-only: the
// SDKs that read these pins are the users' own.
#pragma once

#include <array>
#include <atomic>

#include "zontara/scheduler_pins.h"

namespace blockhost {

// Every pin linked and without a lock, each record holding the object Set gives it (NULL before:
// an input not linked).
template <int Inputs, int Outputs>
struct ShownPins {
    ShownPins() {
        layout.header.nInputs = Inputs;
        layout.header.nOutputs = Outputs;
        layout.header.pCurrentTime = &currentTime;
        for (int i = 0; i < Inputs; ++i)
            layout.records[i].pPin = &inputs[i];
        for (int i = 0; i < Outputs; ++i) {
            outputs[i].pPassWord.store(&pass);
            layout.records[Inputs + i].pPin = &outputs[i];
        }
    }
    ShownPins(const ShownPins&) = delete;
    ShownPins& operator=(const ShownPins&) = delete;

    void SetInput(int ID, void* object) { InputRecord(ID).pInterface = object; }
    void SetOutput(int ID, void* object) { OutputRecord(ID).pInterface = object; }
    ZtrHotPin& InputRecord(int ID) { return layout.records[ID]; }
    ZtrHotPin& OutputRecord(int ID) { return layout.records[Inputs + ID]; }
    const ZtrHotPins* Header() const { return &layout.header; }

    // The header and its records, one after the other as ZtrHotPins reads them.
    struct {
        ZtrHotPins header;
        std::array<ZtrHotPin, Inputs + Outputs> records{};
    } layout;
    std::array<ZtrInputPin, Inputs> inputs;
    std::array<ZtrOutputPin, Outputs> outputs;
    std::atomic<DWORD> currentTime{0};
    std::atomic<ULONGLONG> pass{1};
};

// A scheduler double (a class with the COM identity of IZontaraScheduler) that answers the
// engine's offer of the pins too. It has no pin table of its own to give.
template <class Scheduler>
class PinsOfferingScheduler : public Scheduler, public IZontaraSchedulerPins {
public:
    STDMETHOD(QueryInterface)(REFIID riid, void** ppv) override {
        if (riid == IID_IZontaraSchedulerPins) {
            *ppv = static_cast<IZontaraSchedulerPins*>(this);
            Scheduler::AddRef();
            return S_OK;
        }
        return Scheduler::QueryInterface(riid, ppv);
    }
    STDMETHOD_(ULONG, AddRef)() override { return Scheduler::AddRef(); }
    STDMETHOD_(ULONG, Release)() override { return Scheduler::Release(); }
    STDMETHOD(GetPinTable)(DWORD_PTR, const ZtrPinTable**) override { return E_NOTIMPL; }
    STDMETHOD(SetHotPinsSlot)(DWORD_PTR dwCookie, std::atomic<const ZtrHotPins*>* pSlot) override {
        slotCookie = dwCookie;
        slot = pSlot;
        return S_OK;
    }

    // Shows the block the pins, as the engine does while it runs the block (NULL: none).
    void Show(const ZtrHotPins* pins) { slot->store(pins, std::memory_order_release); }

    DWORD_PTR slotCookie = 0;
    std::atomic<const ZtrHotPins*>* slot = nullptr;
};

}  // namespace blockhost
