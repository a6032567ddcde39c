// Printing the patch: one page scaled to fit, or tiles of 1024 x 768 logical units.
#include <QtGui/QImage>
#include <QtGui/QPainter>

#include "zontara/app/editor/patch_view.h"
#include "zontara/app/editor/zontara_view.h"
#include "zontara/app/shell/source_version.h"

ZTR_SOURCE_VERSION()

CZontaraView::CPrintPlan CZontaraView::PlanPrinting(SIZE extent) {
    CPrintPlan plan;
    plan.extent = extent;
    plan.nAcross = static_cast<int>(extent.cx / kTileWidth) + 1;
    plan.nDown = static_cast<int>(extent.cy / kTileHeight) + 1;
    plan.bLandscape = extent.cx > extent.cy;
    return plan;
}

CZontaraView::CPrintPlan CZontaraView::BeginPrinting() {
    if (m_pPatchView == nullptr)
        return PlanPrinting(SIZE{0, 0});
    m_pPatchView->UpdateExtent(TRUE);
    return PlanPrinting(m_pPatchView->GetExtent());
}

void CZontaraView::GetPageLayout(const CPrintPlan& plan, int nPage, int pw, int ph, QRect& source,
                                 QRect& destination) {
    const long long W = plan.extent.cx;
    const long long H = plan.extent.cy;
    if (plan.GetPageCount() == 1) {
        source = QRect(0, 0, static_cast<int>(W), static_cast<int>(H));
        // Scaled by the page's height over 768 on an upright page, else by its width over 1024;
        // centred, proportions kept.
        const long long width = static_cast<long long>(pw) <= static_cast<long long>(ph)
                                    ? ph * W / kTileHeight
                                    : pw * W / kTileWidth;
        const long long height = W > 0 ? width * H / W : 0;
        destination = QRect(static_cast<int>((pw - width) / 2), static_cast<int>((ph - height) / 2),
                            static_cast<int>(width), static_cast<int>(height));
        return;
    }
    const int nRow = (nPage - 1) / plan.nAcross;
    const int nColumn = (nPage - 1) % plan.nAcross;
    const long long x = static_cast<long long>(kTileWidth) * nColumn;
    const long long y = static_cast<long long>(kTileHeight) * nRow;
    const long long sourceWidth = nColumn == plan.nAcross - 1 ? W - x : kTileWidth;
    const long long sourceHeight = nRow == plan.nDown - 1 ? H - y : kTileHeight;
    source = QRect(static_cast<int>(x), static_cast<int>(y), static_cast<int>(sourceWidth),
                   static_cast<int>(sourceHeight));
    const long long width = pw * sourceWidth / kTileWidth;
    long long height = 0;
    if (plan.nAcross > 1 && plan.nDown > 1)
        height = (3LL * pw / 4) * sourceHeight / kTileHeight;  // full tiles keep 4 : 3
    else if (sourceWidth > 0)
        height = width * sourceHeight / sourceWidth;  // one row or one column: proportions kept
    destination = QRect(0, 0, static_cast<int>(width), static_cast<int>(height));
}

void CZontaraView::PrintPage(QPainter& dc, const CPrintPlan& plan, int nPage,
                             QSize printable) const {
    if (m_pPatchView == nullptr || plan.extent.cx <= 0 || plan.extent.cy <= 0)
        return;
    QImage patch(static_cast<int>(plan.extent.cx), static_cast<int>(plan.extent.cy),
                 QImage::Format_RGB32);
    patch.fill(Qt::white);
    {
        QPainter memory(&patch);
        m_pPatchView->DrawScaled(memory, TRUE);
    }
    QRect source;
    QRect destination;
    GetPageLayout(plan, nPage, printable.width(), printable.height(), source, destination);
    dc.drawImage(destination, patch, source);
}
