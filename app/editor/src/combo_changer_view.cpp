#include "zontara/app/editor/combo_changer_view.h"

#include <QApplication>
#include <QGuiApplication>
#include <QMessageBox>
#include <algorithm>
#include <utility>

#include "platform/archive.h"
#include "zontara/app/editor/block_view.h"
#include "zontara/app/editor/changer_text_metrics.h"
#include "zontara/app/editor/link_geometry.h"
#include "zontara/app/editor/param_changer_rules.h"
#include "zontara/app/shell/source_version.h"
#include "zontara/core/block_instance.h"
#include "zontara/core/param_value.h"

ZTR_SOURCE_VERSION()

IMPLEMENT_SERIAL(CComboParamChangerView, CParamChangerView, 2)

namespace {

constexpr DWORD kComboRecordVersion = 1;

std::function<BOOL(const std::string&)>& QuestionHandler() {
    static std::function<BOOL(const std::string&)> handler;
    return handler;
}

}  // namespace

CComboParamChangerView::CComboParamChangerView() = default;

CComboParamChangerView::CComboParamChangerView(CObjectViewOwner* pOwner)
    : CTextParamChangerView(pOwner) {}

CComboParamChangerView::~CComboParamChangerView() = default;

void CComboParamChangerView::SetQuestionHandler(std::function<BOOL(const std::string&)> handler) {
    QuestionHandler() = std::move(handler);
}

BOOL CComboParamChangerView::Ask(const std::string& strQuestion) {
    if (QuestionHandler()) {
        return QuestionHandler()(strQuestion);
    }
    // Without a display nobody could answer: the items stay.
    if (qobject_cast<QApplication*>(QCoreApplication::instance()) == nullptr ||
        QGuiApplication::platformName() == QStringLiteral("offscreen")) {
        return FALSE;
    }
    return QMessageBox::question(nullptr, QString(), QString::fromStdString(strQuestion),
                                 QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes
               ? TRUE
               : FALSE;
}

void CComboParamChangerView::Serialize(CArchive& ar) {
    CParamChangerView::Serialize(ar);
    if (ar.IsStoring()) {
        ar << kComboRecordVersion;
        m_font.Serialize(ar);
        ar << m_textColor;
    } else {
        DWORD dwVersion = 0;
        ar >> dwVersion;  // not tested: every writer wrote 1
        m_font.Serialize(ar);
        ar >> m_textColor;
    }
    m_items.Serialize(ar);
}

void CComboParamChangerView::CreateControl(QWidget* /*pParent*/) {
    if (m_pOwner != nullptr && m_nControlID == 0) {
        m_nControlID = m_pOwner->NewControlID(this);
    }
    m_bControl = TRUE;
    m_bListEnabled = FALSE;
    ResetList();
    PlaceClosedBox();
}

LONG CComboParamChangerView::ClosedBoxHeight() const {
    // The height a one-line drop-down list takes in the font.
    return ztr::MeasureChangerText(m_font, kMinimumSizeText).cy + kClosedBoxMargin;
}

void CComboParamChangerView::PlaceClosedBox() {
    if (m_nHandles < 1 || m_handles.empty()) {
        return;
    }
    const LONG pinTop = ztr::AddCoord(m_rcControl.top, ClosedBoxHeight());
    RECT& pin = m_handles[0];
    pin.bottom = ztr::AddCoord(pinTop, ztr::SubCoord(pin.bottom, pin.top));
    pin.top = pinTop;
    m_rcClosed = RECT{m_rect.left, m_rect.top, m_rect.right, ztr::SubCoord(pinTop, 1)};
}

void CComboParamChangerView::SetRect(const RECT& rect, BOOL bRepaint) {
    const bool bHadPin = m_nHandles >= 1 && !m_handles.empty();
    const POINT oldCentre = bHadPin ? ztr::RectCentre(m_handles[0]) : POINT{};
    RECT sized = Normalized(rect);
    if (m_bControl) {
        const SIZE text = ztr::MeasureChangerText(m_font, kMinimumSizeText);
        if (static_cast<LONGLONG>(sized.right) - sized.left < text.cx) {
            sized.right = ztr::AddCoord(sized.left, text.cx);
        }
        const LONGLONG minHeight = 2LL * text.cy + 19;
        if (static_cast<LONGLONG>(sized.bottom) - sized.top < minHeight) {
            sized.bottom = ztr::AddCoord(sized.top, static_cast<LONG>(minHeight));
        }
    }
    CObjectView::SetRect(sized, bRepaint);
    const LONG pinTop = ztr::SubCoord(m_rect.bottom, kPinStripHeight);
    m_rcControl = RECT{m_rect.left, m_rect.top, m_rect.right, pinTop};
    m_handles.assign(1, RECT{ztr::AddCoord(m_rect.left, kPinLeft), pinTop,
                             ztr::AddCoord(m_rect.left, kPinRight), m_rect.bottom});
    m_nHandles = 1;
    if (!m_bControl) {
        // Until the list exists its closed box is the whole control area.
        m_rcClosed = m_rcControl;
        return;
    }
    PlaceClosedBox();
    if (!bHadPin) {
        return;
    }
    const POINT newCentre = ztr::RectCentre(m_handles[0]);
    const SIZE shift{ztr::SubCoord(newCentre.x, oldCentre.x),
                     ztr::SubCoord(newCentre.y, oldCentre.y)};
    for (CParamLinkView* pLink : std::vector<CParamLinkView*>(m_links)) {
        pLink->AdjustFirstSegment(shift);
    }
}

void CComboParamChangerView::MoveBy(SIZE offset, BOOL bKeepLinks) {
    CParamChangerView::MoveBy(offset, bKeepLinks);
    m_rcClosed = RECT{
        ztr::AddCoord(m_rcClosed.left, offset.cx), ztr::AddCoord(m_rcClosed.top, offset.cy),
        ztr::AddCoord(m_rcClosed.right, offset.cx), ztr::AddCoord(m_rcClosed.bottom, offset.cy)};
}

BOOL CComboParamChangerView::HitTest(POINT point) {
    int nIndex = 0;
    if (m_nAnchors != 0 && m_bSelected && HitTestAnchor(point, nIndex)) {
        return TRUE;
    }
    if (HitTestHandle(point, nIndex)) {
        return TRUE;
    }
    return IsInRect(m_rcClosed, point) ? TRUE : FALSE;
}

void CComboParamChangerView::Detach() {
    m_items.RemoveAll();
    m_bControl = FALSE;
    m_bListEnabled = FALSE;
    ResetList();
    ReleaseControlID();
    CParamChangerView::Detach();
}

void CComboParamChangerView::ResetList() {
    m_shown.clear();
    m_nSelection = -1;
    m_strControlText = kDesignText;
}

void CComboParamChangerView::OnLockChanged(BOOL bLocked) {
    m_bListEnabled = bLocked && !m_links.empty() && m_items.GetSize() > 0 ? TRUE : FALSE;
    ResetList();
    if (bLocked) {
        m_strControlText.clear();
        for (int i = 0; i < m_items.GetSize(); ++i) {
            const CComboItem* pItem = m_items.GetAt(i);
            const double v = pItem != nullptr ? pItem->GetValue() : 0.0;
            if (pItem != nullptr && m_dLow <= v && v <= m_dHigh) {
                m_shown.push_back(i);
            }
        }
    }
    Invalidate();
    CParamChangerView::OnLockChanged(bLocked);
}

BOOL CComboParamChangerView::ReadControlValue(CParamValue& value) {
    if (m_nSelection < 0 || static_cast<size_t>(m_nSelection) >= m_shown.size()) {
        return FALSE;
    }
    const CComboItem* pItem = m_items.GetAt(m_shown[static_cast<size_t>(m_nSelection)]);
    const double v = pItem != nullptr ? pItem->GetValue() : 0.0;
    switch (m_eValueType) {
        case ZTRP_INTEGER_CAST:
            value.SetInt(ztr::TruncateToInt(v));
            break;
        case ZTRP_DOUBLE_CAST:
            value.SetDouble(v);
            break;
        default:
            value = CParamValue();
            break;
    }
    return TRUE;
}

void CComboParamChangerView::WriteControlValue(const CParamValue& value) {
    m_nSelection = -1;
    for (size_t n = 0; n < m_shown.size(); ++n) {
        const CComboItem* pItem = m_items.GetAt(m_shown[n]);
        if (pItem == nullptr) {
            continue;
        }
        const bool bMatch =
            (value.GetType() == ZTRP_INTEGER_CAST &&
             ztr::TruncateToInt(pItem->GetValue()) == value.GetInt()) ||
            (value.GetType() == ZTRP_DOUBLE_CAST && pItem->GetValue() == value.GetDouble());
        if (bMatch) {
            m_nSelection = static_cast<int>(n);
            break;
        }
    }
    Invalidate();
}

void CComboParamChangerView::ChooseEntry(int nEntry) {
    if (!m_bListEnabled || nEntry < 0 || static_cast<size_t>(nEntry) >= m_shown.size()) {
        return;
    }
    m_nSelection = nEntry;
    Invalidate();
    ApplyControlValue();
}

BOOL CComboParamChangerView::IsCompatibleParam(CBlockView* pBlock, int nParam) {
    const ZTR_PARAM_INFO* pInfo = ParamInfoOf(pBlock, nParam, false);
    if (pInfo != nullptr && ParamTypeToCast(pInfo->type) == ZTRP_STRING_CAST) {
        return FALSE;
    }
    return CParamChangerView::IsCompatibleParam(pBlock, nParam);
}

BOOL CComboParamChangerView::IsCompatibleCurrentParam(CBlockView* pBlock, int nParam) {
    const ZTR_PARAM_INFO* pInfo = ParamInfoOf(pBlock, nParam, true);
    if (pInfo != nullptr && ParamTypeToCast(pInfo->type) == ZTRP_STRING_CAST) {
        return FALSE;
    }
    return CParamChangerView::IsCompatibleCurrentParam(pBlock, nParam);
}

void CComboParamChangerView::LoadItemsFromParam(CBlockView* pBlock, int nParam) {
    if (m_items.GetSize() > 0 && !Ask(kOverwriteQuestion)) {
        return;
    }
    const ZTR_PARAM_INFO* pInfo = ParamInfoOf(pBlock, nParam, false);
    m_items.RemoveAll();
    if (pInfo == nullptr || pInfo->pOptions == nullptr) {
        return;
    }
    for (int n = 0; n < pInfo->iNumOptions; ++n) {
        const char* pLabel = pInfo->pOptions[n];
        m_items.Add(pLabel != nullptr ? pLabel : "", static_cast<double>(n));
    }
}

std::string CComboParamChangerView::GetDescription(POINT /*point*/) {
    std::string text = "ParamChanger(ComboCtrl); FontFaceName(";
    text += m_font.GetLogFont().lfFaceName;
    text += "); TypeCast(";
    if (m_eValueType != ZTRP_STRING_CAST) {
        text += CastName(m_eValueType);
    }
    text += "); ";
    text += " Interval([" + ztr::FormatG(m_dLow) + ", " + ztr::FormatG(m_dHigh) + "]); ";
    text += "Items(" + std::to_string(m_items.GetSize()) + "); ";
    return text;
}
