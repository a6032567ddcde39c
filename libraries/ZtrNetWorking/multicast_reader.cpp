// MulticastReader and MulticastReaderWithInput: the values the writers of a group send, published
// on an output that takes the group's datatype class and init data. The group lives in the
// multicast daemon (zontara-castd) on the machine the address names; values arrive on the
// connection's own thread and wake the block, and several between two steps publish only the
// last one.
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "cast_client.h"
#include "multicast_block.h"
#include "platform/sync.h"
#include "zontara/datatypes/pins.h"
#include "zontara/sdk/component_table.h"
#include "zontara/sdk/pin_locks.h"
#include "zontara/sdk/sdk_startup.h"

namespace {

using ztr::cast::Op;
using ztr::cast::Writer;

// What the daemon pushes, kept for the next step: the last value, swapped out under the lock so
// that the step never reads bytes a new push is replacing.
class CMultiCastSink {
public:
    void OnData(const BYTE* bytes, DWORD size) {
        std::lock_guard guard(m_lock);
        m_value.assign(bytes, bytes + size);
        m_fresh = true;
        if (m_wake != nullptr) {
            SetEvent(m_wake);
        }
    }
    // The value pushed since the last take, if any.
    bool Take(std::vector<BYTE>* value) {
        std::lock_guard guard(m_lock);
        if (!m_fresh) {
            return false;
        }
        value->swap(m_value);
        m_fresh = false;
        return true;
    }
    void SetWake(HANDLE wake) {
        std::lock_guard guard(m_lock);
        m_wake = wake;
    }
    void Wake() {
        std::lock_guard guard(m_lock);
        if (m_wake != nullptr) {
            SetEvent(m_wake);
        }
    }

private:
    std::mutex m_lock;
    std::vector<BYTE> m_value;
    bool m_fresh = false;
    HANDLE m_wake = nullptr;
};

class CMulticastReader : public CZtrDeclaredBlock<CMulticastReader> {
public:
    static constexpr auto Declare() {
        using B = CMulticastReader;
        constexpr ZtrBlockMeta kMeta =
            NetworkingMeta({.clsid = &CLSID_NetMulticastReaderWithInput,
                            .name = "MulticastReaderWithInput",
                            .libraries = "Network.Input;Input.Network",
                            .icons = ZtrIcons<kReaderIcon>,
                            .description = "Receive data from many Writers",
                            .execution = ZtrExecution::ActiveEvent});
        constexpr ZtrOutputs<1> kOutputs{{{"Output", CLSID_NULL, IID_IZontaraDatatype, -1, -1}}};
        using P = ZtrParamDecl<B>;
        constexpr auto kParams = ZtrParams<B, 3>{
            {P(0, "Address", ZTRP_STRING_PARAM, &B::m_address, ZTRP_DESIGNTIME_FLAG),
             P(1, "Name", ZTRP_STRING_PARAM, &B::m_name, ZTRP_DESIGNTIME_FLAG),
             P(2, "Timeout", ZTRP_INTEGER_PARAM, &B::m_timeout, ZTRP_DESIGNTIME_FLAG)}};
        return ZtrDeclareVariants(
            ZtrDeclare<B>(kMeta, ZtrInputs<1>{{AnyInput("Input", ZTRIF_REQUIRED_INITIALIZATION)}},
                          kOutputs, kParams),
            ZtrDeclare<B>(ZtrVariantMeta(kMeta, &CLSID_NetMulticastReader, "MulticastReader"),
                          ZtrInputs<0>{}, kOutputs, kParams));
    }
    using CZtrDeclaredBlock::CZtrDeclaredBlock;

    ~CMulticastReader() override { Leave(); }

    HRESULT OnParamChanged(int ID) {
        if (ID == 2 && m_timeout < 0) {
            PrintMessage("Timeout parameter must be positive!\n");
            m_timeout = 0;
        }
        return S_OK;
    }

    STDMETHOD(Init)() override {
        std::string address;
        std::string name;
        int timeout = 0;
        {
            ztr::sdk::CParamLockGuard guard(ParamLock());
            address = m_address;
            name = m_name;
            timeout = m_timeout;
        }
        Leave();
        std::string machine;
        if (!SplitCastAddress(address, &m_group, &machine)) {
            PrintMessage("Address: Syntax Error !");
            return E_FAIL;
        }
        m_machine = machine;
        m_readerName = name;
        m_client = MakeClient();
        std::string error;
        if (!m_client->Connect(machine, &error)) {
            m_client.reset();
            PrintMessage("ZtrCastPanel Component Not Found\n");
            return E_FAIL;
        }
        if (!Join(*m_client, &m_readerId)) {
            return Fail("Can't connect to Server\n");
        }
        m_joined = true;
        const auto waited =
            m_client->Call(Op::WaitGroupInitData,
                           Writer().U32(m_readerId).Text(m_group).U32(static_cast<DWORD>(timeout)));
        if (waited.hr != S_OK) {
            return Fail("InitData not Received\n");
        }
        const DWORD size = ztr::cast::Reader(waited.results.data(), waited.results.size()).U32();
        const auto clsid = m_client->Call(Op::GetGroupCLSID, Writer().Text(m_group));
        if (clsid.hr != S_OK) {
            return Fail("Invalid CLSID\n");
        }
        const auto init =
            m_client->Call(Op::GetGroupInitData, Writer().U32(m_readerId).Text(m_group).U32(size));
        ztr::cast::Reader initReader(init.results.data(), init.results.size());
        std::vector<BYTE> initData = initReader.Block();
        if (init.hr != S_OK || !initReader.ok()) {
            return Fail("Invalid InitData\n");
        }
        // A datatype reads its whole fixed-size record: zeros past what the group holds.
        initData.resize(initData.size() + 4096, 0);
        SetOutputCLSID(0, ztr::cast::Reader(clsid.results.data(), clsid.results.size()).Guid());
        SetOutputInitData(0, initData.data());
        if (FAILED(ZtrGetErrorCode())) {
            return Fail("Invalid InitData\n");
        }
        CloseWake();
        m_wake = CreateEvent(nullptr, FALSE, FALSE, nullptr);
        m_sink.SetWake(m_wake);
        SetWakeEvent(m_wake);
        return S_OK;
    }

    STDMETHOD(Execute)(DWORD, DWORD) override {
        ReportConnection();
        if (!m_sink.Take(&m_value)) {
            return S_OK;
        }
        CZtrOutputLock lock(this);
        auto* output = lock.Lock<IZontaraDatatype>(0);
        if (output == nullptr) {
            return S_OK;
        }
        output->Unserialize(static_cast<DWORD>(m_value.size()), m_value.data());
        return S_OK;
    }

    STDMETHOD(Done)() override {
        Leave();
        CloseWake();
        return S_OK;
    }

private:
    std::unique_ptr<ztr::cast::CCastClient> MakeClient() {
        return std::make_unique<ztr::cast::CCastClient>(
            [this](DWORD, const BYTE* bytes, DWORD size) { m_sink.OnData(bytes, size); },
            [this] {
                m_state = State::Lost;
                m_sink.Wake();
            });
    }

    bool Join(ztr::cast::CCastClient& client, DWORD* id) {
        const auto joined =
            client.Call(Op::ConnectReader, Writer().Text(m_readerName).Text(m_group));
        if (joined.hr != S_OK) {
            return false;
        }
        *id = ztr::cast::Reader(joined.results.data(), joined.results.size()).U32();
        return true;
    }

    // The daemon went away: said once, then a thread joins the group again as soon as a daemon
    // answers at the address (the group's class and init data are those the output has).
    void ReportConnection() {
        if (m_state == State::Lost) {
            m_state = State::Reconnecting;
            PrintMessage("Connection to the multicast daemon lost: reconnecting\n");
            StopReconnecting();
            m_stopReconnecting = false;
            m_reconnect = std::thread([this] { Reconnect(); });
        } else if (m_state == State::Reconnected) {
            m_state = State::Joined;
            StopReconnecting();
            PrintMessage("Reconnected to the multicast daemon\n");
        }
    }

    void Reconnect() {
        while (!m_stopReconnecting) {
            auto client = MakeClient();
            std::string error;
            DWORD id = 0;
            if (client->Connect(m_machine, &error) && Join(*client, &id)) {
                std::lock_guard guard(m_clientLock);
                m_retired = std::move(m_client);
                m_client = std::move(client);
                m_readerId = id;
                m_state = State::Reconnected;
                m_sink.Wake();
                return;
            }
            std::unique_lock guard(m_clientLock);
            m_reconnectWait.wait_for(guard, std::chrono::milliseconds(500),
                                     [&] { return m_stopReconnecting.load(); });
        }
    }

    void StopReconnecting() {
        {
            std::lock_guard guard(m_clientLock);
            m_stopReconnecting = true;
        }
        m_reconnectWait.notify_all();
        if (m_reconnect.joinable()) {
            m_reconnect.join();
        }
        m_retired.reset();
    }

    HRESULT Fail(const char* message) {
        PrintMessage("%s", message);
        Leave();
        return E_FAIL;
    }

    // Leaves the group and forgets the connection, so that a later Done calls nothing.
    void Leave() {
        StopReconnecting();
        m_state = State::Joined;
        if (m_client) {
            if (m_joined) {
                m_client->Call(Op::DisconnectReader, Writer().Text(m_group).U32(m_readerId));
            }
            m_client->Close();
            m_client.reset();
        }
        m_joined = false;
        m_sink.SetWake(nullptr);
    }

    void CloseWake() {
        if (m_wake != nullptr) {
            m_sink.SetWake(nullptr);
            CloseHandle(m_wake);
            m_wake = nullptr;
        }
    }

    std::string m_address = "group@machine_name";
    std::string m_name = "Reader Name";
    int m_timeout = 0;
    enum class State { Joined, Lost, Reconnecting, Reconnected };

    std::string m_group;
    std::string m_machine;
    std::string m_readerName;
    std::unique_ptr<ztr::cast::CCastClient> m_client;
    std::unique_ptr<ztr::cast::CCastClient> m_retired;  // the lost connection, closed later
    std::mutex m_clientLock;
    std::condition_variable m_reconnectWait;
    std::thread m_reconnect;
    std::atomic<bool> m_stopReconnecting{false};
    std::atomic<State> m_state{State::Joined};
    DWORD m_readerId = 0;
    bool m_joined = false;
    CMultiCastSink m_sink;
    HANDLE m_wake = nullptr;
    std::vector<BYTE> m_value;
};

}  // namespace

ZTR_DECLARED_VARIANT(NetMulticastReaderWithInput, CMulticastReader);
ZTR_DECLARED_VARIANT(NetMulticastReader, CMulticastReader);
