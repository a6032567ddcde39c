// A connection to zontara-castd: calls answered in order, and the values pushed to the readers
// joined on it handed to a callback on the connection's own thread.
#pragma once

#include <condition_variable>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "cast_protocol.h"

namespace ztr::cast {

struct Reply {
    HRESULT hr = E_FAIL;
    Bytes results;
};

class CCastClient {
public:
    using PushHandler = std::function<void(DWORD readerId, const BYTE* bytes, DWORD size)>;

    // `onLost` is called on the connection's thread when the daemon closes it (not after Close).
    explicit CCastClient(PushHandler onPush = {}, std::function<void()> onLost = {});
    ~CCastClient();
    CCastClient(const CCastClient&) = delete;
    CCastClient& operator=(const CCastClient&) = delete;

    // Connects to the daemon at `machine` ("name" or "name:port"); false with the system's text.
    bool Connect(const std::string& machine, std::string* error);
    void Close();
    bool Connected();

    // Sends `op` with the arguments and waits for the reply; E_FAIL when the connection is gone.
    Reply Call(Op op, const Writer& arguments);

private:
    void ReadLoop();

    PushHandler m_onPush;
    std::function<void()> m_onLost;
    int m_fd = -1;
    bool m_closing = false;
    std::thread m_reader;
    std::mutex m_lock;
    std::condition_variable m_answered;
    std::map<DWORD, Reply> m_replies;
    DWORD m_nextCall = 1;
    bool m_lost = true;
};

}  // namespace ztr::cast
