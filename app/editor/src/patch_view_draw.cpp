// The patch view's drawing: its objects in z-order, each with the pen of its state.
#include <QPainter>

#include "zontara/app/editor/gdi_paint.h"
#include "zontara/app/editor/link_view.h"
#include "zontara/app/editor/patch_view.h"
#include "zontara/app/shell/source_version.h"

ZTR_SOURCE_VERSION()

namespace {

// The system's menu colour, which scaled drawing fills objects with.
constexpr COLORREF kMenuColor = RGB(240, 240, 240);

QPen SolidPen(int red, int green, int blue) {
    return QPen(QColor(red, green, blue), 0, Qt::SolidLine);
}

// The painter's clip, or everything when it has none; with a margin for anchors.
bool MeetsClip(const QPainter& dc, const RECT& rect) {
    if (!dc.hasClipping())
        return true;
    const QRect area =
        ztr::ToQRect(rect).adjusted(-CObjectView::kAnchorHalf, -CObjectView::kAnchorHalf,
                                    CObjectView::kAnchorHalf, CObjectView::kAnchorHalf);
    return dc.clipBoundingRect().toAlignedRect().intersects(area);
}

}  // namespace

COLORREF CPatchView::GetMenuColor() const {
    return kMenuColor;
}

COLORREF CPatchView::Darken(COLORREF color, BYTE red, BYTE green, BYTE blue) {
    const auto lower = [](DWORD channel, BYTE amount) {
        return static_cast<DWORD>(static_cast<BYTE>(channel - amount));
    };
    return lower(color & 0xFF, red) | lower((color >> 8) & 0xFF, green) << 8 |
           lower((color >> 16) & 0xFF, blue) << 16;
}

void CPatchView::Draw(QPainter& dc) {
    dc.save();
    const QPen defaultPen = SolidPen(0, 0, 0);
    // Links into parameter pins go over the blocks: such a link reaches a block's top pin from
    // below through the block's body, which would otherwise hide where it ends.
    const auto intoParam = [](CObjectView* pObject) {
        auto* pLink = dynamic_cast<CLinkView*>(pObject);
        return pLink != nullptr && pLink->EndsAtParam();
    };
    for (const bool bParamLinks : {false, true}) {
        for (CObjectView* pObject : m_objects) {
            if (intoParam(pObject) != bParamLinks || !MeetsClip(dc, pObject->GetBoundingRect()))
                continue;
            if (pObject->IsSelected())
                dc.setPen(SolidPen(255, 0, 0));
            else if (!pObject->IsDesignMode())
                dc.setPen(SolidPen(150, 150, 150));
            else
                dc.setPen(defaultPen);
            dc.setBrush(Qt::white);
            pObject->Draw(dc);
        }
    }
    dc.restore();
}

void CPatchView::DrawScaled(QPainter& dc, BOOL bAll) {
    dc.save();
    dc.setFont(m_font.ToQFont());
    for (CObjectView* pObject : m_objects) {
        if (!bAll && !MeetsClip(dc, pObject->GetBoundingRect()))
            continue;
        dc.setPen(pObject->IsDesignMode() ? SolidPen(0, 0, 0) : SolidPen(150, 150, 150));
        dc.setBrush(Qt::white);
        pObject->DrawScaled(dc);
    }
    dc.restore();
}
