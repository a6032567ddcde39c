// Files the program is asked to open from outside its own dialog: on its command line and by a
// later instance. A file that cannot be opened is reported where the user looks.
#include <QtWidgets/QMessageBox>

#include <cstdio>

#include "zontara/app/shell/document_manager.h"
#include "zontara/app/shell/main_frame.h"
#include "zontara/app/shell/source_version.h"
#include "zontara/app/shell/zontara_app.h"

ZTR_SOURCE_VERSION()

void CZontaraApp::ReportOpenFailure(const std::string& strPath) {
    std::string strReason = m_pDocuments->GetLastOpenError();
    if (strReason.empty()) {
        strReason = "\"" + strPath + "\" cannot be opened.";
    }
    if (IsHidden()) {
        std::fprintf(stderr, "zontara: %s\n", strReason.c_str());
        std::fflush(stderr);
        return;
    }
    QMessageBox::critical(m_pMainFrame.data(), QString::fromUtf8(kCaption),
                          QString::fromStdString("The patch cannot be opened.\n\n" + strReason));
}

void CZontaraApp::OpenForOtherInstance(const std::string& strPath) {
    if (strPath.empty() || m_pDocuments->OpenDocumentFile(strPath) != nullptr) {
        return;
    }
    ReportOpenFailure(strPath);
}
