// ScalarToOSC and StringToOSC: the values of their inputs as one OSC message per step, sent as a
// UDP datagram to a host and port.
#include <sys/socket.h>

#include <cerrno>
#include <string>

#include "network_block.h"
#include "osc_writer.h"
#include "socket_io.h"
#include "zontara/datatypes/generic_pins.h"
#include "zontara/datatypes/math_pins.h"
#include "zontara/sdk/component_table.h"
#include "zontara/sdk/pin_locks.h"

namespace {

constexpr std::size_t kOscPacketBuffer = 32000;
// Pins follow "# Inputs"; a damaged patch must not make thousands.
constexpr int kMostOscPins = 256;

template <class Block>
class COscSenderBlock : public CZtrDeclaredBlock<Block> {
public:
    explicit COscSenderBlock(const CLSID* pCLSID) : CZtrDeclaredBlock<Block>(pCLSID) {
        SocketError ignored;
        // A socket that cannot be made shows as a send failure at each step.
        BindUdp(0, &m_socket, &ignored);
    }

    HRESULT OnParamChanged(int ID) {
        if (ID == 4) {
            for (int k = 0; k < m_inputs; ++k) {
                Block::DeclareInput(this, k);
            }
            this->NotifyBlockInfoChange();
        }
        return S_OK;
    }

    STDMETHOD(Execute)(DWORD, DWORD) override {
        std::string host;
        std::string command;
        int port = 0;
        bool typeTags = false;
        int inputs = 0;
        {
            ztr::sdk::CParamLockGuard guard(this->ParamLock());
            host = m_host;
            command = m_command;
            port = m_port;
            typeTags = m_typeTags;
            inputs = m_inputs;
        }
        OscBuf packet;
        OscBufInit(&packet, sizeof m_packet, m_packet);
        OscBufWriteAddress(&packet, command.c_str());
        if (typeTags) {
            std::string tags = ",";
            for (int k = 0; k < inputs; ++k) {
                char tag = 0;
                if (!static_cast<Block*>(this)->TagOf(k, &tag)) {
                    return E_FAIL;
                }
                tags += tag;
            }
            if (OscBufWriteString(&packet, tags.c_str()) != 0) {
                return E_FAIL;
            }
        }
        for (int k = 0; k < inputs; ++k) {
            switch (static_cast<Block*>(this)->Write(k, &packet)) {
                case WriteResult::Written:
                    break;
                case WriteResult::Unreadable:
                    return S_OK;
                case WriteResult::Failed:
                    return E_FAIL;
            }
        }
        if (OscBufIsEmpty(&packet)) {
            return E_FAIL;
        }
        if (!OscBufIsComplete(&packet)) {
            this->PrintSevereError("%s::Execute -- OSC buffer is not ready\n", Block::kClassName);
            return E_FAIL;
        }
        sockaddr_in address{};
        SocketError error;
        if (!ResolveIPv4(host, port, &address, &error)) {
            this->PrintSevereError("%s::Execute -- Error %s\n", Block::kClassName,
                                   error.text.c_str());
            return E_FAIL;
        }
        if (::sendto(m_socket.Get(), OscBufGetPacket(&packet), OscBufGetPacketSize(&packet), 0,
                     reinterpret_cast<const sockaddr*>(&address), sizeof address) < 0) {
            this->PrintSevereError("%s::Execute -- Error %s\n", Block::kClassName,
                                   SocketErrorOf(errno).text.c_str());
            return E_FAIL;
        }
        return S_OK;
    }

    // `boundedPort`: the port's range is flagged (ScalarToOSC); StringToOSC's is not, and an
    // unflagged range is never looked at.
    static constexpr auto OscParams(const char* hostName, bool boundedPort) {
        using P = ZtrParamDecl<Block>;
        constexpr P kPort(1, "Port", ZTRP_INTEGER_PARAM, &Block::m_port, kNetDesignRun);
        return ZtrParams<Block, 5>{
            {P(0, hostName, ZTRP_STRING_PARAM, &Block::m_host, kNetDesignRun),
             boundedPort ? kPort.Min(1).Max(65535) : kPort,
             P(2, "OSC_Command", ZTRP_STRING_PARAM, &Block::m_command, kNetDesignRun),
             P(3, "Send Type Tag", ZTRP_BOOLEAN_PARAM, &Block::m_typeTags, kNetDesignRun),
             P(4, "# Inputs", ZTRP_INTEGER_PARAM, &Block::m_inputs, ZTRP_DESIGNTIME_FLAG)
                 .CountUpTo(kMostOscPins)}};
    }

protected:
    enum class WriteResult { Written, Unreadable, Failed };

    std::string m_host = "localhost";
    int m_port = 0;
    std::string m_command;
    bool m_typeTags = true;
    int m_inputs = 1;

private:
    CSocketFd m_socket;
    BYTE m_packet[kOscPacketBuffer];
};

class CScalarToOSC : public COscSenderBlock<CScalarToOSC> {
public:
    friend class COscSenderBlock<CScalarToOSC>;
    static constexpr const char kClassName[] = "CScalarToOSC";

    static constexpr auto Declare() {
        return ZtrDeclare<CScalarToOSC>(
            NetworkMeta({.clsid = &CLSID_NetScalarToOSC,
                         .name = "ScalarToOSC",
                         .version = "3.2",
                         .libraries = "Network.Output;Output.Network",
                         .icons = ZtrIcons<kOscSendIcon>,
                         .description = "This block will forward the floating number received as "
                                        "input to the specified OSC server"}),
            ZtrInputs<1>{{ScalarInput("Value")}}, ZtrOutputs<0>{}, OscParams("Host_Name", true));
    }
    using COscSenderBlock::COscSenderBlock;

    static void DeclareInput(CZtrBlock* block, int k) {
        block->SetInputInfo(k, "Value", CLSID_DTScalar, IID_IDTScalar, kRequiredInput);
    }

    bool TagOf(int k, char* tag) {
        CZtrInputLock lock(this);
        auto* input = lock.Lock<IDTScalar>(k);
        LONG isFloat = 0;
        if (input == nullptr || FAILED(input->GetFloatFlag(&isFloat))) {
            return false;
        }
        *tag = isFloat != 0 ? 'f' : 'i';
        return true;
    }

    WriteResult Write(int k, OscBuf* packet) {
        CZtrInputLock lock(this);
        auto* input = lock.Lock<IDTScalar>(k);
        LONG isFloat = 0;
        if (input == nullptr || FAILED(input->GetFloatFlag(&isFloat))) {
            return WriteResult::Failed;
        }
        if (isFloat != 0) {
            double value = 0;
            if (FAILED(input->GetDoubleValue(&value))) {
                return WriteResult::Unreadable;
            }
            return OscBufWriteFloat(packet, static_cast<float>(value)) == 0 ? WriteResult::Written
                                                                            : WriteResult::Failed;
        }
        int value = 0;
        if (FAILED(input->GetIntValue(&value))) {
            return WriteResult::Unreadable;
        }
        return OscBufWriteInt(packet, value) == 0 ? WriteResult::Written : WriteResult::Failed;
    }
};

class CStringToOSC : public COscSenderBlock<CStringToOSC> {
public:
    friend class COscSenderBlock<CStringToOSC>;
    static constexpr const char kClassName[] = "CStringToOSC";

    static constexpr auto Declare() {
        return ZtrDeclare<CStringToOSC>(
            NetworkMeta({.clsid = &CLSID_NetStringToOSC,
                         .name = "StringToOSC",
                         .version = "3.2",
                         .libraries = "Network.Output;Output.Network",
                         .icons = ZtrIcons<kOscSendIcon>,
                         .description = "This block will forward the string received as input to "
                                        "the specified OSC server"}),
            ZtrInputs<1>{{StringInput("String", ZTRIF_REQUIRED_INITIALIZATION)}}, ZtrOutputs<0>{},
            OscParams("Host", false));
    }
    using COscSenderBlock::COscSenderBlock;

    static void DeclareInput(CZtrBlock* block, int k) {
        block->SetInputInfo(k, "String", CLSID_DTString, IID_IDTString,
                            ZTRIF_REQUIRED_INITIALIZATION);
    }

    bool TagOf(int, char* tag) {
        *tag = 's';
        return true;
    }

    WriteResult Write(int k, OscBuf* packet) {
        CZtrInputLock lock(this);
        auto* input = lock.Lock<IDTString>(k);
        if (input == nullptr) {
            return WriteResult::Failed;
        }
        const unsigned char* text = input->GetValue();
        return OscBufWriteString(packet,
                                 text != nullptr ? reinterpret_cast<const char*>(text) : "") == 0
                   ? WriteResult::Written
                   : WriteResult::Failed;
    }
};

}  // namespace

ZTR_DECLARED_COMPONENT(NetScalarToOSC, CScalarToOSC);
ZTR_DECLARED_COMPONENT(NetStringToOSC, CStringToOSC);
