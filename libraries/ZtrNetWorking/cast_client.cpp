#include "cast_client.h"

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include "socket_io.h"

namespace ztr::cast {

CCastClient::CCastClient(PushHandler onPush, std::function<void()> onLost)
    : m_onPush(std::move(onPush)), m_onLost(std::move(onLost)) {}

CCastClient::~CCastClient() {
    Close();
}

bool CCastClient::Connect(const std::string& machine, std::string* error) {
    Close();
    std::string host = machine;
    int port = kDefaultPort;
    if (const auto colon = machine.rfind(':'); colon != std::string::npos) {
        host = machine.substr(0, colon);
        port = std::atoi(machine.c_str() + colon + 1);
    }
    CSocketFd socket;
    SocketError failure;
    if (!ConnectTcp(host, port, &socket, &failure)) {
        *error = failure.text;
        return false;
    }
    m_fd = socket.Release();
    {
        std::lock_guard guard(m_lock);
        m_lost = false;
        m_closing = false;
    }
    m_reader = std::thread(&CCastClient::ReadLoop, this);
    return true;
}

void CCastClient::Close() {
    {
        std::lock_guard guard(m_lock);
        m_closing = true;
    }
    if (m_fd >= 0) {
        ::shutdown(m_fd, SHUT_RDWR);
    }
    if (m_reader.joinable()) {
        m_reader.join();
    }
    if (m_fd >= 0) {
        ::close(m_fd);
        m_fd = -1;
    }
}

bool CCastClient::Connected() {
    std::lock_guard guard(m_lock);
    return !m_lost;
}

Reply CCastClient::Call(Op op, const Writer& arguments) {
    std::unique_lock guard(m_lock);
    if (m_lost) {
        return {};
    }
    const DWORD call = m_nextCall++;
    const Bytes frame = Writer()
                            .U8(static_cast<BYTE>(Kind::Request))
                            .U32(call)
                            .U8(static_cast<BYTE>(op))
                            .Append(arguments)
                            .Frame();
    // One call at a time writes; the reader thread never writes.
    if (!WriteFrame(m_fd, frame)) {
        return {};
    }
    m_answered.wait(guard, [&] { return m_lost || m_replies.contains(call); });
    const auto it = m_replies.find(call);
    if (it == m_replies.end()) {
        return {};
    }
    Reply reply = std::move(it->second);
    m_replies.erase(it);
    return reply;
}

void CCastClient::ReadLoop() {
    for (;;) {
        const std::optional<Bytes> frame = ReadFrame(m_fd);
        if (!frame) {
            break;
        }
        Reader in(frame->data(), frame->size());
        const auto kind = static_cast<Kind>(in.U8());
        if (kind == Kind::Push) {
            const DWORD reader = in.U32();
            const Bytes value = in.Block();
            if (!in.ok()) {
                break;
            }
            if (m_onPush) {
                m_onPush(reader, value.data(), static_cast<DWORD>(value.size()));
            }
            continue;
        }
        const DWORD call = in.U32();
        Reply reply;
        reply.hr = in.I32();
        if (kind != Kind::Reply || !in.ok()) {
            break;
        }
        const std::size_t used = frame->size() - 9;
        reply.results.assign(frame->end() - static_cast<long>(used), frame->end());
        std::lock_guard guard(m_lock);
        m_replies[call] = std::move(reply);
        m_answered.notify_all();
    }
    bool closing = false;
    {
        std::lock_guard guard(m_lock);
        m_lost = true;
        closing = m_closing;
        m_answered.notify_all();
    }
    if (!closing && m_onLost) {
        m_onLost();
    }
}

}  // namespace ztr::cast
