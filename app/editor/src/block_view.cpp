#include "zontara/app/editor/block_view.h"

#include <QFont>
#include <QMetaObject>
#include <QPointer>
#include <QThread>
#include <QWidget>
#include <algorithm>
#include <utility>

#include "platform/archive.h"
#include "zontara/app/dialogs/block_dialog.h"
#include "zontara/app/editor/block_label_extent.h"
#include "zontara/app/editor/block_layout.h"
#include "zontara/app/editor/block_link_view.h"
#include "zontara/app/editor/link_view.h"
#include "zontara/app/editor/param_changer_view.h"
#include "zontara/app/editor/patch_view.h"
#include "zontara/app/shell/source_version.h"
#include "zontara/core/block_instance.h"
#include "zontara/core/block_type.h"
#include "zontara/core/message_levels.h"
#include "zontara/core/param_value.h"
#include "zontara/core/patch_data.h"
#include "zontara/core/system_params.h"

ZTR_SOURCE_VERSION()

IMPLEMENT_SERIAL(CBlockView, CObjectView, 2)

namespace {

const ZTR_BLOCK_INFO kNoBlockInfo{};

RECT Offset(const RECT& rc, SIZE offset) {
    return RECT{ztr::AddCoord(rc.left, offset.cx), ztr::AddCoord(rc.top, offset.cy),
                ztr::AddCoord(rc.right, offset.cx), ztr::AddCoord(rc.bottom, offset.cy)};
}

bool IsGuiThreadOf(const QWidget* pWindow) {
    return QThread::currentThread() == pWindow->thread();
}

// A repaint asked from another thread: the whole window, on its own thread, if it still exists.
void RepaintLater(QWidget* pWindow) {
    QMetaObject::invokeMethod(
        pWindow,
        [window = QPointer<QWidget>(pWindow)] {
            if (window)
                window->update();
        },
        Qt::QueuedConnection);
}

}  // namespace

QFont ztr::BlockFont() {
    QFont font(QStringLiteral("Tahoma"));
    font.setPointSizeF(8.5);
    return font;
}

CBlockView::CBlockView() = default;

CBlockView::CBlockView(CObjectViewOwner* pOwner) : CObjectView(pOwner) {}

CBlockView::~CBlockView() {
    ReleaseInstance();
}

CEnginePatchView* CBlockView::GetPatchView() const {
    return dynamic_cast<CEnginePatchView*>(m_pOwner);
}

std::string CBlockView::GetName() const {
    return m_pInstance != nullptr ? m_pInstance->GetName() : std::string();
}

const ZTR_BLOCK_INFO& CBlockView::GetInfo() const {
    return m_pInstance != nullptr ? m_pInstance->GetBlockInfo() : kNoBlockInfo;
}

BOOL CBlockView::IsOwnerDrawn() const {
    return (GetInfo().dwGuiFlags & ZTRGF_OWNER_DRAWN) != 0 ? TRUE : FALSE;
}

BOOL CBlockView::IsActiveBlock() const {
    return (GetInfo().dwExecutionFlags & (ZTREF_ACTIVE_EVENT | ZTREF_ACTIVE_POLLING)) != 0 ? TRUE
                                                                                           : FALSE;
}

void CBlockView::Report(const std::string& strText, int nLevel) const {
    CEnginePatchView* pPatch = GetPatchView();
    CPatchData* pData = pPatch != nullptr ? pPatch->GetPatchData() : nullptr;
    if (pData != nullptr)
        pData->Report(0, strText.c_str(), nLevel);
}

BOOL CBlockView::CreateFromType(CBlockType* pBlockType, const std::string& strName) {
    CEnginePatchView* pPatch = GetPatchView();
    CPatchData* pData = pPatch != nullptr ? pPatch->GetPatchData() : nullptr;
    if (pData == nullptr || pData->AddBlock(pBlockType, this, strName, TRUE) == nullptr ||
        m_pInstance == nullptr) {
        Report("Cannot instantiate a " + strName + " block.\n", MESSAGE_LEVEL_ERROR);
        return FALSE;
    }
    m_bPlaceholder = FALSE;
    m_clsid = pBlockType->GetCLSID();
    const int nParams = GetInfo().iNumParams + kNumSystemParams;
    m_exported.clear();
    for (int ID = 0; ID < nParams; ++ID) {
        const ZTR_PARAM_INFO* pInfo = m_pInstance->GetParamInfo(ID);
        if (pInfo != nullptr && (pInfo->dwFlags & ZTRP_EXPORTED_FLAG) != 0)
            m_exported.push_back(ID);
    }
    if (GetIconNumber() == -1 && GetInfo().iNumIcons > 0)
        SetIcon(0);
    UpdateLayout();
    return TRUE;
}

void CBlockView::DropIcon() {
    std::lock_guard lock(m_iconLock);
    if (m_nIcon != -1 && m_pInstance != nullptr && m_pInstance->GetBlockType() != nullptr)
        m_pInstance->GetBlockType()->ReleaseIcon(m_nIcon);
    m_nIcon = -1;
    m_hIcon = nullptr;
}

void CBlockView::ReleaseInstance() {
    CloseDialogWindow();
    m_exported.clear();
    m_nAnchors = 0;
    m_nHandles = 0;
    DropIcon();
    if (m_pInstance == nullptr)
        return;
    if (m_bPlaceholder) {
        delete m_pInstance;
        m_pInstance = nullptr;
        m_bPlaceholder = FALSE;
        return;
    }
    // The patch keeps (and later deletes) an instance whose block refuses to disconnect.
    if (CPatchData* pData = m_pInstance->GetPatchKey())
        pData->RemoveBlock(m_pInstance);
    m_pInstance = nullptr;
}

void CBlockView::Detach() {
    // The links stay with the patch view, which takes them out with the block; they only forget
    // this end.
    const std::vector<CObjectView*> outputs = std::exchange(m_outputLinks, {});
    const std::vector<CObjectView*> inputs = std::exchange(m_inputLinks, {});
    for (CObjectView* pLink : outputs)
        static_cast<CLinkView*>(pLink)->DetachSource();
    for (CObjectView* pLink : inputs)
        static_cast<CLinkView*>(pLink)->DetachDestination();
    ReleaseInstance();
    CObjectView::Detach();
}

void CBlockView::OnLockChanged(BOOL bLocked) {
    if (m_pDialog != nullptr)
        m_pDialog->SetLocked(bLocked);
    if (IsOwnerDrawn())
        Invalidate();
}

void CBlockView::Invalidate() {
    QWidget* pWindow = GetPatchWindow();
    if (pWindow == nullptr)
        return;
    if (IsGuiThreadOf(pWindow))
        CObjectView::Invalidate();
    else
        RepaintLater(pWindow);
}

void CBlockView::InvalidateIcon() {
    QWidget* pWindow = GetPatchWindow();
    if (pWindow == nullptr)
        return;
    if (!IsGuiThreadOf(pWindow)) {
        RepaintLater(pWindow);
        return;
    }
    RECT rc = m_rcPaint;
    LPtoDPRect(rc);
    pWindow->update(QRect(rc.left, rc.top, rc.right - rc.left, rc.bottom - rc.top));
}

HICON CBlockView::GetIcon() const {
    std::lock_guard lock(m_iconLock);
    return m_hIcon;
}

int CBlockView::GetIconNumber() const {
    std::lock_guard lock(m_iconLock);
    return m_nIcon;
}

void CBlockView::SetIcon(int nIconIndex) {
    {
        std::lock_guard lock(m_iconLock);
        if (nIconIndex == m_nIcon || m_pInstance == nullptr)
            return;
        CBlockType* pType = m_pInstance->GetBlockType();
        if (pType == nullptr)
            return;
        if (m_nIcon != -1)
            pType->ReleaseIcon(m_nIcon);
        m_hIcon = pType->LoadIcon(m_pInstance, nIconIndex);
        m_nIcon = nIconIndex;
    }
    if (m_pOwner != nullptr)
        InvalidateIcon();
}

SIZE CBlockView::MeasureLabel() const {
    return ztr::BlockLabelExtent(m_pInstance != nullptr ? m_pInstance->GetLabel() : m_strLabel);
}

void CBlockView::UpdateLayout() {
    const POINT topLeft{m_rect.left, m_rect.top};
    const ZTR_BLOCK_INFO& info = GetInfo();
    BlockLayoutInput in;
    in.bHasIcons = info.iNumIcons > 0 ? TRUE : FALSE;
    if (!in.bHasIcons) {
        const SIZE label = MeasureLabel();
        in.nLabelWidth = label.cx;
        in.nLabelHeight = label.cy;
    }
    in.bOwnerDrawn = IsOwnerDrawn();
    in.nOwnerRectWidth = info.iOwnerRectWidth;
    in.nOwnerRectHeight = info.iOwnerRectHeight;
    in.nInputs = std::max(0, info.iNumInputs);
    in.nOutputs = std::max(0, info.iNumOutputs);
    in.nExported = static_cast<int>(m_exported.size());
    const BlockLayout layout = ComputeBlockLayout(in);

    m_rcBody = layout.body;
    m_rcIcon = layout.icon;
    m_rcPaint = layout.paint;
    SetRect(layout.bounds, FALSE);
    m_handles = layout.pins;
    m_nHandles = static_cast<int>(m_handles.size());
    MoveBy(SIZE{topLeft.x, topLeft.y}, TRUE);
    for (const std::vector<CObjectView*>* pLinks : {&m_outputLinks, &m_inputLinks}) {
        for (CObjectView* pLink : *pLinks) {
            pLink->Invalidate();
            static_cast<CLinkView*>(pLink)->ComputeEndPoints();
            pLink->Invalidate();
        }
    }
}

void CBlockView::MoveBy(SIZE offset, BOOL bKeepLinks) {
    m_rcBody = Offset(m_rcBody, offset);
    m_rcIcon = Offset(m_rcIcon, offset);
    m_rcPaint = Offset(m_rcPaint, offset);
    CObjectView::MoveBy(offset, bKeepLinks);
    if (bKeepLinks)
        return;
    // Selected links move as objects of their own.
    for (CObjectView* pLink : m_outputLinks) {
        if (!pLink->IsSelected())
            static_cast<CLinkView*>(pLink)->AdjustFirstSegment(offset);
    }
    for (CObjectView* pLink : m_inputLinks) {
        if (!pLink->IsSelected())
            static_cast<CLinkView*>(pLink)->AdjustLastSegment(offset);
    }
}

BOOL CBlockView::ClassifyPin(int nPin, PinKind& kind, int& nIndex) const {
    if (nPin < 0 || nPin >= m_nHandles)
        return FALSE;
    const int nIn = std::max(0, GetInfo().iNumInputs);
    const int nOut = std::max(0, GetInfo().iNumOutputs);
    if (nPin < nIn) {
        kind = kInputPin;
        nIndex = nPin;
    } else if (nPin < nIn + nOut) {
        kind = kOutputPin;
        nIndex = nPin - nIn;
    } else {
        kind = kParamPin;
        nIndex = nPin - nIn - nOut;
    }
    return TRUE;
}

int CBlockView::GetExportedPosition(int nParam) const {
    const auto it = std::find(m_exported.begin(), m_exported.end(), nParam);
    return it == m_exported.end() ? -1 : static_cast<int>(it - m_exported.begin());
}

int CBlockView::SetExported(int nParam, BOOL bAdd) {
    const int nPos = GetExportedPosition(nParam);
    if (bAdd) {
        if (nPos != -1)
            return nPos;
        m_exported.push_back(nParam);
        return static_cast<int>(m_exported.size()) - 1;
    }
    if (nPos != -1)
        m_exported.erase(m_exported.begin() + nPos);
    return nPos;
}

void CBlockView::FilterExported() {
    const int nLimit = GetInfo().iNumParams + kNumSystemParams;
    std::erase_if(m_exported, [&](LONG ID) {
        if (ID < 0 || ID >= nLimit || m_pInstance == nullptr)
            return true;
        const ZTR_PARAM_INFO* pInfo = m_pInstance->GetParamInfo(ID);
        return pInfo == nullptr || (pInfo->dwFlags & ZTRP_RUNTIME_FLAG) == 0;
    });
}

void CBlockView::AddOutputLink(CObjectView* pLink) {
    if (std::find(m_outputLinks.begin(), m_outputLinks.end(), pLink) == m_outputLinks.end())
        m_outputLinks.push_back(pLink);
}

void CBlockView::AddInputLink(CObjectView* pLink) {
    if (std::find(m_inputLinks.begin(), m_inputLinks.end(), pLink) == m_inputLinks.end())
        m_inputLinks.push_back(pLink);
}

void CBlockView::RemoveOutputLink(CObjectView* pLink) {
    std::erase(m_outputLinks, pLink);
}

void CBlockView::RemoveInputLink(CObjectView* pLink) {
    std::erase(m_inputLinks, pLink);
}

void CBlockView::SetParam(int nParam, const CParamValue& value) {
    if (m_pInstance == nullptr || m_bPlaceholder || !m_pInstance->IsParamEnabled(nParam))
        return;
    const ZTR_PARAM_INFO* pInfo = m_pInstance->GetParamInfo(nParam);
    if (pInfo == nullptr)
        return;
    if (value.GetType() == ZTRP_NO_CAST && pInfo->type != ZTRP_COMMAND_PARAM)
        return;
    if (m_pOwner == nullptr || !m_pOwner->IsPatchLocked()) {
        m_pInstance->SetParam(nParam, value);
        return;
    }
    m_pInstance->QueueParamChange(nParam, value);
    if (nParam < GetInfo().iNumParams)
        m_pInstance->PushParamSample(nParam, value);
}

void CBlockView::OnParamChanged(int nParamIndex) {
    if (m_pInstance == nullptr || m_bPlaceholder)
        return;
    if (nParamIndex == -1) {
        const int nParams = GetInfo().iNumParams + kNumSystemParams;
        for (int ID = 0; ID < nParams; ++ID)
            OnParamChanged(ID);
        return;
    }
    // Changers linked to the parameter take its new bounds before they show its new value.
    TakeParamBounds(nParamIndex);
    if (nParamIndex < GetInfo().iNumParams)
        m_pInstance->UpdateParamInfo(nParamIndex);
    if (m_pDialog != nullptr)
        m_pDialog->UpdateParam(nParamIndex);
    if (m_pInstance->UpdateShownParam(nParamIndex)) {
        ztr::NotifyParam(this, nParamIndex, nullptr, TRUE);
        if (auto* pPatch = dynamic_cast<CPatchView*>(GetPatchView()))
            pPatch->SetModified();
    }
}

void CBlockView::TakeParamBounds(int nParamIndex) {
    if (m_pInstance == nullptr || m_bPlaceholder)
        return;
    if (nParamIndex == -1) {
        for (int ID = 0; ID < GetInfo().iNumParams; ++ID)
            TakeParamBounds(ID);
        return;
    }
    if (!m_pInstance->HaveParamBoundsChanged(nParamIndex))
        return;
    m_pInstance->UpdateParamInfo(nParamIndex);
    ztr::UpdateChangersOfParam(this, nParamIndex);
}

void CBlockView::OnExportChanged(BOOL bRebuildDialog) {
    if (CEnginePatchView* pPatch = GetPatchView())
        pPatch->ClearSelection();
    if (m_pInstance != nullptr && !m_bPlaceholder) {
        const ZTR_BLOCK_INFO* pOwn = m_pInstance->GetBlockOwnInfo();
        const int nLimit = pOwn != nullptr ? pOwn->iNumParams + kNumSystemParams : 0;
        std::erase_if(m_exported, [&](LONG ID) {
            if (ID < 0 || ID >= nLimit)
                return true;
            const ZTR_PARAM_INFO* pInfo = m_pInstance->GetBlockParamInfo(ID);
            return pInfo == nullptr || (pInfo->dwFlags & ZTRP_RUNTIME_FLAG) == 0;
        });
        DropLinksThatNoLongerFit();
        m_pInstance->RefreshBlockInfo();
    }
    if (bRebuildDialog && m_pDialog != nullptr)
        m_pDialog->Refresh();
    Invalidate();
    UpdateLayout();
    Invalidate();
}

void CBlockView::DropLinksThatNoLongerFit() {
    auto* pPatch = dynamic_cast<CPatchView*>(GetPatchView());
    if (pPatch == nullptr)
        return;
    std::vector<CObjectView*> stale;
    for (const std::vector<CObjectView*>* pLinks : {&m_inputLinks, &m_outputLinks}) {
        for (CObjectView* pObject : *pLinks) {
            auto* pLink = dynamic_cast<CLinkView*>(pObject);
            if (pLink != nullptr && !pLink->IsCompatible())
                stale.push_back(pObject);
        }
    }
    if (stale.empty())
        return;
    for (CObjectView* pLink : stale)
        pPatch->RemoveObject(pLink, FALSE);
    // The history still speaks of the pins and links that went: none of it can be taken back.
    pPatch->GetHistory().Clear();
    pPatch->SetModified();
}

void CBlockView::RefreshParamLayout(int nParamIndex) {
    Invalidate();
    UpdateLayout();
    if (m_pDialog != nullptr)
        m_pDialog->UpdateParam(nParamIndex);
    Invalidate();
}

void CBlockView::MarkDepending(int nMode) {
    auto apply = [&](CObjectView* pObject) {
        switch (nMode) {
            case 0:
                pObject->SetSelected(TRUE, TRUE);
                break;
            case 1:
                pObject->SetDesignMode(TRUE, TRUE);
                break;
            case 2:
                pObject->SetDesignMode(FALSE, TRUE);
                break;
            default:
                break;
        }
    };
    // The walk keeps its own path: a chain of blocks is as deep as it is long, and a recursion
    // would leave the thread's stack resident as deep as the longest chain ever walked. The order
    // is the recursion's: a block, then each output link followed by the walk from its
    // destination.
    struct Step {
        CBlockView* pBlock;
        std::size_t nNextLink;
    };
    std::vector<Step> path;
    const auto enter = [&](CBlockView* pBlock) {
        if (pBlock->m_nVisitMark != 0)
            return;
        if (nMode == 0 && pBlock->GetPatchView() != nullptr)
            pBlock->GetPatchView()->Select(pBlock, TRUE, TRUE);
        else
            apply(pBlock);
        ++pBlock->m_nVisitMark;
        path.push_back(Step{pBlock, 0});
    };
    enter(this);
    while (!path.empty()) {
        Step& step = path.back();
        if (step.nNextLink >= step.pBlock->m_outputLinks.size()) {
            path.pop_back();
            continue;
        }
        CObjectView* pObject = step.pBlock->m_outputLinks[step.nNextLink++];
        apply(pObject);
        auto* pLink = dynamic_cast<CBlockLinkView*>(pObject);
        CBlockView* pDestination = pLink != nullptr ? pLink->GetDestination() : nullptr;
        if (pDestination != nullptr && !pLink->EndsAtParam() && pLink->GetDestinationIndex() == 0 &&
            !pDestination->IsActiveBlock())
            enter(pDestination);
    }
}
