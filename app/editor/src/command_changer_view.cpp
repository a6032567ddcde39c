#include "zontara/app/editor/command_changer_view.h"

#include <algorithm>
#include <cstdio>
#include <utility>

#include "platform/archive.h"
#include "zontara/app/editor/block_view.h"
#include "zontara/app/editor/changer_text_metrics.h"
#include "zontara/app/editor/command_changer_view_events.h"
#include "zontara/app/shell/source_version.h"
#include "zontara/core/block_instance.h"
#include "zontara/core/param_value.h"

ZTR_SOURCE_VERSION()

IMPLEMENT_SERIAL(CCommandParamChangerView, CParamChangerView, 2)

namespace {

BOOL IsCommandParam(const ZTR_PARAM_INFO* pInfo) {
    return pInfo != nullptr && pInfo->type == ZTRP_COMMAND_PARAM ? TRUE : FALSE;
}

}  // namespace

CCommandParamChangerView::CCommandParamChangerView() : CTextParamChangerView(ControlFont()) {
    m_textColor = kButtonTextColor;
}

CCommandParamChangerView::CCommandParamChangerView(CObjectViewOwner* pOwner)
    : CTextParamChangerView(pOwner, ControlFont()) {
    m_textColor = kButtonTextColor;
}

CCommandParamChangerView::~CCommandParamChangerView() {
    // Only a changer of a living patch registers (a load never does), so its owner is there.
    if (m_bRegistered) {
        Unregister();
    }
}

LOGFONT CCommandParamChangerView::ControlFont() {
    // Tahoma at 8.5 points on a 96 dpi screen: a character height of 11 pixels.
    LOGFONT lf{};
    lf.lfHeight = -11;
    lf.lfCharSet = 1;  // the default character set
    std::snprintf(lf.lfFaceName, sizeof(lf.lfFaceName), "%s", "Tahoma");
    return lf;
}

CCommandEvents* CCommandParamChangerView::GetEvents() const {
    auto* pHost = dynamic_cast<CCommandEventHost*>(m_pOwner);
    return pHost != nullptr ? &pHost->GetCommandEvents() : nullptr;
}

void CCommandParamChangerView::CreateControl(QWidget* /*pParent*/) {
    if (m_pOwner != nullptr && m_nControlID == 0) {
        m_nControlID = m_pOwner->NewControlID(this);
    }
    SetEventMode(m_nEventMode, m_nPeriod, m_nKey);
    m_bRegistered = TRUE;
}

void CCommandParamChangerView::SetEventMode(int nMode, int nPeriod, UINT nKey) {
    if (m_bRegistered) {
        Unregister();
    }
    m_nEventMode = nMode;
    CCommandEvents* const pEvents = GetEvents();
    const auto registerIn = [&](CCommandEvents::List eList) {
        if (pEvents != nullptr) {
            pEvents->Append(eList, this);
            m_bRegistered = TRUE;
        }
    };
    switch (nMode) {
        case kEventMouseClick:
            m_strEventText.clear();
            if (!m_bButton) {
                m_bButton = TRUE;
                m_bButtonEnabled = FALSE;
            }
            break;
        case kEventKeyPress:
            m_strEventText = "Key('" + m_strKeyName + "')";
            m_nKey = nKey;
            if (pEvents != nullptr) {
                pEvents->MapKey(m_nKey, this);
                m_bRegistered = TRUE;
            }
            break;
        case kEventPatchLock:
            m_strEventText = "Lock";
            registerIn(CCommandEvents::kLockList);
            break;
        case kEventPatchUnlock:
            m_strEventText = "UnLock";
            registerIn(CCommandEvents::kUnlockList);
            break;
        case kEventPatchStart:
            m_strEventText = "Start";
            registerIn(CCommandEvents::kStartList);
            break;
        case kEventPatchStop:
            m_strEventText = "Stop";
            registerIn(CCommandEvents::kStopList);
            break;
        case kEventTimer:
            m_nPeriod = nPeriod;
            m_strEventText = std::to_string(m_nPeriod) + " ms";
            registerIn(CCommandEvents::kTimerList);
            break;
        default:
            break;
    }
    if (nMode >= kEventKeyPress && nMode <= kEventTimer) {
        m_bButton = FALSE;
        m_bButtonEnabled = FALSE;
    }
    SetRect(m_rect, TRUE);
}

void CCommandParamChangerView::Unregister() {
    CCommandEvents* const pEvents = GetEvents();
    if (pEvents == nullptr) {
        return;
    }
    switch (m_nEventMode) {
        case kEventKeyPress:
            pEvents->UnmapKey(m_nKey, this);
            break;
        case kEventPatchLock:
            pEvents->Remove(CCommandEvents::kLockList, this);
            break;
        case kEventPatchUnlock:
            pEvents->Remove(CCommandEvents::kUnlockList, this);
            break;
        case kEventPatchStart:
            pEvents->Remove(CCommandEvents::kStartList, this);
            break;
        case kEventPatchStop:
            pEvents->Remove(CCommandEvents::kStopList, this);
            break;
        case kEventTimer:
            pEvents->Remove(CCommandEvents::kTimerList, this);
            break;
        default:
            break;
    }
}

std::string CCommandParamChangerView::GetDisplayText() const {
    return m_nEventMode == kEventMouseClick ? m_strLabel : m_strEventText;
}

void CCommandParamChangerView::SetFireFlags(BOOL bOnPress, BOOL bOnRelease) {
    m_bFireOnPress = bOnPress;
    m_bFireOnRelease = bOnRelease;
}

void CCommandParamChangerView::SetRect(const RECT& rect, BOOL bRepaint) {
    RECT sized = Normalized(rect);
    const SIZE text = ztr::MeasureChangerText(m_font, GetDisplayText());
    if (static_cast<LONGLONG>(sized.right) - sized.left <
        static_cast<LONGLONG>(text.cx) + kTextMarginX) {
        sized.right = ztr::AddCoord(sized.left, text.cx + kTextMarginX);
    }
    if (static_cast<LONGLONG>(sized.bottom) - sized.top <
        static_cast<LONGLONG>(text.cy) + kTextMarginY) {
        sized.bottom = ztr::AddCoord(sized.top, text.cy + kTextMarginY);
    }
    CParamChangerView::SetRect(sized, bRepaint);
    const LONGLONG width = static_cast<LONGLONG>(m_rcControl.right) - m_rcControl.left;
    const LONGLONG height = static_cast<LONGLONG>(m_rcControl.bottom) - m_rcControl.top;
    m_ptText.x = ztr::AddCoord(m_rcControl.left,
                               static_cast<LONG>(std::max<LONGLONG>(0, (width - text.cx) / 2)));
    m_ptText.y = ztr::AddCoord(m_rcControl.top,
                               static_cast<LONG>(std::max<LONGLONG>(0, (height - text.cy) / 2)));
}

void CCommandParamChangerView::MoveBy(SIZE offset, BOOL bKeepLinks) {
    CParamChangerView::MoveBy(offset, bKeepLinks);
    if (!m_bButton) {
        m_ptText.x = ztr::AddCoord(m_ptText.x, offset.cx);
        m_ptText.y = ztr::AddCoord(m_ptText.y, offset.cy);
    }
}

void CCommandParamChangerView::Detach() {
    if (m_bRegistered) {
        Unregister();
    }
    m_bButton = FALSE;
    m_bButtonEnabled = FALSE;
    ReleaseControlID();
    m_bRegistered = FALSE;
    CParamChangerView::Detach();
}

void CCommandParamChangerView::OnLockChanged(BOOL bLocked) {
    if (m_bButton) {
        m_bButtonEnabled = bLocked && !m_links.empty() ? TRUE : FALSE;
    }
    CParamChangerView::OnLockChanged(bLocked);
    Invalidate();
}

BOOL CCommandParamChangerView::IsCompatibleParam(CBlockView* pBlock, int nParam) {
    return IsCommandParam(ParamInfoOf(pBlock, nParam, false));
}

BOOL CCommandParamChangerView::IsCompatibleCurrentParam(CBlockView* pBlock, int nParam) {
    return IsCommandParam(ParamInfoOf(pBlock, nParam, true));
}

BOOL CCommandParamChangerView::ReadControlValue(CParamValue& value) {
    value = CParamValue();
    return TRUE;
}

void CCommandParamChangerView::OnButtonPressed() {
    if (m_bButton && m_bButtonEnabled && m_bFireOnPress) {
        ApplyControlValue();
    }
}

void CCommandParamChangerView::OnButtonClicked() {
    if (m_bButton && m_bButtonEnabled && m_bFireOnRelease) {
        ApplyControlValue();
    }
}

void CCommandParamChangerView::SetLabel(const std::string& strLabel) {
    m_strLabel = strLabel;
    SetRect(m_rect, TRUE);
}

void CCommandParamChangerView::SetBkColor(COLORREF color) {
    SetBackground(color, TRUE);
}

void CCommandParamChangerView::SetBackground(COLORREF color, BOOL bCustom) {
    m_bCustomBackground = bCustom;
    m_bkColor = color;
    Invalidate();
}

std::string CCommandParamChangerView::GetDescription(POINT /*point*/) {
    std::string text = "ParamChanger(CommandCtrl); EventMode(";
    switch (m_nEventMode) {
        case kEventMouseClick:
            text += "MouseClick; ";
            if (m_bFireOnPress) {
                text += "Down; ";
            }
            if (m_bFireOnRelease) {
                text += "Up; ";
            }
            text += ");";
            break;
        case kEventKeyPress:
            text += "KeyStroke); Key(" + m_strKeyName + "); ";
            break;
        case kEventPatchLock:
            text += "PatchLock); ";
            break;
        case kEventPatchUnlock:
            text += "PatchUnLock); ";
            break;
        case kEventPatchStart:
            text += "PatchStart); ";
            break;
        case kEventPatchStop:
            text += "PatchStop); ";
            break;
        case kEventTimer:
            text += "Timer); Interval(" + std::to_string(m_nPeriod) + " msec); ";
            break;
        default:
            break;
    }
    return text + " FontFaceName(" + m_font.GetLogFont().lfFaceName + ");";
}
