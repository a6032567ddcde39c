// Requests that a remote-control client's call sends to the main window, each with a completion
// of its own: the outcome that the handler (or, for a command, the patch thread's notice) reports
// completes the request it belongs to and no other. An outcome that no request awaits (a lock made
// from the user interface, the second notice of an unlock) is dropped, so it can never satisfy a
// later request.
#pragma once

#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <string>

#include "platform/types.h"

namespace ztr::remote {

class CRequests {
public:
    // Sends msg to the main window with the path (or none) as wParam, or a command as wParam,
    // then waits up to dwTimeout ms (INFINITE: no limit) for the outcome. Not on the GUI thread,
    // where the outcome of a command could never arrive while it waits. E_FAIL on time-out.
    HRESULT SendAndWait(UINT nMessage, WPARAM wCommand, const std::string* pPath, DWORD dwTimeout);

    // An outcome reported on the GUI thread: inside a request's handler it completes that
    // request; otherwise it completes the oldest command still awaiting its outcome.
    void Complete(HRESULT hr);

private:
    struct Request {
        std::mutex mutex;
        std::condition_variable done;
        bool bDone = false;
        HRESULT hr = E_FAIL;
        void Finish(HRESULT hrResult);
    };

    std::mutex m_mutex;
    std::shared_ptr<Request> m_pInHandler;
    std::deque<std::shared_ptr<Request>> m_awaiting;
};

}  // namespace ztr::remote
