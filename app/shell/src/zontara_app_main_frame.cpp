// The main frame as the application makes, shows and closes it. Closing it is the user's exit:
// the documents are asked first (a locked patch is unlocked and the close comes back after its
// release), and a close that goes through ends the run.
#include <QtCore/QCoreApplication>
#include <QtCore/QMetaObject>
#include <QtGui/QCloseEvent>

#include "zontara/app/shell/document_manager.h"
#include "zontara/app/shell/main_frame.h"
#include "zontara/app/shell/source_version.h"
#include "zontara/app/shell/zontara_app.h"

ZTR_SOURCE_VERSION()

namespace {

class CMainFrameCloseFilter : public QObject {
public:
    explicit CMainFrameCloseFilter(std::function<bool(QCloseEvent*)> onClose)
        : m_onClose(std::move(onClose)) {}

    bool eventFilter(QObject* pWatched, QEvent* pEvent) override {
        return pEvent->type() == QEvent::Close && m_onClose(static_cast<QCloseEvent*>(pEvent));
    }

private:
    std::function<bool(QCloseEvent*)> m_onClose;
};

}  // namespace

bool CZontaraApp::CreateMainFrame() {
    if (m_beforeFirstText) {
        m_beforeFirstText();
    }
    auto* pFrame = new CMainFrame(*this);
    if (!pFrame->Create()) {
        delete pFrame;
        return false;
    }
    m_pMainFrame = pFrame;
    m_pCloseFilter = std::make_unique<CMainFrameCloseFilter>(
        [this](QCloseEvent* pEvent) { return OnMainFrameClose(pEvent); });
    pFrame->installEventFilter(m_pCloseFilter.get());
    ListenForSessionEnd();
    ListenForOtherInstances();
    return true;
}

bool CZontaraApp::OnMainFrameClose(QCloseEvent* pEvent) {
    if (m_bForwardingClose) {
        return false;
    }
    if (m_bFrameClosed) {
        // A close asked for again after the run ended: nothing is left to save or to close.
        return true;
    }
    if (!m_pDocuments->SaveAllModified()) {
        pEvent->ignore();
        return true;
    }
    // The frame's own close saves the list of open documents, so it runs before they close.
    m_bForwardingClose = true;
    static_cast<QObject*>(m_pMainFrame.data())->event(pEvent);
    m_bForwardingClose = false;
    if (pEvent->isAccepted()) {
        m_bFrameClosed = true;
        m_pDocuments->CloseAllDocuments();
        QMetaObject::invokeMethod(QCoreApplication::instance(), &QCoreApplication::quit,
                                  Qt::QueuedConnection);
    }
    return true;
}

void CZontaraApp::ShowMainFrame() {
    if (IsHidden()) {
        m_pMainFrame->hide();
    } else if (m_pMainFrame->WasMaximizedAtLastClose()) {
        m_pMainFrame->showMaximized();
    } else {
        m_pMainFrame->show();
    }
    RegisterShellFileTypes();
}
