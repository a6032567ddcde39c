// SendToNetwork: every value of its input, serialised, to a ReceiveFromNetwork block of another
// patch over TCP, after a header that tells the receiver the datatype's class and init data.
#include <sys/socket.h>

#include <algorithm>
#include <cerrno>
#include <string>
#include <vector>

#include "network_block.h"
#include "socket_io.h"
#include "stream_format.h"
#include "stream_sender.h"
#include "zontara/datatypes/generic_pins.h"
#include "zontara/sdk/component_table.h"
#include "zontara/sdk/pin_locks.h"

namespace {

constexpr const char kDescription[] =
    "This block will send all the received data to the computer specified as parameter via a "
    "TCP/IP socket";

// Sends all of `bytes`, waiting as long as the socket needs; false on a socket failure.
bool SendAll(int fd, const BYTE* bytes, std::size_t size, SocketError* error) {
    while (size > 0) {
        const ssize_t n = ::send(fd, bytes, size, MSG_NOSIGNAL);
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            *error = SocketErrorOf(errno);
            return false;
        }
        bytes += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

class CSendToNetwork : public CZtrDeclaredBlock<CSendToNetwork> {
public:
    static constexpr auto Declare() {
        using B = CSendToNetwork;
        return ZtrDeclare<B>(NetworkMeta({.clsid = &CLSID_NetSendToNetwork,
                                          .name = "SendToNetwork",
                                          .version = "2.3",
                                          .libraries = "Network.Output;Output.Network",
                                          .icons = ZtrIcons<kSendIcon>,
                                          .description = kDescription}),
                             ZtrInputs<1>{{AnyInput("RawData", ZTRIF_REQUIRED_INITIALIZATION)}},
                             ZtrOutputs<1>{{{"Sync", CLSID_DTBang, IID_IZontaraDatatype, -1, -1}}},
                             ZtrParams<B, 2>{{ZtrParamDecl<B>(0, "ComputerName", ZTRP_STRING_PARAM,
                                                              &B::m_computer, ZTRP_DESIGNTIME_FLAG),
                                              ZtrParamDecl<B>(1, "PortNumber", ZTRP_INTEGER_PARAM,
                                                              &B::m_port, kNetBounded)
                                                  .Min(1)
                                                  .Max(65535)}});
    }
    using CZtrDeclaredBlock::CZtrDeclaredBlock;

    ~CSendToNetwork() override { m_sender.Stop(); }

    STDMETHOD(Init)() override {
        std::string computer;
        int port = 0;
        {
            ztr::sdk::CParamLockGuard guard(ParamLock());
            computer = m_computer;
            port = m_port;
        }
        m_sender.Stop();
        m_socket.Close();
        SocketError error;
        if (!ConnectTcp(computer, port, &m_socket, &error)) {
            PrintMessage("CSendToNetwork::Init -- Error %s\n", error.text.c_str());
            return E_FAIL;
        }
        const CLSID clsid = GetInputCLSID(0);
        const DWORD initSize = GetInputInitDataSize(0);
        const auto* initData = static_cast<const BYTE*>(GetInputInitData(0));
        BYTE header[kNetStreamHeaderSize];
        EncodeNetStreamHeader(clsid, initData != nullptr ? initSize : 0, header);
        if (!SendAll(m_socket.Get(), header, sizeof header, &error) ||
            (initData != nullptr && !SendAll(m_socket.Get(), initData, initSize, &error))) {
            PrintMessage("CSendToNetwork::Init -- Error %s\n", error.text.c_str());
            m_socket.Close();
            return E_FAIL;
        }
        m_sender.Start(m_socket.Get());
        return S_OK;
    }

    STDMETHOD(Start)() override {
        DWORD size = 0;
        {
            CZtrInputLock lock(this);
            auto* input = lock.Lock<IZontaraDatatype>(0);
            if (input == nullptr) {
                PrintSevereError("CSendToNetwork::Start -- Failed to Lock the input data\n");
                return E_FAIL;
            }
            if (FAILED(input->GetSerializedSize(&size))) {
                PrintSevereError(
                    "CSendToNetwork::Start -- Failed to get the size of serialized data\n");
                return E_FAIL;
            }
        }
        const int bytes = static_cast<int>(std::min<DWORD>(size, kNetMostValueSize) + 4);
        if (::setsockopt(m_socket.Get(), SOL_SOCKET, SO_SNDBUF, &bytes, sizeof bytes) != 0) {
            PrintMessage("CSendToNetwork::Start -- Error %s\n", SocketErrorOf(errno).text.c_str());
            return E_FAIL;
        }
        return S_OK;
    }

    STDMETHOD(Execute)(DWORD, DWORD) override {
        DWORD size = 0;
        {
            CZtrInputLock lock(this);
            auto* input = lock.Lock<IZontaraDatatype>(0);
            if (input == nullptr) {
                PrintSevereError("CSendToNetwork::Execute -- Failed to Lock the input data\n");
                return E_FAIL;
            }
            if (FAILED(input->GetSerializedSize(&size))) {
                PrintSevereError(
                    "CSendToNetwork::Execute -- Failed to get the size of serialized data\n");
                return E_FAIL;
            }
            // Never empty: a datatype writing nothing still gets a valid address. A buffer the
            // sender handed back may be of an older, smaller size.
            if (size > m_buffer.size() || m_buffer.empty()) {
                m_buffer.resize(std::max<DWORD>(size, 1));
            }
            if (FAILED(input->Serialize(m_buffer.data()))) {
                PrintSevereError("CSendToNetwork::Execute -- Failed to serialize the input data\n");
                return E_FAIL;
            }
        }
        SocketError error;
        if (m_sender.Send(&m_buffer, size, &error) == CStreamSender::Outcome::Failed) {
            PrintSevereError("CSendToNetwork::Execute -- Error %s\n", error.text.c_str());
            return E_FAIL;
        }
        return S_OK;
    }

    STDMETHOD(Done)() override {
        m_sender.Stop();
        if (const int failure = m_socket.Close(); failure != 0) {
            PrintMessage("CSendToNetwork::Done -- Error %s\n", SocketErrorOf(failure).text.c_str());
        }
        return S_OK;
    }

private:
    std::string m_computer = "localhost";
    int m_port = kDefaultStreamPort;
    CSocketFd m_socket;
    CStreamSender m_sender;
    std::vector<BYTE> m_buffer;
};

}  // namespace

ZTR_DECLARED_COMPONENT(NetSendToNetwork, CSendToNetwork);
