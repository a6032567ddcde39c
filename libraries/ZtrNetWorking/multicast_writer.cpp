// MulticastWriter and MulticastWriterWithOut: every value of the input, with its datatype class
// and init data, published to a group of the multicast daemon (zontara-castd) on the machine the
// address names. The WithOut variant passes its input on unchanged whatever the daemon does.
#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "cast_client.h"
#include "multicast_block.h"
#include "zontara/datatypes/pins.h"
#include "zontara/sdk/component_table.h"
#include "zontara/sdk/pin_locks.h"

namespace {

using ztr::cast::Op;
using ztr::cast::Writer;

class CMulticastWriter : public CZtrDeclaredBlock<CMulticastWriter> {
public:
    static constexpr auto Declare() {
        using B = CMulticastWriter;
        constexpr ZtrBlockMeta kMeta = NetworkingMeta({.clsid = &CLSID_NetMulticastWriterWithOut,
                                                       .name = "MulticastWriterWithOut",
                                                       .libraries = "Network.Output;Output.Network",
                                                       .icons = ZtrIcons<kWriterIcon>,
                                                       .description = "Send data to many Readers"});
        constexpr ZtrInputs<1> kInputs{{AnyInput("Input")}};
        constexpr auto kParams = ZtrParams<B, 1>{{ZtrParamDecl<B>(
            0, "Address", ZTRP_STRING_PARAM, &B::m_address, ZTRP_DESIGNTIME_FLAG)}};
        return ZtrDeclareVariants(
            ZtrDeclare<B>(kMeta, kInputs, ZtrOutputs<1>{{AnyOutput("Output", 0, 0)}}, kParams),
            ZtrDeclare<B>(ZtrVariantMeta(kMeta, &CLSID_NetMulticastWriter, "MulticastWriter"),
                          kInputs, ZtrOutputs<0>{}, kParams));
    }
    using CZtrDeclaredBlock::CZtrDeclaredBlock;

    ~CMulticastWriter() override { Leave(); }

    STDMETHOD(Init)() override {
        std::string address;
        {
            ztr::sdk::CParamLockGuard guard(ParamLock());
            address = m_address;
        }
        Leave();
        std::string machine;
        if (!SplitCastAddress(address, &m_group, &machine)) {
            PrintMessage("Address: Syntax Error !");
            return E_FAIL;
        }
        m_client = std::make_unique<ztr::cast::CCastClient>();
        std::string error;
        if (!m_client->Connect(machine, &error)) {
            m_client.reset();
            PrintMessage("ZtrCastPanel Component Not Found\n");
            return E_FAIL;
        }
        m_machine = machine;
        m_class = GetInputCLSID(0);
        const DWORD size = GetInputInitDataSize(0);
        const auto* init = static_cast<const BYTE*>(GetInputInitData(0));
        m_initData.assign(init, init != nullptr ? init + size : init);
        m_lostReported = false;
        Publish(*m_client);
        return S_OK;
    }

    STDMETHOD(Execute)(DWORD, DWORD) override {
        Send();
        if (GetNumOutputs() > 0) {
            // The output is the input's own object: unlocking it hands the value on, whatever
            // became of the send.
            CZtrOutputLock lock(this);
            lock.Lock<IZontaraDatatype>(0);
        }
        return S_OK;
    }

    STDMETHOD(Done)() override {
        Leave();
        return S_OK;
    }

private:
    // A value that cannot be serialised or sent is lost.
    void Send() {
        CZtrInputLock lock(this);
        auto* input = lock.Lock<IZontaraDatatype>(0);
        DWORD size = 0;
        if (input == nullptr || FAILED(input->GetSerializedSize(&size))) {
            return;
        }
        m_buffer.resize(std::max<DWORD>(size, 1));
        if (FAILED(input->Serialize(m_buffer.data())) || !m_client || !Reconnected()) {
            return;
        }
        m_client->Call(Op::SendData, Writer().Text(m_group).Block(m_buffer.data(), size));
    }

    // Joins the group and gives it the input's class and init data; only the first writer's class
    // stands, and a second writer's refusal is silent.
    void Publish(ztr::cast::CCastClient& client) {
        client.Call(Op::ConnectWriter, Writer().Text(m_group));
        client.Call(Op::SetGroupCLSID, Writer().Text(m_group).Guid(m_class));
        client.Call(Op::SetGroupInitData,
                    Writer().Text(m_group).Block(m_initData.data(), m_initData.size()));
    }

    // Whether the connection stands, trying (at most twice a second) to connect again to a daemon
    // that went away; the loss and the return are said once each.
    bool Reconnected() {
        if (m_client->Connected()) {
            return true;
        }
        if (!m_lostReported) {
            m_lostReported = true;
            PrintMessage("Connection to the multicast daemon lost: reconnecting\n");
        }
        const auto now = std::chrono::steady_clock::now();
        if (now < m_nextAttempt) {
            return false;
        }
        m_nextAttempt = now + std::chrono::milliseconds(500);
        std::string error;
        if (!m_client->Connect(m_machine, &error)) {
            return false;
        }
        Publish(*m_client);
        m_lostReported = false;
        PrintMessage("Reconnected to the multicast daemon\n");
        return true;
    }

    void Leave() {
        if (m_client) {
            if (m_client->Connected()) {
                m_client->Call(Op::DisconnectWriter, Writer().Text(m_group));
            }
            m_client->Close();
            m_client.reset();
        }
    }

    std::string m_address = "group@machine_name";
    std::string m_group;
    std::string m_machine;
    CLSID m_class{};
    std::vector<BYTE> m_initData;
    bool m_lostReported = false;
    std::chrono::steady_clock::time_point m_nextAttempt{};
    std::unique_ptr<ztr::cast::CCastClient> m_client;
    std::vector<BYTE> m_buffer;
};

}  // namespace

ZTR_DECLARED_VARIANT(NetMulticastWriterWithOut, CMulticastWriter);
ZTR_DECLARED_VARIANT(NetMulticastWriter, CMulticastWriter);
