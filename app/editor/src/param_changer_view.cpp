// The changer's record, geometry, drawing and detaching.
#include "zontara/app/editor/param_changer_view.h"

#include <QApplication>
#include <QPainter>
#include <algorithm>
#include <utility>

#include "platform/archive.h"
#include "zontara/app/editor/gdi_paint.h"
#include "zontara/app/editor/link_geometry.h"
#include "zontara/app/editor/patch_view.h"
#include "zontara/app/shell/source_version.h"
#include "zontara/core/patch_data.h"

ZTR_SOURCE_VERSION()

IMPLEMENT_SERIAL(CParamChangerView, CObjectView, 2)

namespace {

constexpr DWORD kFirstVersionWithStep = 2;

std::function<void()>& BeepHandler() {
    static std::function<void()> handler;
    return handler;
}

RECT OffsetRect(const RECT& rc, SIZE offset) {
    return RECT{ztr::AddCoord(rc.left, offset.cx), ztr::AddCoord(rc.top, offset.cy),
                ztr::AddCoord(rc.right, offset.cx), ztr::AddCoord(rc.bottom, offset.cy)};
}

}  // namespace

CParamChangerView::CParamChangerView() = default;

CParamChangerView::CParamChangerView(CObjectViewOwner* pOwner) : CObjectView(pOwner) {}

CParamChangerView::~CParamChangerView() = default;

RECT CParamChangerView::Normalized(const RECT& rc) {
    RECT out = rc;
    if (out.left > out.right) {
        std::swap(out.left, out.right);
    }
    if (out.top > out.bottom) {
        std::swap(out.top, out.bottom);
    }
    return out;
}

void CParamChangerView::SetBeepHandler(std::function<void()> handler) {
    BeepHandler() = std::move(handler);
}

void CParamChangerView::Beep() {
    if (BeepHandler()) {
        BeepHandler()();
    } else if (qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr) {
        QApplication::beep();
    }
}

void CParamChangerView::OnValueRefused() {
    Beep();
}

const char* CParamChangerView::CastName(ZTR_PARAM_CAST eCast) {
    switch (eCast) {
        case ZTRP_INTEGER_CAST:
            return "Integer";
        case ZTRP_DOUBLE_CAST:
            return "Double";
        case ZTRP_STRING_CAST:
            return "String";
        case ZTRP_NO_CAST:
            return "None";
    }
    return "";
}

void CParamChangerView::Serialize(CArchive& ar) {
    if (ar.IsStoring()) {
        ar << kRecordVersion;
        SerializeOwner(ar);
        ar << m_rect;
        ar << static_cast<DWORD>(m_eValueType);
        ar << m_dLow << m_dHigh << m_dDomainLow << m_dDomainHigh << m_dStep;
        ar.WriteCount(m_links.size());
        for (const CParamLinkView* pLink : m_links) {
            ar.WriteObject(pLink);
        }
        return;
    }
    DWORD dwVersion = 0;
    ar >> dwVersion;
    SerializeOwner(ar);
    RECT rect{};
    ar >> rect;
    SetRect(rect, FALSE);
    DWORD dwValueType = 0;
    ar >> dwValueType;
    // Kept as read, so that a store gives it back; a cast this program does not know drives
    // nothing (no kind reads or writes a value of it).
    m_eValueType = static_cast<ZTR_PARAM_CAST>(dwValueType);
    ar >> m_dLow >> m_dHigh >> m_dDomainLow >> m_dDomainHigh;
    if (dwVersion >= kFirstVersionWithStep) {
        ar >> m_dStep;
    }
    const DWORD_PTR nLinks = ar.ReadCount();
    ar.CheckCount(nLinks, sizeof(WORD));
    m_links.reserve(nLinks);
    for (DWORD_PTR i = 0; i < nLinks; ++i) {
        // The patch view owns the links: these are back references, never claimed.
        auto* const pLink =
            static_cast<CParamLinkView*>(ar.ReadObject(RUNTIME_CLASS(CParamLinkView)));
        if (pLink == nullptr) {
            throw CArchiveException(CArchiveException::badClass,
                                    "A parameter changer lists an empty link.");
        }
        if (std::find(m_links.begin(), m_links.end(), pLink) != m_links.end()) {
            throw CArchiveException(CArchiveException::badIndex,
                                    "A parameter changer lists the same link twice.");
        }
        m_links.push_back(pLink);
    }
}

void CParamChangerView::SetRect(const RECT& rect, BOOL bRepaint) {
    const bool bHadPin = m_nHandles >= 1 && !m_handles.empty();
    const POINT oldCentre = bHadPin ? ztr::RectCentre(m_handles[0]) : POINT{};
    CObjectView::SetRect(rect, bRepaint);
    const LONG pinTop = ztr::SubCoord(m_rect.bottom, kPinStripHeight);
    m_rcControl = RECT{m_rect.left, m_rect.top, m_rect.right, pinTop};
    m_handles.assign(1, RECT{ztr::AddCoord(m_rect.left, kPinLeft), pinTop,
                             ztr::AddCoord(m_rect.left, kPinRight), m_rect.bottom});
    m_nHandles = 1;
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

void CParamChangerView::SetDesignMode(BOOL /*bDesignMode*/, BOOL /*bRepaint*/) {}

void CParamChangerView::MoveBy(SIZE offset, BOOL bKeepLinks) {
    m_rcControl = OffsetRect(m_rcControl, offset);
    CObjectView::MoveBy(offset, bKeepLinks);
    if (!bKeepLinks) {
        MoveLinkStarts(offset, TRUE);
    }
}

void CParamChangerView::MoveLinkStarts(SIZE offset, BOOL bSkipSelected) {
    for (CParamLinkView* pLink : std::vector<CParamLinkView*>(m_links)) {
        if (!bSkipSelected || !pLink->IsSelected()) {
            pLink->AdjustFirstSegment(offset);
        }
    }
}

void CParamChangerView::Draw(QPainter& dc) {
    DrawPin(dc);
    if (m_bSelected && !IsPatchLocked()) {
        DrawAnchors(dc);
    }
}

void CParamChangerView::DrawScaled(QPainter& dc) {
    dc.setBackgroundMode(Qt::TransparentMode);
    ztr::DrawGdiRectangle(dc, m_rcControl);
    DrawPin(dc);
}

void CParamChangerView::DrawPin(QPainter& dc) {
    if (!IsPatchProtected()) {
        DrawHandles(dc);
    }
}

BOOL CParamChangerView::IsPatchLocked() const {
    return m_pOwner != nullptr && m_pOwner->IsPatchLocked() ? TRUE : FALSE;
}

BOOL CParamChangerView::IsPatchProtected() const {
    return m_pOwner != nullptr && m_pOwner->IsPatchProtected() ? TRUE : FALSE;
}

BOOL CParamChangerView::IsControlEnabled() const {
    return IsPatchLocked() && !m_links.empty() ? TRUE : FALSE;
}

void CParamChangerView::Report(const std::string& strText, int nLevel) const {
    const auto* pView = dynamic_cast<const CEnginePatchView*>(m_pOwner);
    if (pView != nullptr && pView->GetPatchData() != nullptr) {
        pView->GetPatchData()->Report(0, strText.c_str(), nLevel);
    }
}

void CParamChangerView::ReleaseControlID() {
    if (m_pOwner != nullptr && m_nControlID != 0) {
        m_pOwner->ReleaseControlID(m_nControlID);
    }
    m_nControlID = 0;
}

void CParamChangerView::Detach() {
    ReleaseControlID();
    DropLinks();
    CObjectView::Detach();
}

void CParamChangerView::DropLinks() {
    auto* const pView = dynamic_cast<CPatchView*>(m_pOwner);
    if (pView == nullptr) {
        return;
    }
    const std::vector<CParamLinkView*> links = std::exchange(m_links, {});
    for (CParamLinkView* pLink : links) {
        // The link forgets the changer first, so that leaving it does not come back here.
        pLink->DetachSource();
        const std::vector<CObjectView*>& objects = pView->GetObjects();
        if (std::find(objects.begin(), objects.end(), pLink) != objects.end()) {
            pView->RemoveObject(pLink, FALSE);
        }
    }
}
