#include "remote_requests.h"

#include <algorithm>
#include <chrono>

#include "platform/window_message.h"
#include "remote_gui.h"
#include "zontara/app/editor/zontara_view.h"
#include "zontara/app/shell/main_frame.h"
#include "zontara/app/shell/source_version.h"
#include "zontara/app/shell/zontara_app.h"

ZTR_SOURCE_VERSION()

namespace ztr::remote {

void CRequests::Request::Finish(HRESULT hrResult) {
    {
        std::lock_guard lock(mutex);
        if (bDone)
            return;
        bDone = true;
        hr = hrResult;
    }
    done.notify_all();
}

HRESULT CRequests::SendAndWait(UINT nMessage, WPARAM wCommand, const std::string* pPath,
                               std::vector<UINT> notices, DWORD dwTimeout) {
    auto pRequest = std::make_shared<Request>();
    pRequest->notices = std::move(notices);
    bool bSent = false;
    RunOnGui([&] {
        CZontaraApp* pApp = CZontaraApp::Get();
        HWND hMain = pApp != nullptr ? pApp->GetMainWindow() : nullptr;
        // A command reaches the document through its patch window, as the frame's routing of
        // commands would take it there.
        if (nMessage == CMainFrame::kMsgCommand) {
            CZontaraView* pView = ActivePatchWindow();
            hMain = pView != nullptr ? pView->Hwnd() : nullptr;
        }
        if (hMain == nullptr)
            return;
        {
            std::lock_guard lock(m_mutex);
            m_pInHandler = pRequest;
        }
        const WPARAM wParam =
            pPath != nullptr ? reinterpret_cast<WPARAM>(pPath->c_str()) : wCommand;
        SendMessage(hMain, nMessage, wParam, 0);
        std::lock_guard lock(m_mutex);
        m_pInHandler.reset();
        // A command's outcome comes later, from the patch thread.
        std::unique_lock requestLock(pRequest->mutex);
        if (!pRequest->bDone && !pRequest->notices.empty())
            m_awaiting.push_back(pRequest);
        bSent = true;
    });
    if (!bSent)
        return E_FAIL;
    std::unique_lock lock(pRequest->mutex);
    const auto finished = [&] { return pRequest->bDone; };
    const bool bDone =
        dwTimeout == INFINITE
            ? (pRequest->done.wait(lock, finished), true)
            : pRequest->done.wait_for(lock, std::chrono::milliseconds(dwTimeout), finished);
    lock.unlock();
    if (!bDone) {
        std::lock_guard listLock(m_mutex);
        m_awaiting.erase(std::remove(m_awaiting.begin(), m_awaiting.end(), pRequest),
                         m_awaiting.end());
        return E_FAIL;
    }
    return pRequest->hr;
}

void CRequests::Complete(HRESULT hr) {
    std::shared_ptr<Request> pRequest;
    {
        std::lock_guard lock(m_mutex);
        pRequest = m_pInHandler;
    }
    if (pRequest != nullptr)
        pRequest->Finish(hr);
}

void CRequests::CompleteOutcome(UINT nNotice, HRESULT hr) {
    std::shared_ptr<Request> pRequest;
    {
        std::lock_guard lock(m_mutex);
        for (auto it = m_awaiting.begin(); it != m_awaiting.end(); ++it) {
            if (std::find((*it)->notices.begin(), (*it)->notices.end(), nNotice) ==
                (*it)->notices.end())
                continue;
            pRequest = *it;
            m_awaiting.erase(it);
            break;
        }
    }
    if (pRequest != nullptr)
        pRequest->Finish(hr);
}

}  // namespace ztr::remote
