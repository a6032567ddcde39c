#include "stream_sender.h"

#include <poll.h>
#include <sys/socket.h>
#include <sys/uio.h>

#include <cerrno>

#include "stream_format.h"

CStreamSender::~CStreamSender() {
    Stop();
}

void CStreamSender::Start(int fd) {
    Stop();
    std::lock_guard guard(m_lock);
    m_fd = fd;
    m_stopping = false;
    m_failed = false;
    m_thread = std::thread(&CStreamSender::Run, this);
}

void CStreamSender::Stop() {
    if (m_thread.joinable()) {
        {
            std::lock_guard guard(m_lock);
            m_stopping = true;
        }
        m_changed.notify_all();
        m_thread.join();
    }
    std::lock_guard guard(m_lock);
    m_waiting.clear();
    m_fd = -1;
}

namespace {

// Writes what the socket takes now of `length` bytes made of `size` and `payload`, from `sent` on;
// the count written, or -1 with errno on a failure.
ssize_t WriteRecord(int fd, BYTE* size, BYTE* payload, std::size_t length, std::size_t sent) {
    iovec parts[2];
    int count = 0;
    if (sent < kNetValueSizeSize) {
        parts[count++] = {size + sent, kNetValueSizeSize - sent};
        parts[count++] = {payload, length - kNetValueSizeSize};
    } else {
        parts[count++] = {payload + (sent - kNetValueSizeSize), length - sent};
    }
    msghdr message{};
    message.msg_iov = parts;
    message.msg_iovlen = static_cast<std::size_t>(count);
    for (;;) {
        const ssize_t n = ::sendmsg(fd, &message, MSG_DONTWAIT | MSG_NOSIGNAL);
        if (n >= 0 || errno != EINTR) {
            return n;
        }
    }
}

bool WouldBlock() {
    return errno == EAGAIN || errno == EWOULDBLOCK;
}

}  // namespace

bool CStreamSender::WriteSome(Record* record) {
    while (record->sent < record->length) {
        const ssize_t n =
            WriteRecord(m_fd, record->size, record->payload.data(), record->length, record->sent);
        if (n < 0) {
            return WouldBlock();
        }
        record->sent += static_cast<std::size_t>(n);
    }
    return true;
}

CStreamSender::Outcome CStreamSender::Send(std::vector<BYTE>* payload, DWORD size,
                                           SocketError* error) {
    std::unique_lock guard(m_lock);
    if (m_failed) {
        *error = m_failure;
        m_failed = false;
        return Outcome::Failed;
    }
    Record record;
    EncodeNetValueSize(size, record.size);
    record.length = kNetValueSizeSize + size;
    if (m_waiting.empty()) {
        const ssize_t n = WriteRecord(m_fd, record.size, payload->data(), record.length, 0);
        if (n < 0 && !WouldBlock()) {
            *error = SocketErrorOf(errno);
            return Outcome::Failed;
        }
        record.sent = n > 0 ? static_cast<std::size_t>(n) : 0;
        if (record.sent == record.length) {
            return Outcome::Sent;
        }
    }
    if (record.sent == 0 && (size == 0 || m_waiting.size() >= kMostWaiting)) {
        return Outcome::Dropped;
    }
    record.payload = std::move(*payload);
    if (!m_spare.empty()) {
        *payload = std::move(m_spare.back());
        m_spare.pop_back();
    } else {
        *payload = {};
    }
    record.deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kWaitMs);
    m_waiting.push_back(std::move(record));
    guard.unlock();
    m_changed.notify_all();
    return Outcome::Queued;
}

void CStreamSender::Run() {
    std::unique_lock guard(m_lock);
    for (;;) {
        m_changed.wait(guard, [&] { return m_stopping || !m_waiting.empty(); });
        if (m_stopping) {
            return;
        }
        Record& record = m_waiting.front();
        if (record.sent == 0 && std::chrono::steady_clock::now() >= record.deadline) {
            Retire();
            continue;
        }
        const int fd = m_fd;
        guard.unlock();
        pollfd p{fd, POLLOUT, 0};
        ::poll(&p, 1, 50);
        guard.lock();
        if (m_stopping) {
            return;
        }
        if ((p.revents & (POLLOUT | POLLERR | POLLHUP)) == 0) {
            continue;
        }
        // Only this thread writes while records wait (Send queues behind them), so the front
        // record is still this one.
        if (!WriteSome(&m_waiting.front())) {
            m_failure = SocketErrorOf(errno);
            m_failed = true;
            m_waiting.clear();
            continue;
        }
        if (m_waiting.front().sent == m_waiting.front().length) {
            Retire();
        }
    }
}

std::size_t CStreamSender::HeldBuffers() {
    std::lock_guard guard(m_lock);
    return m_waiting.size() + m_spare.size();
}

void CStreamSender::Retire() {
    if (m_spare.size() < kMostWaiting) {
        m_spare.push_back(std::move(m_waiting.front().payload));
    }
    m_waiting.pop_front();
}
