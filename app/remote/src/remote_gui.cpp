#include "remote_gui.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QMetaObject>
#include <QtCore/QThread>

#include "zontara/app/shell/source_version.h"

ZTR_SOURCE_VERSION()

namespace ztr::remote {

bool IsGuiThread() {
    QCoreApplication* pApp = QCoreApplication::instance();
    return pApp == nullptr || QThread::currentThread() == pApp->thread();
}

void RunOnGui(const std::function<void()>& fn) {
    if (IsGuiThread()) {
        fn();
        return;
    }
    QMetaObject::invokeMethod(QCoreApplication::instance(), fn, Qt::BlockingQueuedConnection);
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
