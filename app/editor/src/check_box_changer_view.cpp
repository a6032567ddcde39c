#include "zontara/app/editor/check_box_changer_view.h"

#include <QPainter>
#include <algorithm>
#include <utility>

#include "platform/archive.h"
#include "platform/qt/ansi_string.h"
#include "zontara/app/editor/block_view.h"
#include "zontara/app/editor/changer_text_metrics.h"
#include "zontara/app/editor/gdi_paint.h"
#include "zontara/app/shell/source_version.h"
#include "zontara/core/block_instance.h"
#include "zontara/core/param_value.h"

ZTR_SOURCE_VERSION()

IMPLEMENT_SERIAL(CCheckBoxParamChangerView, CParamChangerView, 2)

namespace {

constexpr DWORD kCheckBoxRecordVersion = 1;
// The side of the drawn box and its gap to the label.
constexpr int kBoxSide = 13;
constexpr int kBoxGap = 4;
const QColor kDisabledText(160, 160, 160);

BOOL IsCheckBoxParam(const ZTR_PARAM_INFO* pInfo) {
    return pInfo != nullptr && (pInfo->type == ZTRP_BOOLEAN_PARAM ||
                                ParamTypeToCast(pInfo->type) == ZTRP_NO_CAST)
               ? TRUE
               : FALSE;
}

}  // namespace

CCheckBoxParamChangerView::CCheckBoxParamChangerView() = default;

CCheckBoxParamChangerView::CCheckBoxParamChangerView(CObjectViewOwner* pOwner)
    : CTextParamChangerView(pOwner), m_strLabel(kNewLabel) {}

CCheckBoxParamChangerView::~CCheckBoxParamChangerView() = default;

void CCheckBoxParamChangerView::Serialize(CArchive& ar) {
    CParamChangerView::Serialize(ar);
    if (ar.IsStoring()) {
        ar << kCheckBoxRecordVersion << m_strLabel;
        m_font.Serialize(ar);
        ar << m_textColor;
        return;
    }
    DWORD dwVersion = 0;
    ar >> dwVersion;  // not tested: every writer wrote 1
    ar >> m_strLabel;
    m_font.Serialize(ar);
    ar >> m_textColor;
}

void CCheckBoxParamChangerView::CreateControl(QWidget* /*pParent*/) {
    if (m_pOwner != nullptr && m_nControlID == 0) {
        m_nControlID = m_pOwner->NewControlID(this);
    }
    m_bControl = TRUE;
    m_nCheck = TRUE;
    m_bEnabled = FALSE;
}

void CCheckBoxParamChangerView::SetRect(const RECT& rect, BOOL bRepaint) {
    RECT sized = Normalized(rect);
    if (m_bControl) {
        const SIZE text = ztr::MeasureChangerText(m_font, kMinimumSizeText);
        if (static_cast<LONGLONG>(sized.right) - sized.left < text.cx) {
            sized.right = ztr::AddCoord(sized.left, text.cx);
        }
        // The height follows the font.
        sized.bottom = ztr::AddCoord(sized.top, ztr::AddCoord(text.cy, kHeightMargin));
    }
    CParamChangerView::SetRect(sized, bRepaint);
}

void CCheckBoxParamChangerView::Detach() {
    m_bControl = FALSE;
    m_bEnabled = FALSE;
    ReleaseControlID();
    CParamChangerView::Detach();
}

void CCheckBoxParamChangerView::OnLockChanged(BOOL bLocked) {
    m_bEnabled = bLocked && !m_links.empty() ? TRUE : FALSE;
    if (!bLocked) {
        m_nCheck = TRUE;
    }
    Invalidate();
    CParamChangerView::OnLockChanged(bLocked);
}

BOOL CCheckBoxParamChangerView::IsCompatibleParam(CBlockView* pBlock, int nParam) {
    return IsCheckBoxParam(ParamInfoOf(pBlock, nParam, false));
}

BOOL CCheckBoxParamChangerView::IsCompatibleCurrentParam(CBlockView* pBlock, int nParam) {
    return IsCheckBoxParam(ParamInfoOf(pBlock, nParam, true));
}

BOOL CCheckBoxParamChangerView::ReadControlValue(CParamValue& value) {
    value.SetInt(m_nCheck ? 1 : 0);
    return TRUE;
}

void CCheckBoxParamChangerView::WriteControlValue(const CParamValue& value) {
    m_nCheck = value.GetInt() != 0 ? TRUE : FALSE;
    Invalidate();
}

void CCheckBoxParamChangerView::OnClicked() {
    if (!m_bEnabled) {
        return;
    }
    m_nCheck = m_nCheck ? FALSE : TRUE;
    Invalidate();
    ApplyControlValue();
}

void CCheckBoxParamChangerView::SetLabel(const std::string& strLabel) {
    m_strLabel = strLabel;
    Invalidate();
}

std::string CCheckBoxParamChangerView::GetDescription(POINT /*point*/) {
    return std::string("ParamChanger(CheckBoxCtrl); FontFaceName(") +
           m_font.GetLogFont().lfFaceName + "); ";
}

void CCheckBoxParamChangerView::Draw(QPainter& dc) {
    CParamChangerView::Draw(dc);
    const QRect area = ztr::ToQRect(m_rcControl);
    if (area.isEmpty()) {
        return;
    }
    dc.save();
    dc.setBackgroundMode(Qt::TransparentMode);
    // The control's border.
    dc.setPen(QColor(122, 122, 122));
    dc.setBrush(Qt::NoBrush);
    dc.drawRect(area.adjusted(0, 0, -1, -1));
    const int side = std::min(kBoxSide, std::max(0, area.height() - 2));
    const QRect box(area.left() + 3, area.top() + (area.height() - side) / 2, side, side);
    dc.fillRect(box, m_bEnabled ? QColor(255, 255, 255) : QColor(240, 240, 240));
    dc.setPen(QColor(51, 51, 51));
    dc.drawRect(box.adjusted(0, 0, -1, -1));
    if (m_nCheck) {
        dc.setPen(QPen(m_bEnabled ? QColor(0, 0, 0) : kDisabledText, 2));
        dc.drawLine(QPoint(box.left() + 3, box.center().y()),
                    QPoint(box.left() + side / 2 - 1, box.bottom() - 3));
        dc.drawLine(QPoint(box.left() + side / 2 - 1, box.bottom() - 3),
                    QPoint(box.right() - 2, box.top() + 3));
    }
    dc.setFont(ztr::ChangerQFont(m_font));
    dc.setPen(m_bEnabled ? ztr::ToQColor(m_textColor) : kDisabledText);
    dc.drawText(QRect(box.right() + 1 + kBoxGap, area.top(),
                      std::max(0, area.right() - box.right() - kBoxGap), area.height()),
                Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                ztr::AnsiToQString(m_strLabel));
    dc.restore();
}
