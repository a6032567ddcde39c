// Requests that a remote-control client's call sends to the main window, each with a completion
// of its own: the outcome that the handler reports completes the request being handled, and a
// run command is completed by the patch notice that ends it (an unlock by the release, not by the
// stop before it). An outcome that no request awaits (a lock made from the user interface) is
// dropped, so it can never satisfy a later request.
#pragma once

#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/types.h"

namespace ztr::remote {

class CRequests {
public:
    // Sends msg to the main window with the path (or none) as wParam, or a command as wParam,
    // then waits up to dwTimeout ms (INFINITE: no limit) for the outcome. Not on the GUI thread,
    // where the outcome of a command could never arrive while it waits. E_FAIL on time-out.
    // `notices`: the patch notices that end a command (empty for requests that complete inside
    // their handler).
    HRESULT SendAndWait(UINT nMessage, WPARAM wCommand, const std::string* pPath,
                        std::vector<UINT> notices, DWORD dwTimeout);

    // An outcome reported inside a request's handler (GUI thread).
    void Complete(HRESULT hr);
    // A patch notice (GUI thread): completes the oldest command that it ends.
    void CompleteOutcome(UINT nNotice, HRESULT hr);

private:
    struct Request {
        std::mutex mutex;
        std::condition_variable done;
        bool bDone = false;
        HRESULT hr = E_FAIL;
        std::vector<UINT> notices;
        void Finish(HRESULT hrResult);
    };

    std::mutex m_mutex;
    std::shared_ptr<Request> m_pInHandler;
    std::deque<std::shared_ptr<Request>> m_awaiting;
};

}  // namespace ztr::remote
