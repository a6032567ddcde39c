#include "remote_gui.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QThread>

#include <condition_variable>
#include <memory>
#include <mutex>

#include "remote_call_queue.h"
#include "zontara/app/shell/source_version.h"

ZTR_SOURCE_VERSION()

namespace ztr::remote {

namespace {

// Set once a call handed to the GUI thread has run, or has been dropped without running (the
// program is ending and its queue goes); the caller waits for it. The caller's own mutex and
// condition make the GUI thread's work visible to it, thread checkers included.
class CGuiCallDone {
public:
    void Set() {
        {
            std::lock_guard lock(m_mutex);
            m_bDone = true;
        }
        m_done.notify_all();
    }
    void Wait() {
        std::unique_lock lock(m_mutex);
        m_done.wait(lock, [this] { return m_bDone; });
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_done;
    bool m_bDone = false;
};

// Travels with the call: its end, when the call has run or is dropped, sets the caller free.
class CGuiCallTicket {
public:
    explicit CGuiCallTicket(std::shared_ptr<CGuiCallDone> pDone) : m_pDone(std::move(pDone)) {}
    ~CGuiCallTicket() { m_pDone->Set(); }
    CGuiCallTicket(const CGuiCallTicket&) = delete;
    CGuiCallTicket& operator=(const CGuiCallTicket&) = delete;

private:
    std::shared_ptr<CGuiCallDone> m_pDone;
};

}  // namespace

bool IsGuiThread() {
    QCoreApplication* pApp = QCoreApplication::instance();
    return pApp == nullptr || QThread::currentThread() == pApp->thread();
}

void RunOnGui(const std::function<void()>& fn) {
    if (IsGuiThread()) {
        fn();
        return;
    }
    auto pDone = std::make_shared<CGuiCallDone>();
    {
        auto pTicket = std::make_shared<CGuiCallTicket>(pDone);
        GuiCalls().Post([&fn, pTicket] { fn(); });
    }
    pDone->Wait();
}

}  // namespace ztr::remote

#include "zontara/app/editor/zontara_view.h"
#include "zontara/app/shell/document_manager.h"
#include "zontara/app/shell/zontara_app.h"
#include "zontara/app/shell/zontara_doc.h"

namespace ztr::remote {

CZontaraView* ActivePatchWindow() {
    CZontaraApp* pApp = CZontaraApp::Get();
    if (pApp == nullptr)
        return nullptr;
    if (CZontaraView* pView = pApp->GetActiveView())
        return pView;
    CDocumentManager& documents = pApp->GetDocumentManager();
    CZontaraDoc* pDocument = documents.GetActiveDocument();
    if (pDocument == nullptr && !documents.GetDocuments().empty())
        pDocument = documents.GetDocuments().back();
    return pDocument != nullptr ? pDocument->GetView() : nullptr;
}

}  // namespace ztr::remote
