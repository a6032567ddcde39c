#include "zontara/app/editor/edit_changer_view.h"

#include <QFontMetrics>
#include <QPainter>
#include <utility>

#include "platform/archive.h"
#include "platform/qt/ansi_string.h"
#include "zontara/app/editor/gdi_paint.h"
#include "zontara/app/editor/param_changer_rules.h"
#include "zontara/app/editor/patch_view.h"
#include "zontara/app/shell/source_version.h"
#include "zontara/core/param_value.h"

ZTR_SOURCE_VERSION()

IMPLEMENT_SERIAL(CEditParamChangerView, CParamChangerView, 2)

namespace {

// The system's window colour, from which the box's backgrounds are darkened.
constexpr COLORREF kWindowColor = 0x00FFFFFF;

RECT Deflated(const RECT& rc, LONG d) {
    return RECT{ztr::AddCoord(rc.left, d), ztr::AddCoord(rc.top, d), ztr::SubCoord(rc.right, d),
                ztr::SubCoord(rc.bottom, d)};
}

bool IsNumeric(ZTR_PARAM_CAST eCast) {
    return eCast == ZTRP_INTEGER_CAST || eCast == ZTRP_DOUBLE_CAST;
}

}  // namespace

CEditParamChangerView::CEditParamChangerView() = default;

CEditParamChangerView::CEditParamChangerView(CObjectViewOwner* pOwner)
    : CTextParamChangerView(pOwner) {}

CEditParamChangerView::~CEditParamChangerView() = default;

void CEditParamChangerView::Serialize(CArchive& ar) {
    CParamChangerView::Serialize(ar);
    if (ar.IsStoring()) {
        ar << kEditRecordVersion;
        m_font.Serialize(ar);
        ar << static_cast<DWORD>(m_textColor);
        return;
    }
    DWORD dwVersion = 0;
    ar >> dwVersion;  // not tested: every writer wrote 1
    m_font.Serialize(ar);
    DWORD dwColor = 0;
    ar >> dwColor;
    m_textColor = dwColor;
}

void CEditParamChangerView::CreateControl(QWidget* /*pParent*/) {
    ReleaseControlID();
    if (m_pOwner != nullptr) {
        m_nControlID = m_pOwner->NewControlID(this);
    }
    m_bBoxEnabled = FALSE;
    m_strText = kDesignText;
    if (IsNumeric(m_eValueType)) {
        CreateSpin();
    }
}

void CEditParamChangerView::CreateSpin() {
    m_bSpin = TRUE;
    CopyRangeToSpin();
}

void CEditParamChangerView::DestroySpin() {
    m_bSpin = FALSE;
}

void CEditParamChangerView::CopyRangeToSpin() {
    m_dSpinLow = m_dLow;
    m_dSpinHigh = m_dHigh;
    m_dSpinStep = m_dStep;
}

void CEditParamChangerView::SetRect(const RECT& rect, BOOL bRepaint) {
    RECT sized = Normalized(rect);
    if (HasControl()) {
        const QFontMetrics metrics(m_font.ToQFont());
        const LONG width = metrics.horizontalAdvance(QString::fromLatin1(kMeasureText));
        const LONG height = metrics.height();
        if (static_cast<LONGLONG>(sized.right) - sized.left < width) {
            sized.right = ztr::AddCoord(sized.left, width);
        }
        sized.bottom = ztr::AddCoord(sized.top, ztr::AddCoord(height, kExtraHeight));
    }
    CParamChangerView::SetRect(sized, bRepaint);
    m_rcInner = Deflated(m_rcControl, 1);
    if (HasControl() && m_bSpin) {
        CopyRangeToSpin();
    }
}

void CEditParamChangerView::MoveBy(SIZE offset, BOOL bKeepLinks) {
    CParamChangerView::MoveBy(offset, bKeepLinks);
    m_rcInner =
        RECT{ztr::AddCoord(m_rcInner.left, offset.cx), ztr::AddCoord(m_rcInner.top, offset.cy),
             ztr::AddCoord(m_rcInner.right, offset.cx), ztr::AddCoord(m_rcInner.bottom, offset.cy)};
    if (m_bSpin) {
        CopyRangeToSpin();
    }
}

void CEditParamChangerView::Detach() {
    DestroySpin();
    m_bBoxEnabled = FALSE;
    CParamChangerView::Detach();
}

void CEditParamChangerView::OnLockChanged(BOOL bLocked) {
    m_bBoxEnabled = IsControlEnabled();
    if (bLocked) {
        CParamChangerView::OnLockChanged(TRUE);
        return;
    }
    m_strText = kDesignText;
    m_bPending = FALSE;
    Invalidate();
}

std::string CEditParamChangerView::GetDescription(POINT /*point*/) {
    return "ParamChanger(EditCtrl); FontFaceName(" + std::string(m_font.GetLogFont().lfFaceName) +
           "); TypeCast(" + CastName(m_eValueType) + "); " + " Interval([" + ztr::FormatG(m_dLow) +
           ", " + ztr::FormatG(m_dHigh) + "]); ";
}

void CEditParamChangerView::UpdateFromParam() {
    CParamChangerView::UpdateFromParam();
    if (!IsNumeric(m_eValueType)) {
        DestroySpin();
    } else if (m_bSpin) {
        CopyRangeToSpin();
    } else if (HasControl()) {
        CreateSpin();
    }
}

void CEditParamChangerView::SetRange(double dLow, double dHigh, double dStep) {
    CParamChangerView::SetRange(dLow, dHigh, dStep);
    if (m_bSpin && HasControl()) {
        CopyRangeToSpin();
    }
}

void CEditParamChangerView::ApplyControlValue() {
    CParamChangerView::ApplyControlValue();
    m_bPending = FALSE;
    Invalidate();
}

BOOL CEditParamChangerView::ReadControlValue(CParamValue& value) {
    if (m_strText.empty()) {
        return FALSE;
    }
    size_t nUsed = 0;
    switch (m_eValueType) {
        case ZTRP_INTEGER_CAST: {
            const int n = ztr::ParseLong(m_strText, &nUsed);
            if (nUsed != m_strText.size() || n < ztr::TruncateToInt(m_dLow) ||
                n > ztr::TruncateToInt(m_dHigh)) {
                Beep();
                return FALSE;
            }
            value.SetInt(n);
            return TRUE;
        }
        case ZTRP_DOUBLE_CAST: {
            const double d = ztr::ParseDouble(m_strText, &nUsed);
            if (nUsed != m_strText.size() || d < m_dLow || d > m_dHigh) {
                Beep();
                return FALSE;
            }
            value.SetDouble(d);
            return TRUE;
        }
        case ZTRP_STRING_CAST:
            value.SetString(m_strText);
            return TRUE;
        default:
            return TRUE;
    }
}

void CEditParamChangerView::WriteControlValue(const CParamValue& value) {
    CParamValue shown(value);
    BOOL bClamped = FALSE;
    if (m_eValueType == ZTRP_INTEGER_CAST) {
        const int nLow = ztr::TruncateToInt(m_dLow);
        const int nHigh = ztr::TruncateToInt(m_dHigh);
        const int n = value.GetInt();
        const int nShown = n < nLow ? nLow : (n > nHigh ? nHigh : n);
        if (nShown != n) {
            shown.SetInt(nShown);
            bClamped = TRUE;
        }
    } else if (m_eValueType == ZTRP_DOUBLE_CAST) {
        const double d = value.GetDouble();
        const double dShown = d < m_dLow ? m_dLow : (d > m_dHigh ? m_dHigh : d);
        if (dShown != d) {
            shown.SetDouble(dShown);
            bClamped = TRUE;
        }
    }
    m_strText = shown.ToString();
    m_bPending = bClamped;
    Invalidate();
}

void CEditParamChangerView::TypeText(const std::string& strText) {
    m_strText = strText;
    if (!m_bPending) {
        SetPending(TRUE);
    }
}

void CEditParamChangerView::StepSpin(int nDelta) {
    size_t nUsed = 0;
    const double dNumber = ztr::ParseDouble(m_strText, &nUsed);
    if (m_strText.find_first_not_of(' ', nUsed) != std::string::npos) {
        TypeText(std::string());
        return;
    }
    double dValue = dNumber + nDelta * m_dSpinStep;
    if (dValue > m_dSpinHigh) {
        dValue = m_dSpinHigh;
    } else if (dValue < m_dSpinLow) {
        dValue = m_dSpinLow;
    }
    TypeText(ztr::FormatG(dValue));
}

void CEditParamChangerView::SetPending(BOOL bPending) {
    m_bPending = bPending;
    Invalidate();
}

void CEditParamChangerView::Draw(QPainter& dc) {
    CParamChangerView::Draw(dc);
    ztr::DrawGdiRectangle(dc, m_rcControl);
    DrawBox(dc);
}

void CEditParamChangerView::DrawScaled(QPainter& dc) {
    CParamChangerView::DrawScaled(dc);
    if (m_bSelected && !IsPatchLocked()) {
        DrawAnchors(dc);
    }
}

// The box as the patch window shows it: its background by the lock and changed-value state, the
// text centred in the changer's font and colour, and the spin's two arrows at its right.
void CEditParamChangerView::DrawBox(QPainter& dc) {
    COLORREF background = CPatchView::Darken(kWindowColor, 10, 10, 10);
    if (IsPatchLocked()) {
        background = m_bPending ? CPatchView::Darken(kWindowColor, 25, 45, 45)
                                : CPatchView::Darken(kWindowColor, 15, 15, 15);
    }
    RECT box = m_rcInner;
    RECT spin{};
    if (m_bSpin) {
        spin = box;
        spin.left = std::max(box.left, ztr::SubCoord(box.right, kSpinWidth));
        box.right = spin.left;
    }
    dc.save();
    dc.fillRect(ztr::ToQRect(box), ztr::ToQColor(background));
    dc.setFont(m_font.ToQFont());
    dc.setPen(ztr::ToQColor(m_bBoxEnabled ? m_textColor : 0x00808080));
    dc.drawText(ztr::ToQRect(Deflated(box, 1)), Qt::AlignCenter, ztr::AnsiToQString(m_strText));
    if (m_bSpin) {
        const QRect r = ztr::ToQRect(spin);
        dc.fillRect(r, ztr::ToQColor(CPatchView::Darken(kWindowColor, 15, 15, 15)));
        dc.setPen(Qt::black);
        dc.drawLine(r.left(), r.center().y(), r.right(), r.center().y());
        const int cx = r.center().x();
        const QPoint up[] = {QPoint(cx - 3, r.center().y() - 2), QPoint(cx + 3, r.center().y() - 2),
                             QPoint(cx, r.top() + 2)};
        const QPoint down[] = {QPoint(cx - 3, r.center().y() + 2),
                               QPoint(cx + 3, r.center().y() + 2), QPoint(cx, r.bottom() - 2)};
        dc.setBrush(Qt::black);
        dc.drawPolygon(up, 3);
        dc.drawPolygon(down, 3);
    }
    dc.restore();
}
