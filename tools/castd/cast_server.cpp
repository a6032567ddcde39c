#include "cast_server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <functional>

#include "cast_protocol.h"

namespace ztr::cast {

int ServerSettings::kDefaultPortOfServer() {
    return kDefaultPort;
}

// One client connection: its socket, the lock its writes take (replies and pushes cross), and
// what it joined, so that its leaving cleans up.
struct CCastServer::Client : std::enable_shared_from_this<Client> {
    int fd = -1;
    std::atomic<bool> finished{false};
    std::mutex writeLock;
    std::vector<std::pair<std::string, DWORD>> readers;
    std::vector<std::string> writers;

    // A client that takes nothing for kSendTimeout (a reader whose machine is gone) is dropped,
    // so that it holds up its group's writers no longer than that.
    bool Write(const Bytes& frame) {
        std::lock_guard guard(writeLock);
        if (WriteFrame(fd, frame)) {
            return true;
        }
        ::shutdown(fd, SHUT_RDWR);
        return false;
    }
};

namespace {

// A reader's sink on the daemon's side: each value a push frame on the reader's connection.
class CPushSink : public ISink {
public:
    CPushSink(std::weak_ptr<void> owner, std::function<bool(const Bytes&)> write, DWORD* id)
        : m_owner(std::move(owner)), m_write(std::move(write)), m_id(id) {}
    void OnData(const BYTE* bytes, DWORD size) override {
        if (m_owner.lock()) {
            m_write(
                Writer().U8(static_cast<BYTE>(Kind::Push)).U32(*m_id).Block(bytes, size).Frame());
        }
    }

private:
    std::weak_ptr<void> m_owner;
    std::function<bool(const Bytes&)> m_write;
    DWORD* m_id;
};

}  // namespace

CCastServer::CCastServer(ServerSettings settings)
    : m_settings(std::move(settings)), m_stopFd(::eventfd(0, EFD_CLOEXEC)) {}

CCastServer::~CCastServer() {
    Stop();
    ::close(m_stopFd);
}

bool CCastServer::Start(std::string* error) {
    m_listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    const int on = 1;
    ::setsockopt(m_listener, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(m_settings.port));
    if (::inet_pton(AF_INET, m_settings.listen.c_str(), &address.sin_addr) != 1) {
        *error = "not a dotted address: " + m_settings.listen;
        return false;
    }
    if (::bind(m_listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(m_listener, SOMAXCONN) != 0) {
        *error = std::strerror(errno);
        ::close(m_listener);
        m_listener = -1;
        return false;
    }
    socklen_t length = sizeof address;
    ::getsockname(m_listener, reinterpret_cast<sockaddr*>(&address), &length);
    m_port = ntohs(address.sin_port);
    m_acceptor = std::thread(&CCastServer::AcceptLoop, this);
    return true;
}

void CCastServer::Stop() {
    if (!m_acceptor.joinable()) {
        return;
    }
    const uint64_t one = 1;
    [[maybe_unused]] const ssize_t n = ::write(m_stopFd, &one, sizeof one);
    m_acceptor.join();
    m_component.Shutdown();
    {
        std::lock_guard guard(m_clientsLock);
        for (const auto& client : m_clients) {
            ::shutdown(client->fd, SHUT_RDWR);
        }
    }
    for (auto& [client, thread] : m_threads) {
        thread.join();
    }
    m_threads.clear();
    ::close(m_listener);
    m_listener = -1;
}

bool CCastServer::Allowed(const std::string& peer) const {
    return peer.rfind("127.", 0) == 0 ||
           std::find(m_settings.allowed.begin(), m_settings.allowed.end(), peer) !=
               m_settings.allowed.end();
}

void CCastServer::AcceptLoop() {
    for (;;) {
        pollfd fds[2] = {{m_stopFd, POLLIN, 0}, {m_listener, POLLIN, 0}};
        if (::poll(fds, 2, -1) < 0 && errno != EINTR) {
            return;
        }
        if (fds[0].revents != 0) {
            return;
        }
        if (fds[1].revents == 0) {
            continue;
        }
        sockaddr_in peer{};
        socklen_t length = sizeof peer;
        const int fd =
            ::accept4(m_listener, reinterpret_cast<sockaddr*>(&peer), &length, SOCK_CLOEXEC);
        if (fd < 0) {
            continue;
        }
        char text[INET_ADDRSTRLEN] = {};
        ::inet_ntop(AF_INET, &peer.sin_addr, text, sizeof text);
        if (!Allowed(text)) {
            ::close(fd);
            continue;
        }
        std::erase_if(m_threads, [](auto& entry) {
            if (!entry.first->finished) {
                return false;
            }
            entry.second.join();
            return true;
        });
        const timeval kSendTimeout{5, 0};
        ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &kSendTimeout, sizeof kSendTimeout);
        auto client = std::make_shared<Client>();
        client->fd = fd;
        {
            std::lock_guard guard(m_clientsLock);
            m_clients.push_back(client);
        }
        m_threads.emplace_back(client, std::thread(&CCastServer::Serve, this, client));
    }
}

void CCastServer::Serve(std::shared_ptr<Client> client) {
    // The sinks' reader ids live as long as the client.
    std::vector<std::unique_ptr<DWORD>> readerIds;
    for (;;) {
        const std::optional<Bytes> frame = ReadFrame(client->fd);
        if (!frame) {
            break;
        }
        Reader in(frame->data(), frame->size());
        const auto kind = static_cast<Kind>(in.U8());
        const DWORD call = in.U32();
        const auto op = static_cast<Op>(in.U8());
        if (!in.ok() || kind != Kind::Request) {
            break;
        }
        Writer out;
        out.U8(static_cast<BYTE>(Kind::Reply)).U32(call);
        HRESULT hr = E_FAIL;
        Writer results;
        switch (op) {
            case Op::ConnectWriter: {
                const std::string group = in.Text();
                if (in.ok() && (hr = m_component.ConnectWriter(group)) == S_OK) {
                    client->writers.push_back(group);
                }
                break;
            }
            case Op::SendData: {
                const std::string group = in.Text();
                const Bytes value = in.Block();
                if (in.ok()) {
                    hr =
                        m_component.SendData(group, value.data(), static_cast<DWORD>(value.size()));
                }
                break;
            }
            case Op::SetGroupCLSID: {
                const std::string group = in.Text();
                const GUID clsid = in.Guid();
                if (in.ok()) {
                    hr = m_component.SetGroupCLSID(group, clsid);
                }
                break;
            }
            case Op::SetGroupInitData: {
                const std::string group = in.Text();
                const Bytes init = in.Block();
                if (in.ok()) {
                    hr = m_component.SetGroupInitData(group, init.data(),
                                                      static_cast<DWORD>(init.size()));
                }
                break;
            }
            case Op::DisconnectWriter: {
                const std::string group = in.Text();
                if (in.ok() && (hr = m_component.DisconnectWriter(group)) == S_OK) {
                    const auto it =
                        std::find(client->writers.begin(), client->writers.end(), group);
                    if (it != client->writers.end()) {
                        client->writers.erase(it);
                    }
                }
                break;
            }
            case Op::WaitGroupInitData: {
                const DWORD id = in.U32();
                const std::string group = in.Text();
                const DWORD timeout = in.U32();
                DWORD size = 0;
                if (in.ok() &&
                    (hr = m_component.WaitGroupInitData(id, group, timeout, &size)) == S_OK) {
                    results.U32(size);
                }
                break;
            }
            case Op::ConnectReader: {
                const std::string name = in.Text();
                const std::string group = in.Text();
                if (!in.ok()) {
                    break;
                }
                readerIds.push_back(std::make_unique<DWORD>(0));
                DWORD* id = readerIds.back().get();
                std::weak_ptr<Client> weak = client;
                auto sink = std::make_shared<CPushSink>(
                    std::weak_ptr<void>(client),
                    [weak](const Bytes& f) {
                        auto c = weak.lock();
                        return c && c->Write(f);
                    },
                    id);
                DWORD assigned = 0;
                // The sink reads its id only when a value comes, after the id is known.
                if ((hr = m_component.ConnectReader(name, group, sink, &assigned)) == S_OK) {
                    *id = assigned;
                    client->readers.emplace_back(group, assigned);
                    results.U32(assigned);
                }
                break;
            }
            case Op::GetGroupCLSID: {
                const std::string group = in.Text();
                CLSID clsid{};
                if (in.ok() && (hr = m_component.GetGroupCLSID(group, &clsid)) == S_OK) {
                    results.Guid(clsid);
                }
                break;
            }
            case Op::DisconnectReader: {
                const std::string group = in.Text();
                const DWORD id = in.U32();
                if (in.ok()) {
                    hr = m_component.DisconnectReader(group, id);
                    std::erase(client->readers, std::make_pair(group, id));
                }
                break;
            }
            case Op::GetGroupInitData: {
                const DWORD id = in.U32();
                const std::string group = in.Text();
                const DWORD size = in.U32();
                Bytes init;
                if (in.ok() &&
                    (hr = m_component.GetGroupInitData(id, group, size, &init)) == S_OK) {
                    results.Block(init.data(), init.size());
                }
                break;
            }
            case Op::GetNumWriters:
            case Op::GetNumReaders: {
                const std::string group = in.Text();
                int count = 0;
                if (in.ok()) {
                    hr = op == Op::GetNumWriters ? m_component.GetNumWriters(group, &count)
                                                 : m_component.GetNumReaders(group, &count);
                    results.I32(count);
                }
                break;
            }
            case Op::GetNumGroups:
                hr = S_OK;
                results.I32(m_component.GetNumGroups());
                break;
            case Op::GetGroupName: {
                const LONG index = in.I32();
                std::string name;
                if (in.ok() && (hr = m_component.GetGroupName(index, &name)) == S_OK) {
                    results.Text(name);
                }
                break;
            }
            case Op::IsInitDataReady:
            case Op::IsDataReady: {
                const std::string group = in.Text();
                bool ready = false;
                if (in.ok()) {
                    hr = op == Op::IsInitDataReady ? m_component.IsInitDataReady(group, &ready)
                                                   : m_component.IsDataReady(group, &ready);
                    results.U8(ready ? 1 : 0);
                }
                break;
            }
            default:
                break;
        }
        // The results follow the HRESULT inside the one frame.
        if (!client->Write(out.I32(hr).Append(results).Frame())) {
            break;
        }
    }
    // A client that leaves takes what it joined along.
    for (const auto& [group, id] : client->readers) {
        m_component.DisconnectReader(group, id);
    }
    for (const std::string& group : client->writers) {
        m_component.DisconnectWriter(group);
    }
    // Out of the list first, so that Stop never shuts down a descriptor already closed.
    {
        std::lock_guard guard(m_clientsLock);
        std::erase(m_clients, client);
    }
    ::close(client->fd);
    client->finished = true;
}

}  // namespace ztr::cast
