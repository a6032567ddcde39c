#include "zontara/app/editor/slider_changer_view.h"

#include <QPainter>
#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/archive.h"
#include "zontara/app/editor/block_view.h"
#include "zontara/app/editor/gdi_paint.h"
#include "zontara/app/editor/param_changer_rules.h"
#include "zontara/app/shell/source_version.h"
#include "zontara/core/block_instance.h"
#include "zontara/core/message_levels.h"
#include "zontara/core/param_value.h"

ZTR_SOURCE_VERSION()

IMPLEMENT_SERIAL(CSliderParamChangerView, CParamChangerView, 2)
IMPLEMENT_SERIAL(CVSliderParamChangerView, CSliderParamChangerView, 2)

namespace {

BOOL IsStringParam(const ZTR_PARAM_INFO* pInfo) {
    return pInfo != nullptr && ParamTypeToCast(pInfo->type) == ZTRP_STRING_CAST ? TRUE : FALSE;
}

}  // namespace

CSliderParamChangerView::CSliderParamChangerView() = default;

CSliderParamChangerView::CSliderParamChangerView(CObjectViewOwner* pOwner)
    : CParamChangerView(pOwner) {}

CSliderParamChangerView::~CSliderParamChangerView() = default;

CVSliderParamChangerView::CVSliderParamChangerView() = default;

CVSliderParamChangerView::CVSliderParamChangerView(CObjectViewOwner* pOwner)
    : CSliderParamChangerView(pOwner) {}

CVSliderParamChangerView::~CVSliderParamChangerView() = default;

void CSliderParamChangerView::ComputeRange() {
    const double dSpan = m_dHigh - m_dLow;
    double dSteps = m_dStep != 0.0 ? dSpan / m_dStep : dSpan;
    if (dSteps > kMaxSteps) {
        m_dStep = dSpan * 4.656612875245797e-10;
        dSteps = kMaxSteps;
        Report("Step too small to initialize slider, overriding.\n", MESSAGE_LEVEL_MESSAGE);
    }
    // A negative step (or an interval turned round) gives no positions beyond the first.
    m_nRangeMax = dSteps > 0.0 ? ztr::TruncateToInt(std::ceil(dSteps)) : 0;
    m_nPosition = std::clamp(m_nPosition, 0, m_nRangeMax);
}

void CSliderParamChangerView::CreateControl(QWidget* /*pParent*/) {
    ReleaseControlID();
    if (m_pOwner != nullptr) {
        m_nControlID = m_pOwner->NewControlID(this);
    }
    m_nPosition = 0;
    ComputeRange();
    m_bEnabled = FALSE;
}

void CSliderParamChangerView::SetRect(const RECT& rect, BOOL bRepaint) {
    RECT sized = Normalized(rect);
    if (HasControl()) {
        const SIZE minimum = MinimumSize();
        if (static_cast<LONGLONG>(sized.right) - sized.left < minimum.cx) {
            sized.right = ztr::AddCoord(sized.left, minimum.cx);
        }
        if (static_cast<LONGLONG>(sized.bottom) - sized.top < minimum.cy) {
            sized.bottom = ztr::AddCoord(sized.top, minimum.cy);
        }
    }
    CParamChangerView::SetRect(sized, bRepaint);
}

void CSliderParamChangerView::Detach() {
    m_bEnabled = FALSE;
    m_nPosition = 0;
    CParamChangerView::Detach();
}

void CSliderParamChangerView::OnLockChanged(BOOL bLocked) {
    m_bEnabled = IsControlEnabled();
    if (bLocked) {
        CParamChangerView::OnLockChanged(TRUE);
    } else {
        SetPosition(0);
    }
}

void CSliderParamChangerView::UpdateFromParam() {
    CParamChangerView::UpdateFromParam();
    if (HasControl()) {
        ComputeRange();
    }
}

void CSliderParamChangerView::SetRange(double dLow, double dHigh, double dStep) {
    CParamChangerView::SetRange(dLow, dHigh, dStep);
    if (HasControl()) {
        ComputeRange();
    }
}

BOOL CSliderParamChangerView::IsCompatibleParam(CBlockView* pBlock, int nParam) {
    if (IsStringParam(ParamInfoOf(pBlock, nParam, false))) {
        return FALSE;
    }
    return CParamChangerView::IsCompatibleParam(pBlock, nParam);
}

BOOL CSliderParamChangerView::IsCompatibleCurrentParam(CBlockView* pBlock, int nParam) {
    if (IsStringParam(ParamInfoOf(pBlock, nParam, true))) {
        return FALSE;
    }
    return CParamChangerView::IsCompatibleCurrentParam(pBlock, nParam);
}

int CSliderParamChangerView::PositionFromLow(int nPosition) const {
    return IsVertical() ? m_nRangeMax - nPosition : nPosition;
}

void CSliderParamChangerView::SetPosition(int nPosition) {
    m_nPosition = std::clamp(nPosition, 0, m_nRangeMax);
    Invalidate();
}

BOOL CSliderParamChangerView::ReadControlValue(CParamValue& value) {
    double dValue = PositionFromLow(m_nPosition) * m_dStep + m_dLow;
    if (std::min(m_dHigh, dValue) <= m_dLow) {
        dValue = m_dLow;
    } else if (dValue >= m_dHigh) {
        dValue = m_dHigh;
    }
    if (m_eValueType == ZTRP_INTEGER_CAST) {
        value.SetInt(ztr::TruncateToInt(dValue));
    } else if (m_eValueType == ZTRP_DOUBLE_CAST) {
        value.SetDouble(dValue);
    }
    return TRUE;
}

void CSliderParamChangerView::WriteControlValue(const CParamValue& value) {
    double dValue = 0.0;
    if (m_eValueType == ZTRP_INTEGER_CAST) {
        dValue = value.GetInt();
    } else if (m_eValueType == ZTRP_DOUBLE_CAST) {
        dValue = value.GetDouble();
    }
    if (std::min(m_dHigh, dValue) <= m_dLow) {
        dValue = m_dLow;
    } else if (dValue >= m_dHigh) {
        dValue = m_dHigh;
    }
    const double dFromLow = m_dStep != 0.0 ? (dValue - m_dLow) / m_dStep : dValue - m_dLow;
    SetPosition(IsVertical() ? ztr::TruncateToInt(m_nRangeMax - dFromLow)
                             : ztr::TruncateToInt(dFromLow));
}

std::string CSliderParamChangerView::GetDescription(POINT /*point*/) {
    std::string strText = std::string("ParamChanger(") + DescriptionKind() + "); TypeCast(";
    if (m_eValueType != ZTRP_STRING_CAST) {
        strText += CastName(m_eValueType);
    }
    strText += "); ";
    strText += IntervalPrefix() + ztr::FormatG(m_dLow) + ", " + ztr::FormatG(m_dHigh) + "]); ";
    if (IsPatchLocked()) {
        CParamValue value;
        ReadControlValue(value);
        strText += "Position(" + value.ToString() + "); ";
    }
    return strText;
}

void CSliderParamChangerView::Draw(QPainter& dc) {
    CParamChangerView::Draw(dc);
    DrawTrackbar(dc);
}

// The trackbar as the patch window shows it: a sunken channel along the control and the thumb at
// its position (grey while the trackbar takes no input).
void CSliderParamChangerView::DrawTrackbar(QPainter& dc) {
    const QRect area = ztr::ToQRect(m_rcControl);
    if (area.isEmpty()) {
        return;
    }
    const bool bVertical = IsVertical() != FALSE;
    const int nLength = bVertical ? area.height() : area.width();
    const int nMargin = std::min(10, nLength / 4);
    const int nTrack = std::max(0, nLength - 2 * nMargin);
    const double dFraction = m_nRangeMax > 0 ? static_cast<double>(m_nPosition) / m_nRangeMax : 0.0;
    const int nAt = nMargin + static_cast<int>(std::lround(dFraction * nTrack));
    dc.save();
    dc.setPen(QPen(QColor(128, 128, 128), 1));
    dc.setBrush(QColor(255, 255, 255));
    QRect thumb;
    if (bVertical) {
        const int cx = area.center().x();
        dc.drawRect(QRect(cx - 2, area.top() + nMargin, 4, nTrack));
        thumb = QRect(area.left() + 2, area.top() + nAt - 4, std::max(4, area.width() - 4), 8);
    } else {
        const int cy = area.center().y();
        dc.drawRect(QRect(area.left() + nMargin, cy - 2, nTrack, 4));
        thumb = QRect(area.left() + nAt - 4, area.top() + 2, 8, std::max(4, area.height() - 4));
    }
    dc.setPen(QPen(QColor(64, 64, 64), 1));
    dc.setBrush(m_bEnabled ? QColor(0, 120, 215) : QColor(204, 204, 204));
    dc.drawRect(thumb);
    dc.restore();
}
