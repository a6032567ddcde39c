// One link leaving an output: into an input of another block (CInputConnection) or into one of its
// parameters (CParamConnection). An input connection carries what the consumer reads: the
// datatype object (the channel's own, or a copy of its own), the interface the input asked for,
// the lock that guards the object against the producer, the input call-back and the flags. The
// input's pin (interface, lock and busy flag) is what the block's SDK reads directly.
#pragma once

#include <atomic>

#include "platform/object.h"
#include "platform/types.h"
#include "zontara/callbacks.h"
#include "zontara/scheduler_pins.h"
#include "zontara/synchronizer.h"

class IChannelBlock;
class CChannel;
class CDatatypeObject;

class CChannelConsumer : public CObject, public ZtrInputPin {
public:
    CChannelConsumer(CChannel* pChannel, IChannelBlock* pProducer, IChannelBlock* pConsumer,
                     int nOutput, int nIndex)
        : m_pProducer(pProducer),
          m_pConsumer(pConsumer),
          m_nOutput(nOutput),
          m_nIndex(nIndex),
          m_pChannel(pChannel) {}
    ~CChannelConsumer() override = default;
    CChannelConsumer(const CChannelConsumer&) = delete;
    CChannelConsumer& operator=(const CChannelConsumer&) = delete;

    // 1 for a link into a parameter, 0 for a link into an input.
    virtual BOOL IsParamLink() const = 0;

    IChannelBlock* GetProducer() const { return m_pProducer; }
    IChannelBlock* GetConsumer() const { return m_pConsumer; }
    int GetOutputIndex() const { return m_nOutput; }
    // The input's index, or the parameter's ID.
    int GetIndex() const { return m_nIndex; }
    CChannel* GetChannel() const { return m_pChannel; }

    // What the input reads, from the channel's Create to its Release.
    CDatatypeObject* GetDatatypeObject() const { return m_pObject; }
    void* GetInputInterface() const { return pInterface; }

    // Set on the consumer's thread, called on the producer's. The channel counts the links that
    // have one.
    void SetInputCallback(ZTR_InputCallback pfnCallback, DWORD_PTR dwUserData);
    ZTR_InputCallback GetInputCallback() const {
        return m_pfnCallback.load(std::memory_order_acquire);
    }
    DWORD_PTR GetInputCallbackData() const {
        return m_dwCallbackData.load(std::memory_order_relaxed);
    }

    // Set by every publication, cleared by the end of each pass of the producer's scheduler.
    BOOL HasNewData() const;
    void SetNewData(BOOL bNewData);
    // The pass of the producer's scheduler in which this consumer alone was served, which a pass
    // reads for the consumer's main input beside the channel's own (ZtrOutputPin).
    const std::atomic<ULONGLONG>& ServedPassWord() const { return m_llServedPass; }
    // Set while the input is locked and while a copy is made into its object.
    BOOL IsBusy() const { return bBusy.load(std::memory_order_acquire) ? TRUE : FALSE; }
    // The input is the in-place input of some output of the consumer.
    BOOL IsInPlace() const { return m_bInPlace; }
    void SetInPlace(BOOL bInPlace) { m_bInPlace = bInPlace ? 1 : 0; }
    BOOL HasOwnCopy() const { return m_bOwnCopy; }
    BOOL HasOwnCopyForOtherScheduler() const { return m_bOwnCopyOther; }
    BOOL HasAnyCopy() const { return m_bOwnCopy != 0 || m_bOwnCopyOther != 0; }

    // The consumer's LockInput and UnlockInput: the connection lock (when the consumer runs on
    // another scheduler than the producer) and the busy flag.
    void Lock() { LockPin(); }
    void Unlock() { UnlockPin(); }
    BOOL HasLock() const { return pLock != nullptr; }

private:
    friend class CChannel;
    friend BOOL SeparateInPlaceInputs(IChannelBlock* pInstance);

    // Beside the pin: the pass of the producer's scheduler in which a publication that serves
    // its consumers one by one served this one.
    std::atomic<ULONGLONG> m_llServedPass{ZTR_NEVER_PUBLISHED};
    IChannelBlock* m_pProducer;
    IChannelBlock* m_pConsumer;
    int m_nOutput;
    int m_nIndex;
    CChannel* m_pChannel;
    CDatatypeObject* m_pObject = nullptr;
    std::atomic<ZTR_InputCallback> m_pfnCallback{nullptr};
    std::atomic<DWORD_PTR> m_dwCallbackData{0};
    BYTE m_bInPlace = 0;
    BYTE m_bOwnCopy = 0;
    BYTE m_bOwnCopyOther = 0;
};

class CInputConnection : public CChannelConsumer {
public:
    using CChannelConsumer::CChannelConsumer;
    BOOL IsParamLink() const override { return FALSE; }
};

class CParamConnection : public CChannelConsumer {
public:
    using CChannelConsumer::CChannelConsumer;
    BOOL IsParamLink() const override { return TRUE; }
};
