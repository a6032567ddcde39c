// The file type's print commands: the patch printed on the default printer (print) or on the
// one named (printto) without a question, then closed. Without a printer the pages go to a PDF
// named after the patch in the current folder, as the print dialog proposes.
#include <QtPrintSupport/QPrinter>
#include <QtPrintSupport/QPrinterInfo>

#include "zontara/app/editor/patch_printing.h"
#include "zontara/app/editor/zontara_view.h"
#include "zontara/app/shell/document_manager.h"
#include "zontara/app/shell/source_version.h"
#include "zontara/app/shell/zontara_app.h"
#include "zontara/app/shell/zontara_doc.h"
#include "zontara/core/message_levels.h"

ZTR_SOURCE_VERSION()

bool CZontaraApp::PrintShellFile() {
    const std::string& strPath = m_shellCommand.strFileName;
    CZontaraDoc* pDocument = m_pDocuments->OpenDocumentFile(strPath);
    if (pDocument == nullptr || pDocument->GetView() == nullptr) {
        ReportOpenFailure(strPath);
        return false;
    }
    CZontaraView& view = *pDocument->GetView();
    QPrinter printer(QPrinter::HighResolution);
    const QString printerName = QString::fromStdString(m_shellCommand.strPrinterName);
    const QPrinterInfo named = QPrinterInfo::printerInfo(printerName);
    if (!printerName.isEmpty() && !named.isNull()) {
        printer.setPrinterName(printerName);
    } else if (QPrinterInfo::defaultPrinter().isNull()) {
        ztr::ProposePdfOutput(view, printer);
    }
    const bool bPrinted = ztr::PrintPatch(view, printer);
    if (!bPrinted) {
        Report("\"" + strPath + "\" could not be printed.\n", MESSAGE_LEVEL_ERROR);
    }
    m_pDocuments->CloseDocument(pDocument);
    return bPrinted;
}
