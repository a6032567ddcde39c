// ReceiveFromNetwork and "ReceiveFromNetwork - With Input Sync": the values of another patch's
// output, streamed over TCP, published on an output that takes the stream's class and init data.
// The sync variant only declares an input, so that a patch can order its Init after the sender's.
//
// Listening lasts from the connection to the scheduler to the disconnection; one sender is served
// at a time, and a few more wait behind it. A sender that announces sizes beyond the stream's
// bounds, sends a header unlike the first one, a value its datatype does not take, leaves in the
// middle of a value or takes longer than "Value timeout" over one (its header from its connection,
// a value from its first byte to its last) is dropped with one message, and the next sender is
// served, in Init as in the run: a peer that connects and sends nothing, or trickles a byte at a
// time, cannot hold the port.
#include <sys/socket.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>

#include "network_block.h"
#include "platform/sync.h"
#include "stream_format.h"
#include "stream_watcher.h"
#include "zontara/datatypes/generic_pins.h"
#include "zontara/sdk/component_table.h"
#include "zontara/sdk/pin_locks.h"
#include "zontara/sdk/private_datatype.h"
#include "zontara/sdk/sdk_startup.h"

namespace {

constexpr const char kDescription[] =
    "This block will read from the network a stream of the specified datatype";
// How long Init waits for a sender: Init holds up the whole patch's lock, so a sender that never
// comes must not hold it for ever.
constexpr int kWaitForSenderMs = 30 * 1000;
// A value of the largest size takes a second or two even over a slow network; a sender this far
// behind has stalled.
constexpr int kDefaultValueTimeoutMs = 10 * 1000;

using Clock = std::chrono::steady_clock;

class CReceiveFromNetwork : public CZtrDeclaredBlock<CReceiveFromNetwork> {
public:
    static constexpr auto Declare() {
        using B = CReceiveFromNetwork;
        constexpr ZtrBlockMeta kMeta = NetworkMeta({.clsid = &CLSID_NetReceiveFromNetwork,
                                                    .name = "ReceiveFromNetwork",
                                                    .version = "2.3",
                                                    .libraries = "Input.Network;Network.Input",
                                                    .icons = ZtrIcons<kReceiveIcon>,
                                                    .description = kDescription,
                                                    .execution = ZtrExecution::ActiveEvent});
        constexpr ZtrOutputs<1> kOutputs{{{"Data", CLSID_NULL, IID_IZontaraDatatype, -1, -1}}};
        constexpr auto kParams =
            ZtrParams<B, 2>{{ZtrParamDecl<B>(0, "Port", ZTRP_INTEGER_PARAM, &B::m_port, kNetBounded)
                                 .Min(1)
                                 .Max(65535),
                             ZtrParamDecl<B>(1, "Value timeout", ZTRP_INTEGER_PARAM,
                                             &B::m_valueTimeoutMs, kNetBounded)
                                 .Unit("ms")
                                 .Min(1)
                                 .Max(3600 * 1000)}};
        return ZtrDeclareVariants(
            ZtrDeclare<B>(kMeta, ZtrInputs<0>{}, kOutputs, kParams),
            ZtrDeclare<B>(ZtrVariantMeta(kMeta, &CLSID_NetReceiveFromNetworkSync,
                                         "ReceiveFromNetwork - With Input Sync"),
                          ZtrInputs<1>{{{"Sync", CLSID_DTBang, IID_IZontaraDatatype,
                                         ZTRIF_REQUIRED_INITIALIZATION}}},
                          kOutputs, kParams));
    }
    using CZtrDeclaredBlock::CZtrDeclaredBlock;

    ~CReceiveFromNetwork() override {
        m_watcher.Stop();
        CloseWake();
        ReleaseProbe();
    }

    void OnConnectToScheduler() override {
        CZtrDeclaredBlock::OnConnectToScheduler();
        int port = 0;
        {
            ztr::sdk::CParamLockGuard guard(ParamLock());
            port = m_port;
        }
        SocketError error;
        const auto refused = [this] {
            PrintMessage(
                "CReceiveFromNetwork -- Senders refused: at most %zu may wait behind the one "
                "served\n",
                kMostWaitingSenders);
        };
        if (!m_watcher.Start(port, &error, refused)) {
            PrintMessage("CReceiveFromNetwork::OnConnectToScheduler: Error %s\n",
                         error.text.c_str());
        }
    }

    void OnDisconnectFromScheduler() override {
        m_watcher.Stop();
        CZtrDeclaredBlock::OnDisconnectFromScheduler();
    }

    STDMETHOD(Init)() override {
        TakeTimeout();
        m_reader.ExpectHeader();
        // A sender dropped here makes way for the next one, within the one wait for a sender.
        const Clock::time_point giveUp = Clock::now() + std::chrono::milliseconds(kWaitForSenderMs);
        for (;;) {
            const StreamPeer peer = m_watcher.WaitForPeer(MillisecondsUntil(giveUp));
            if (peer.fd < 0) {
                ReportNetworkError("Init", SocketErrorOf(ETIMEDOUT));
                return E_FAIL;
            }
            Adopt();
            const HeaderRead read = ReadHeader(peer.fd, giveUp);
            if (read == HeaderRead::Done) {
                break;
            }
            m_watcher.DropPeer();
            if (read == HeaderRead::OutOfTime) {
                return E_FAIL;
            }
        }
        m_class = m_reader.Class();
        m_initData.assign(m_reader.InitData().begin(),
                          m_reader.InitData().begin() + m_reader.InitDataSize());
        SetOutputCLSID(0, m_class);
        // The reader's buffer carries zeros after the announced bytes (see kNetInitDataSlack).
        SetOutputInitData(0, const_cast<BYTE*>(m_reader.InitData().data()));
        if (FAILED(ZtrGetErrorCode()) || !MakeProbe()) {
            PrintError("Failed to initialize network output.\n");
            m_watcher.DropPeer();
            return E_FAIL;
        }
        m_reader.TakeValue();
        CloseWake();
        m_wake = CreateEvent(nullptr, TRUE, FALSE, nullptr);
        SetWakeEvent(m_wake);
        m_watcher.Watch(m_wake);
        return S_OK;
    }

    STDMETHOD(Execute)(DWORD, DWORD) override {
        ResetEvent(m_wake);
        TakeTimeout();
        Adopt();
        const HRESULT hr = Step();
        // A sender dropped by the step, or for its time-out, hands the port to the next.
        Adopt();
        if (Overdue()) {
            Drop(TimeoutText().c_str());
            Adopt();
        }
        m_watcher.Rearm();
        return hr;
    }

    STDMETHOD(Done)() override {
        m_watcher.Unwatch();
        m_watcher.DropPeer();
        CloseWake();
        ReleaseProbe();
        return S_OK;
    }

private:
    enum class HeaderRead { Done, Dropped, OutOfTime };

    static int MillisecondsUntil(Clock::time_point when) {
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(when - Clock::now());
        return static_cast<int>(std::clamp<long long>(left.count(), 0, kWaitForSenderMs));
    }

    // Reads the header and init data of the sender served, waiting for them until its header's
    // deadline or until Init gives up waiting for a sender (reported in either case).
    HeaderRead ReadHeader(int peer, Clock::time_point giveUp) {
        for (;;) {
            const bool ownDeadline = m_recordDeadline <= giveUp;
            if (!m_watcher.WaitReadable(
                    peer, MillisecondsUntil(ownDeadline ? m_recordDeadline : giveUp))) {
                if (ownDeadline && Clock::now() >= m_recordDeadline) {
                    PrintMessage("CReceiveFromNetwork::Init -- Sender dropped: %s\n",
                                 TimeoutText().c_str());
                    return HeaderRead::Dropped;
                }
                ReportNetworkError("Init", SocketErrorOf(ETIMEDOUT));
                return HeaderRead::OutOfTime;
            }
            const ssize_t n = ::recv(peer, m_reader.Space(), m_reader.Missing(), MSG_DONTWAIT);
            if (n < 0 && (errno == EAGAIN || errno == EINTR)) {
                continue;
            }
            if (n < 0) {
                ReportNetworkError("Init", SocketErrorOf(errno));
                return HeaderRead::Dropped;
            }
            if (n == 0) {
                PrintMessage("CReceiveFromNetwork::Init -- The sender left before its header\n");
                return HeaderRead::Dropped;
            }
            switch (Commit(static_cast<std::size_t>(n))) {
                case CNetStreamReader::Event::HeaderDone:
                    return HeaderRead::Done;
                case CNetStreamReader::Event::Refused:
                    PrintMessage("CReceiveFromNetwork::Init -- Sender dropped: %s\n",
                                 m_reader.Refusal().c_str());
                    return HeaderRead::Dropped;
                default:
                    break;
            }
        }
    }

    // Takes on the sender the watcher serves when it is a new one: its header is due within the
    // time-out from its connection. What it sent while it waited behind another sender counts,
    // so one that waited long is still served if its header came in time.
    void Adopt() {
        const StreamPeer peer = m_watcher.Peer();
        if (peer.fd < 0 || peer.serial == m_servedSerial) {
            return;
        }
        m_servedSerial = peer.serial;
        m_reader.ExpectHeader();
        m_recordDeadline = peer.acceptedAt + std::chrono::milliseconds(m_timeoutMs);
        m_watcher.WakeAt(m_recordDeadline);
    }

    // One step: at most one value, and of it only what has arrived. A size that arrives whole is
    // followed in the same step by what has arrived of its payload.
    HRESULT Step() {
        for (int pass = 0; pass < 2; ++pass) {
            const int peer = m_watcher.Peer().fd;
            if (peer < 0 || !ReadableNow(peer)) {
                return S_OK;
            }
            const bool inValue = m_reader.InValue();
            const ssize_t n = ::recv(peer, m_reader.Space(), m_reader.Missing(), MSG_DONTWAIT);
            if (n < 0) {
                if (errno == EAGAIN || errno == EINTR) {
                    return S_OK;
                }
                ReportNetworkError("Execute", SocketErrorOf(errno));
                Drop(nullptr);
                return S_OK;
            }
            if (n == 0) {
                // A sender that closes between values ends its stream; one that closes inside a
                // value or a header has sent a value that will never be whole.
                Drop(m_reader.AtBoundary() ? nullptr : "it left in the middle of a value");
                return S_OK;
            }
            switch (Commit(static_cast<std::size_t>(n))) {
                case CNetStreamReader::Event::Refused:
                    Drop(m_reader.Refusal().c_str());
                    return S_OK;
                case CNetStreamReader::Event::HeaderDone:
                    if (!SameStream()) {
                        Drop("its stream is not of the output's datatype and init data");
                        return S_OK;
                    }
                    m_reader.TakeValue();
                    return S_OK;
                case CNetStreamReader::Event::ValueDone:
                    return Publish();
                default:
                    break;
            }
            if (inValue || !m_reader.InValue()) {
                return S_OK;
            }
            if (m_reader.Grew()) {
                // Room for a whole value in the socket, as the sender sizes its own.
                const int bytes = static_cast<int>(m_reader.ValueSize() + kNetValueSizeSize);
                ::setsockopt(peer, SOL_SOCKET, SO_RCVBUF, &bytes, sizeof bytes);
            }
        }
        return S_OK;
    }

    // Commits what the socket gave; a value that begins here must end within the time-out, a
    // deadline the watcher wakes the block at (a header's runs from the connection, see Adopt).
    CNetStreamReader::Event Commit(std::size_t count) {
        const bool valueBegins = m_reader.AtBoundary() && !m_reader.InHeader();
        const CNetStreamReader::Event event = m_reader.Commit(count);
        if (event == CNetStreamReader::Event::HeaderDone ||
            event == CNetStreamReader::Event::ValueDone) {
            m_watcher.NoWake();
        } else if (valueBegins && event == CNetStreamReader::Event::None) {
            m_recordDeadline = Clock::now() + std::chrono::milliseconds(m_timeoutMs);
            m_watcher.WakeAt(m_recordDeadline);
        }
        return event;
    }

    // A record begun (a header is begun from the connection) that is not whole by its deadline,
    // once the sender's socket holds nothing more of it.
    bool Overdue() {
        const int peer = m_watcher.Peer().fd;
        return peer >= 0 && (m_reader.InHeader() || !m_reader.AtBoundary()) &&
               Clock::now() >= m_recordDeadline && !ReadableNow(peer);
    }

    std::string TimeoutText() const {
        return "it did not send a whole header or value within " + std::to_string(m_timeoutMs) +
               " ms";
    }

    void TakeTimeout() {
        ztr::sdk::CParamLockGuard guard(ParamLock());
        m_timeoutMs = m_valueTimeoutMs;
    }

    // A sender accepted after the first must stream what the output was made for.
    bool SameStream() const {
        return IsEqualGUID(m_reader.Class(), m_class) &&
               m_reader.InitDataSize() == m_initData.size() &&
               std::equal(m_initData.begin(), m_initData.end(), m_reader.InitData().begin());
    }

    // An object of the output's class and init data, which takes each value before the output
    // does: a value the datatype refuses (a size that is not its own) never reaches the output,
    // whose unlock would publish it again unchanged.
    bool MakeProbe() {
        ReleaseProbe();
        m_probe =
            static_cast<IZontaraDatatype*>(ZtrCreateDatatype(&m_class, &IID_IZontaraDatatype));
        if (m_probe != nullptr &&
            SUCCEEDED(m_probe->Init(const_cast<BYTE*>(m_reader.InitData().data())))) {
            return true;
        }
        ReleaseProbe();
        return false;
    }

    void ReleaseProbe() {
        if (m_probe != nullptr) {
            m_probe->Done();
            ZtrReleaseDatatype(m_probe);
            m_probe = nullptr;
        }
    }

    HRESULT Publish() {
        const DWORD size = m_reader.ValueSize();
        if (FAILED(m_probe->Unserialize(size, const_cast<BYTE*>(m_reader.Value())))) {
            char why[96];
            std::snprintf(why, sizeof why,
                          "its value of %u bytes is not one of the stream's datatype",
                          static_cast<unsigned>(size));
            Drop(why);
            return S_OK;
        }
        CZtrOutputLock lock(this);
        auto* output = lock.Lock<IZontaraDatatype>(0);
        if (output == nullptr) {
            m_reader.TakeValue();
            PrintSevereError("CReceiveFromNetwork::Execute -- Failed to Lock the output data\n");
            return E_FAIL;
        }
        const HRESULT hr = output->Unserialize(size, const_cast<BYTE*>(m_reader.Value()));
        m_reader.TakeValue();
        if (FAILED(hr)) {
            PrintSevereError(
                "CReceiveFromNetwork::Execute -- Failed to push data in the output channel\n");
            return E_FAIL;
        }
        return S_OK;
    }

    // Closes the sender's connection; `why` (when given) is the one message the user sees.
    void Drop(const char* why) {
        if (why != nullptr) {
            PrintMessage("CReceiveFromNetwork::Execute -- Sender dropped: %s\n", why);
        }
        m_reader.ExpectHeader();
        m_watcher.NoWake();
        m_watcher.DropPeer();
    }

    void ReportNetworkError(const char* operation, const SocketError& error) {
        PrintMessage("CReceiveFromNetwork::%s -- Network error %d: %s\n", operation, error.code,
                     error.text.c_str());
    }

    void CloseWake() {
        if (m_wake != nullptr) {
            m_watcher.Unwatch();
            CloseHandle(m_wake);
            m_wake = nullptr;
        }
    }

    int m_port = kDefaultStreamPort;
    int m_valueTimeoutMs = kDefaultValueTimeoutMs;
    int m_timeoutMs = kDefaultValueTimeoutMs;  // the parameter, as the step in progress took it
    Clock::time_point m_recordDeadline;
    unsigned long m_servedSerial = 0;  // the sender the reader's state belongs to
    CStreamWatcher m_watcher;
    CNetStreamReader m_reader;
    CLSID m_class{};
    std::vector<BYTE> m_initData;
    HANDLE m_wake = nullptr;
    IZontaraDatatype* m_probe = nullptr;
};

}  // namespace

ZTR_DECLARED_VARIANT(NetReceiveFromNetwork, CReceiveFromNetwork);
ZTR_DECLARED_VARIANT(NetReceiveFromNetworkSync, CReceiveFromNetwork);
