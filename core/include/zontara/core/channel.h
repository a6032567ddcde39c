// The link channel of one output of a block instance. It owns the datatype object the output
// publishes, knows every link leaving the output (into inputs and into parameters), decides at
// initialisation which inputs share the output's object and which need one of their own, and at
// every publication serves each consumer: shared inputs see the object at once, own copies are
// refreshed with CopyFrom, parameters receive the value converted to a parameter value.
//
// Threads: the patch's run control creates, initialises and releases a channel (one block at a
// time); Refresh runs on the producer's scheduler thread with the channel locked; consumers on
// other schedulers read under the same (recursive) lock. Whatever several threads read and write
// while the patch runs (time stamp, counter, the connections' flags and input call-backs) is
// atomic. The output's pin (interface, lock and set-by-the-block marks) is what the block's SDK
// reads directly.
#pragma once

#include <atomic>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/guid.h"
#include "platform/object.h"
#include "platform/types.h"
#include "zontara/core/channel_consumer.h"
#include "zontara/synchronizer.h"

class IChannelBlock;
class CDatatypeObject;
class CDatatypeType;
struct IDispatch;
struct IRemoteOutputEvents;

// Kinds of CChannel::AddConsumer.
inline constexpr int CHANNEL_INPUT_LINK = 0;
inline constexpr int CHANNEL_PARAM_LINK = 1;

class CChannel : public CObject, public ZtrOutputPin {
public:
    CChannel(IChannelBlock* pProducer, int nOutput);
    // Deletes every connection (input connections after their consumer forgot them) and releases
    // the watch pair. The patch must have been released first.
    ~CChannel() override;
    CChannel(const CChannel&) = delete;
    CChannel& operator=(const CChannel&) = delete;

    // Kind CHANNEL_INPUT_LINK: a connection into input nIndex of the consumer, refused (NULL) when
    // that input is already linked; it enters the consumer's input table and is in-place when an
    // output of the consumer names the input as its iInPlaceNdx. Kind CHANNEL_PARAM_LINK: a
    // connection into parameter nIndex. Any other kind: nIndex is an existing record, entered
    // again. The record is appended to the list.
    CChannelConsumer* AddConsumer(IChannelBlock* pConsumer, int nKind, INT_PTR nIndex);
    // The record leaves the list (an input connection also the consumer's input table) and is
    // deleted.
    void RemoveConsumer(CChannelConsumer* pConsumer);
    // In the order the links were made.
    const std::vector<CChannelConsumer*>& GetConsumers() const { return m_consumers; }

    IChannelBlock* GetProducer() const { return m_pProducer; }
    int GetOutputIndex() const { return m_nOutput; }

    // The output's effective datatype class: that of the channel feeding input iAnyNdx
    // (recursively, the null class when that input is not linked); else the declared class of input
    // iInPlaceNdx; else the output's own class.
    CLSID GetDatatypeCLSID() const;
    // The block declares the output's class or interface at initialisation; Release resets them.
    void SetOutputCLSID(REFCLSID clsid);
    void SetOutputIID(REFIID iid);

    // Makes the objects (once): the output's, the own copies and the locks. FALSE with a report
    // at Error level for the producer when a datatype cannot serve.
    BOOL Create();
    // Create, then initialises every object not yet initialised with the init data.
    BOOL Init(void* pInitData);
    // Releases every object, the locks and what the block declared; ready for the next Create.
    BOOL Release();
    BOOL IsCreated() const { return m_bCreated != 0; }

    // The channel lock, when some consumer runs on another scheduler.
    void Lock() {
        if (pLock != nullptr)
            pLock->Lock();
    }
    void Unlock() {
        if (pLock != nullptr)
            pLock->Unlock();
    }
    BOOL HasLock() const { return pLock != nullptr; }

    // The scheduler interface's output side. LockOutput takes the lock, forgets what the block
    // set since the last lock and hands out the output's interface. UnlockOutput stamps the
    // publication (time and counter unless the block set them), refreshes the consumers and gives
    // the lock back; E_FAIL when the refresh failed.
    void* LockOutput() { return LockPin(); }
    HRESULT UnlockOutput(DWORD dwCurrentTime);
    // UnlockOutput of the channel whose pin this is (the pin table's publication).
    static HRESULT UnlockOutputPin(ZtrOutputPin* pPin, DWORD dwCurrentTime);
    void SetOutputTimeStamp(DWORD dwTimeStamp);
    void SetOutputCounter(DWORD dwCounter);
    DWORD GetTimeStamp() const { return dwTimeStamp.load(std::memory_order_acquire); }
    // The time stamp itself, which a pass reads for the consumer whose main input it feeds.
    const std::atomic<DWORD>& TimeStampWord() const { return dwTimeStamp; }
    DWORD GetCounter() const { return dwCounter.load(std::memory_order_acquire); }
    // When the scheduler starts its blocks (on the producer's thread): time stamp, counter and
    // what the block set of them.
    void ResetCounter() {
        dwTimeStamp.store(0, std::memory_order_release);
        dwCounter.store(0, std::memory_order_release);
        bCounterSet = 0;
        bTimeStampSet = 0;
    }

    // The producer's scheduler hands the channel its pass number (producer's thread, before its
    // passes); NULL gives the fixed word of no scheduler. New data the consumers have stays new
    // in the current pass of the new word.
    void BindPassWord(const std::atomic<ULONGLONG>* pPassWord);
    // A consumer's new data: published to all at once in the current pass, or to it alone.
    bool HasNewDataFor(const CChannelConsumer* pConsumer) const;

    // Serves every consumer after a publication (producer's thread, channel locked). FALSE when a
    // value could not be converted for a parameter; the consumers after it are not served.
    BOOL Refresh() {
        BOOL bResult = TRUE;
        if (OnlyRaisesNewData())
            RaiseNewData();
        else
            bResult = RefreshEach();
        if (m_bFirstDataAwaited != 0) [[unlikely]]
            NotifyFirstData();
        return bResult;
    }
    // Clears the new data of every connection.
    void ClearNewData();

    CDatatypeObject* GetDatatypeObject() const { return m_pObject; }
    CDatatypeType* GetDatatypeType() const { return m_pType; }
    // The output's iidDataType on the output's object.
    void* GetOutputInterface() const { return pInterface; }

    // The remote-control watch: both given, each gets a reference and is kept; otherwise neither.
    // Every refresh then hands the object's IDispatch to the sink.
    void SetRemoteInterfaces(IDispatch* pOutput, IRemoteOutputEvents* pSink);

    // A refresh of links into inputs that share the output's object only raises their new-data
    // flags; anything else (a parameter link, a copy, an in-place source lock, an input call-back)
    // takes the full round. The plan follows every change of the links and their objects.
    void UpdateRefreshPlan();
    // A consumer set an input call-back: from now on every refresh takes the full round (set from
    // the consumer's thread while the producer refreshes, so never taken back).
    void NoteInputCallback() { bAnyCallback.store(true, std::memory_order_release); }

private:
    // Create's steps, in order; each FALSE after its report.
    BOOL MakeObjects();
    BOOL CheckTypelessLinks(REFCLSID clsid, CDatatypeType* pType) const;
    BOOL MakeOutputObject(REFCLSID clsid, CDatatypeType* pType);
    BOOL FindOutputInterface();
    BOOL SeparateInPlaceSharers();
    BOOL CopyForOtherSchedulers();
    BOOL CopyInPlaceForOtherSchedulers();
    // The channel lock when a consumer runs elsewhere, then each input's lock, object and
    // interface.
    BOOL BindConsumers();
    bool IsOnOtherScheduler(const CChannelConsumer* pConsumer) const;
    void ReleaseObjects();
    BOOL MakeOwnCopy(CChannelConsumer* pConsumer);
    void RefreshParam(CChannelConsumer* pConsumer, BOOL& bResult);
    // CopyFrom into an input's own copy, under the connection lock.
    void RefreshCopy(CChannelConsumer* pConsumer);
    // Refresh's full round: each consumer as its kind, copy, call-back and the watch need.
    BOOL RefreshEach();
    // UnlockOutput beyond its common case, kept apart so that the common case makes no call.
    [[gnu::noinline]] HRESULT RefreshAndUnlock();
    // The common case of a refresh: every consumer reads the output's object itself and only
    // learns that it changed; nobody watches.
    bool OnlyRaisesNewData() const {
        return bOnlySharedInputs && !bAnyCallback.load(std::memory_order_acquire) &&
               !bWatched.load(std::memory_order_acquire);
    }
    // Every consumer at once: they compare the pass with their scheduler's.
    void RaiseNewData() { llPublishedPass.store(CurrentPass(), std::memory_order_release); }
    // Consumer by consumer (the full round, and SetNewData).
    void RaiseNewDataOf(CChannelConsumer* pConsumer) const;
    void ClearNewDataOf(CChannelConsumer* pConsumer);
    friend class CChannelConsumer;
    void NotifyWatch();
    // A required input (other than the main one) of a block on another scheduler: that block may
    // be held back until the input's first data, which its scheduler learns of from the channel.
    bool IsAwaitedElsewhere(const CChannelConsumer* pConsumer) const;
    // After the first refresh: tells those blocks' schedulers, once.
    void NotifyFirstData();
    void Report(int nLevel, const char* pchText) const;
    void ReportNotImplemented(REFIID iid) const;
    void ReportCannotInstantiate() const;
    CChannelConsumer* InPlaceConnection() const;
    // The channel feeding the input whose class this output takes (iAnyNdx); NULL when the
    // output's class is settled here, and then it is in clsid (the null class for an unlinked
    // input).
    const CChannel* ClassFeed(CLSID& clsid) const;

    // What every publication reads and writes is the pin's (the plan of UpdateRefreshPlan, the
    // call-back and watch marks, the stamps and the published pass).
    std::vector<CChannelConsumer*> m_consumers;

    int m_nParamLinks = 0;  // of the consumers
    IChannelBlock* m_pProducer;
    int m_nOutput;
    CDatatypeType* m_pType = nullptr;
    CDatatypeObject* m_pObject = nullptr;
    // The lock the pin's pLock points at, when there is one.
    std::unique_ptr<CCritSecSynchronizer> m_pOwnLock;
    // An in-place output's: the lock of the connection whose object it publishes (none when that
    // input runs on its producer's scheduler).
    CSynchronizer* m_pSourceLock = nullptr;
    BYTE m_bClassSet = 0;
    BYTE m_bInterfaceSet = 0;
    BYTE m_bCreated = 0;
    // Some consumer IsAwaitedElsewhere, and no refresh has served it yet (producer's thread once
    // the channel is made).
    BYTE m_bFirstDataAwaited = 0;
    std::mutex m_watchLock;
    IDispatch* m_pWatchOutput = nullptr;
    IRemoteOutputEvents* m_pWatchSink = nullptr;
};

// The instance's in-place check at patch initialisation: every other input that reads the same
// datatype object as an in-place input, without a copy of its own, gets one (of its declared
// class, or the class of the channel feeding it), initialised like the object it shared and
// refreshed by its channel from then on. FALSE with a report at Error level for the instance when
// a datatype cannot serve.
BOOL SeparateInPlaceInputs(IChannelBlock* pInstance);
