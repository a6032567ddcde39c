#include "zontara/app/editor/patch_printing.h"

#include <QtCore/QDir>
#include <QtGui/QPageLayout>
#include <QtGui/QPainter>
#include <QtPrintSupport/QPrintDialog>
#include <QtPrintSupport/QPrinter>

#include <algorithm>

#include "zontara/app/editor/zontara_view.h"
#include "zontara/app/shell/source_version.h"
#include "zontara/app/shell/zontara_doc.h"

ZTR_SOURCE_VERSION()

namespace ztr {

bool PrintPatch(CZontaraView& view, QPrinter& printer) {
    const CZontaraView::CPrintPlan plan = view.BeginPrinting();
    printer.setPageOrientation(plan.bLandscape ? QPageLayout::Landscape : QPageLayout::Portrait);
    int nFirst = 1;
    int nLast = plan.GetPageCount();
    if (printer.printRange() == QPrinter::PageRange && printer.fromPage() > 0) {
        nFirst = std::max(1, printer.fromPage());
        nLast = std::min(nLast, printer.toPage());
    }
    QPainter painter;
    if (!painter.begin(&printer)) {
        return false;
    }
    const QRect printable = printer.pageLayout().paintRectPixels(printer.resolution());
    for (int nPage = nFirst; nPage <= nLast; ++nPage) {
        if (nPage != nFirst) {
            printer.newPage();
        }
        view.PrintPage(painter, plan, nPage, printable.size());
    }
    return painter.end();
}

void ProposePdfOutput(const CZontaraView& view, QPrinter& printer) {
    const CZontaraDoc* pDocument = view.GetDocument();
    if (pDocument == nullptr) {
        return;
    }
    std::string strName = pDocument->GetTitle();
    strName = strName.substr(0, strName.find_first_of(" *"));
    const std::size_t nDot = strName.rfind('.');
    if (nDot != std::string::npos && nDot > 0) {
        strName.resize(nDot);
    }
    printer.setOutputFileName(
        QDir::current().filePath(QString::fromStdString(strName) + QStringLiteral(".pdf")));
}

bool PrintPatchWithDialog(CZontaraView& view, QWidget* pParent) {
    QPrinter printer(QPrinter::HighResolution);
    const CZontaraView::CPrintPlan plan = view.BeginPrinting();
    printer.setPageOrientation(plan.bLandscape ? QPageLayout::Landscape : QPageLayout::Portrait);
    // Without a printer the dialog prints to a file: it proposes that one.
    ProposePdfOutput(view, printer);
    QPrintDialog dialog(&printer, pParent);
    dialog.setMinMax(1, plan.GetPageCount());
    dialog.setFromTo(1, plan.GetPageCount());
    if (dialog.exec() != QDialog::Accepted) {
        return false;
    }
    return PrintPatch(view, printer);
}

}  // namespace ztr
