// The engine's pins as the SDK reads them without a call: a private offer of the engine's
// scheduler, beside its COM interfaces. A block locks and unlocks its pins several times per pass,
// and through the interface each of those calls crosses three layers to reach a lock, a flag and
// a pointer; with the table it reaches them at once. An engine that does not offer the table (or a
// host that stands in for the engine) is served through the scheduler interface as before.
//
// The table belongs to the engine's block instance and stays valid from the block's connection to
// its disconnection. Its entries follow the links as the engine makes and removes them (while the
// patch is not locked); a pin's fields are the engine's own and are read, never written, by the
// SDK apart from what LockPin and UnlockPin do.
#pragma once

#include <atomic>

#include "platform/guid.h"
#include "platform/types.h"
#include "platform/unknown.h"
#include "zontara/synchronizer.h"

// One link into an input: what the input's lock and unlock touch.
struct ZtrInputPin {
    // The interface the input asked for, on the object it reads.
    void* pInterface = nullptr;
    // Taken while the input is locked when the producer runs on another scheduler (or the object
    // is an in-place input's that another scheduler refreshes); NULL otherwise.
    CSynchronizer* pLock = nullptr;
    // Set while the input is locked and while a copy is made into its object.
    std::atomic<bool> bBusy{false};

    void* LockPin() {
        if (pLock != nullptr)
            pLock->Lock();
        bBusy.store(true, std::memory_order_release);
        return pInterface;
    }
    void UnlockPin() {
        bBusy.store(false, std::memory_order_release);
        if (pLock != nullptr)
            pLock->Unlock();
    }
};

// The pass number a publication carries before any: no scheduler ever reaches it.
inline constexpr ULONGLONG ZTR_NEVER_PUBLISHED = ~0ULL;

// One output's channel: what the output's lock touches, and the publication as its consumers read
// it. The unlock publishes, which is the engine's work (ZtrPinTable::pfnUnlockOutput); its common
// case (PublishesAtOnce) the SDK may do itself (PublishAtOnce).
struct ZtrOutputPin {
    // The output's interface on the object it publishes.
    void* pInterface = nullptr;
    // The channel lock, when some consumer runs on another scheduler; NULL otherwise.
    CSynchronizer* pLock = nullptr;
    // What the block set since its lock; only the producer's thread touches them.
    BYTE bCounterSet = 0;
    BYTE bTimeStampSet = 0;
    // Every consumer reads the output's object itself (no copy, parameter or in-place source
    // lock); the engine keeps it while the patch is not running.
    BYTE bOnlySharedInputs = 1;
    // Set from other threads while the producer publishes: an input call-back was set, a remote
    // client watches the output.
    std::atomic<bool> bAnyCallback{false};
    std::atomic<bool> bWatched{false};
    // The publication's stamps; only the producer's thread writes them.
    std::atomic<DWORD> dwTimeStamp{0};
    std::atomic<DWORD> dwCounter{0};
    // The pass of the producer's scheduler in which the output was last published to every
    // consumer at once: a consumer has new data while that pass is the scheduler's current one,
    // so the end of the pass clears it for all of them without touching any.
    std::atomic<ULONGLONG> llPublishedPass{ZTR_NEVER_PUBLISHED};
    // The current pass number of the producer's scheduler (a fixed word while there is none).
    std::atomic<const std::atomic<ULONGLONG>*> pPassWord{nullptr};

    void* LockPin() {
        if (pLock != nullptr)
            pLock->Lock();
        bCounterSet = 0;
        bTimeStampSet = 0;
        return pInterface;
    }
    ULONGLONG CurrentPass() const {
        return pPassWord.load(std::memory_order_acquire)->load(std::memory_order_acquire);
    }
    // A publication needs no more than its stamps and its pass: no lock to give back, nobody to
    // copy to, call or notify.
    bool PublishesAtOnce() const {
        return pLock == nullptr && bOnlySharedInputs != 0 &&
               !bAnyCallback.load(std::memory_order_acquire) &&
               !bWatched.load(std::memory_order_acquire);
    }
    // Stamps what the block did not set (time stamp := dwCurrentTime, counter + 1); PublishAtOnce
    // also marks the current pass. Only the producer's thread writes the counter: no RMW needed.
    void StampPublication(DWORD dwCurrentTime) {
        if (!bTimeStampSet)
            dwTimeStamp.store(dwCurrentTime, std::memory_order_release);
        if (!bCounterSet)
            dwCounter.store(dwCounter.load(std::memory_order_relaxed) + 1,
                            std::memory_order_release);
    }
    void PublishAtOnce(DWORD dwCurrentTime) {
        StampPublication(dwCurrentTime);
        llPublishedPass.store(CurrentPass(), std::memory_order_release);
    }
};

// Input ID's link (NULL while the input is not linked) and output ID's channel side by side: a
// block's pin calls read one short array.
struct ZtrPinSlot {
    ZtrInputPin* pInput = nullptr;
    ZtrOutputPin* pOutput = nullptr;
};

struct ZtrPinTable {
    // As many slots as the larger of the two counts.
    const ZtrPinSlot* pSlots = nullptr;
    DWORD nInputs = 0;
    DWORD nOutputs = 0;
    // The scheduler's time of the block's execution: the publication's stamp unless the block set
    // one.
    const std::atomic<DWORD>* pCurrentTime = nullptr;
    // Stamps the publication, serves the consumers and gives the channel lock back; E_FAIL when a
    // consumer could not be served.
    HRESULT (*pfnUnlockOutput)(ZtrOutputPin* pPin, DWORD dwCurrentTime) = nullptr;

    // The unlock of a locked output: published at the scheduler's current time.
    HRESULT Publish(ZtrOutputPin* pPin) const {
        return pfnUnlockOutput(pPin, pCurrentTime->load(std::memory_order_relaxed));
    }

    // NULL outside the tables, as the interface's pin calls reach nothing there.
    ZtrInputPin* Input(int ID) const {
        return static_cast<DWORD>(ID) < nInputs ? pSlots[ID].pInput : nullptr;
    }
    ZtrOutputPin* Output(int ID) const {
        return static_cast<DWORD>(ID) < nOutputs ? pSlots[ID].pOutput : nullptr;
    }
};

// One pin as a running scheduler resolved it for the pass: the object's interface and the lock
// that LockPin would read, and the pin itself (a ZtrInputPin or a ZtrOutputPin; NULL for an input
// that is not linked).
struct ZtrHotPin {
    void* pInterface = nullptr;
    CSynchronizer* pLock = nullptr;
    void* pPin = nullptr;
};

// A block's pins as its scheduler laid them out for its passes: this header, then nInputs input
// pins and nOutputs output pins, in the scheduler's one array of all its blocks' records. The
// engine shows it to the block's SDK while the scheduler runs the block (from the scheduler's
// start to its stop) and never changes it while shown.
struct ZtrHotPins {
    DWORD nInputs = 0;
    DWORD nOutputs = 0;
    // As ZtrPinTable::pCurrentTime.
    const std::atomic<DWORD>* pCurrentTime = nullptr;

    const ZtrHotPin* Pins() const { return reinterpret_cast<const ZtrHotPin*>(this + 1); }
    const ZtrHotPin& Input(DWORD ID) const { return Pins()[ID]; }
    const ZtrHotPin& Output(DWORD ID) const { return Pins()[nInputs + ID]; }

    // What an SDK may do on these pins itself, with the results the engine's calls give. Each
    // step answers false (or NULL) with nothing done when the pin is outside the table or the step
    // needs the engine (a lock to take, consumers to serve): the SDK then makes the call.

    // Input ID when its lock and unlock only mark it (no lock to take).
    [[gnu::always_inline]] const ZtrHotPin* FreeInput(int ID) const {
        if (static_cast<DWORD>(ID) >= nInputs)
            return nullptr;
        const ZtrHotPin& pin = Input(static_cast<DWORD>(ID));
        return pin.pLock == nullptr ? &pin : nullptr;
    }
    // Marks a free input locked or unlocked; an input not linked has nothing to mark.
    [[gnu::always_inline]] static void MarkInput(const ZtrHotPin& pin, bool bBusy) {
        if (pin.pPin != nullptr)
            static_cast<ZtrInputPin*>(pin.pPin)->bBusy.store(bBusy, std::memory_order_release);
    }
    // Locks output ID when it has no lock to take: the block's stamps start unset.
    [[gnu::always_inline]] const ZtrHotPin* LockFreeOutput(int ID) const {
        if (static_cast<DWORD>(ID) >= nOutputs)
            return nullptr;
        const ZtrHotPin& pin = Output(static_cast<DWORD>(ID));
        if (pin.pLock != nullptr)
            return nullptr;
        auto* pOutput = static_cast<ZtrOutputPin*>(pin.pPin);
        pOutput->bCounterSet = 0;
        pOutput->bTimeStampSet = 0;
        return &pin;
    }
    // Unlocks output ID when its publication needs no more than its stamps and its pass.
    [[gnu::always_inline]] bool PublishAtOnce(int ID) const {
        if (static_cast<DWORD>(ID) >= nOutputs)
            return false;
        auto* pOutput = static_cast<ZtrOutputPin*>(Output(static_cast<DWORD>(ID)).pPin);
        if (!pOutput->PublishesAtOnce())
            return false;
        pOutput->PublishAtOnce(pCurrentTime->load(std::memory_order_relaxed));
        return true;
    }
};
static_assert(sizeof(ZtrHotPins) % alignof(ZtrHotPin) == 0, "the pins follow the header");

// {7D3E9A41-5C2B-4F18-9E6A-2B8C1D0F4A73}: answered by the engine's scheduler tear-off only.
inline constexpr IID IID_IZontaraSchedulerPins = {
    0x7D3E9A41, 0x5C2B, 0x4F18, {0x9E, 0x6A, 0x2B, 0x8C, 0x1D, 0x0F, 0x4A, 0x73}};

struct IZontaraSchedulerPins : IUnknown {
    // The block's table, valid until the block disconnects from the scheduler; E_NOTIMPL when the
    // cookie's pins are not the engine's own.
    STDMETHOD(GetPinTable)(DWORD_PTR dwCookie, const ZtrPinTable** ppTable) PURE;
    // The word where the engine shows the block its ZtrHotPins (NULL while there are none); the
    // word must stay valid until the block disconnects. NULL forgets a word given before.
    STDMETHOD(SetHotPinsSlot)(DWORD_PTR dwCookie, std::atomic<const ZtrHotPins*>* pSlot) PURE;
};
