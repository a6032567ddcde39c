#include "zontara/app/editor/patch_view.h"
#include "zontara/app/editor/password_digest.h"

#include <QObject>
#include <QWidget>
#include <algorithm>
#include <cstring>

#include "platform/archive.h"
#include "zontara/app/dialogs/block_dialog.h"
#include "zontara/app/dialogs/block_info_dialog.h"
#include "zontara/app/editor/block_link_view.h"
#include "zontara/app/editor/block_view.h"
#include "zontara/app/editor/grid_snap.h"
#include "zontara/app/editor/link_view.h"
#include "zontara/app/editor/param_link_view.h"
#include "zontara/app/editor/patch_edit.h"
#include "zontara/app/shell/source_version.h"
#include "zontara/core/block_instance.h"
#include "zontara/core/block_type.h"
#include "zontara/core/library_tree.h"
#include "zontara/core/manager.h"
#include "zontara/core/patch_data.h"
#include "zontara/core/scheduler.h"

ZTR_SOURCE_VERSION()

IMPLEMENT_SERIAL(CPatchView, CObject, 2)

namespace {

CManager* g_pApplicationManager = nullptr;

// Arial at 10 points as a font made at that size describes itself (96 pixels per inch).
LOGFONT DefaultPatchFont() {
    LOGFONT lf{};
    lf.lfHeight = -13;
    lf.lfCharSet = 1;  // DEFAULT_CHARSET
    std::strcpy(lf.lfFaceName, "Arial");
    return lf;
}

}  // namespace

void CPatchView::SetApplicationManager(CManager* pManager) {
    g_pApplicationManager = pManager;
}

CManager* CPatchView::GetApplicationManager() {
    return g_pApplicationManager;
}

CPatchView::CPatchView()
    : m_pPatchData(std::make_unique<CPatchData>(g_pApplicationManager)),
      m_font(DefaultPatchFont()) {}

// Objects go before the run-time patch: a block view releases its instance through it. No object
// reaches another from its destructor, so the order among them does not matter.
CPatchView::~CPatchView() {
    // Held objects go while the patch they belong to is still whole.
    m_history.Clear();
    // The clipboard that last copied from this patch has nothing left to paste into it.
    if (CPatchEdit::GetClipboard().GetSourceView() == this)
        CPatchEdit::GetClipboard().RemoveAll();
    for (CObjectView* pObject : m_objects)
        delete pObject;
    m_objects.clear();
    CManager* const pManager = m_pPatchData->GetManager();
    if (pManager != nullptr && pManager->GetLibraryTree() != nullptr)
        pManager->GetLibraryTree()->ReleaseUnusedIcons();
    m_pPatchData.reset();
}

void CPatchView::AddObject(CObjectView* pObject, BOOL bAtHead) {
    if (bAtHead)
        m_objects.insert(m_objects.begin(), pObject);
    else
        m_objects.push_back(pObject);
}

size_t CPatchView::IndexOf(const CObjectView* pObject) const {
    return static_cast<size_t>(std::find(m_objects.begin(), m_objects.end(), pObject) -
                               m_objects.begin());
}

void CPatchView::MoveObjectTo(CObjectView* pObject, size_t nIndex) {
    std::erase(m_objects, pObject);
    m_objects.insert(
        m_objects.begin() + static_cast<std::ptrdiff_t>(std::min(nIndex, m_objects.size())),
        pObject);
}

void CPatchView::RemoveObject(CObjectView* pObject, BOOL bDetachOnly) {
    std::erase(m_objects, pObject);
    std::erase(m_selection, pObject);
    // Nothing keeps pointing at an object that leaves the patch.
    for (CObjectView** ppRef : {&m_pContext, &m_pMenuTarget, &m_pHovered}) {
        if (*ppRef == pObject)
            *ppRef = nullptr;
    }
    pObject->Invalidate();
    // A link leaves its blocks and its engine connection, a block its links, before either goes.
    pObject->Detach();
    if (!bDetachOnly)
        delete pObject;
}

CBlockView* CPatchView::InsertBlock(CBlockType* pBlockType, const std::string& /*strPath*/,
                                    POINT point) {
    auto* pBlock = new CBlockView(this);
    if (pBlockType == nullptr || !pBlock->CreateFromType(pBlockType, pBlockType->GetName())) {
        delete pBlock;
        return nullptr;
    }
    point = ztr::SnapToGrid(point);
    m_objects.push_back(pBlock);
    const RECT& rect = pBlock->GetBoundingRect();
    const LONG halfWidth = ztr::SubCoord(rect.right, rect.left) / 2;
    const LONG halfHeight = ztr::SubCoord(rect.bottom, rect.top) / 2;
    pBlock->MoveTo(POINT{ztr::SubCoord(point.x, halfWidth), ztr::SubCoord(point.y, halfHeight)});
    GrowExtent(pBlock);
    ClearSelection();
    SelectObject(pBlock, TRUE, TRUE);
    return pBlock;
}

CBlockView* CPatchView::InsertBlockCascade(CBlockType* pBlockType, const std::string& /*strPath*/) {
    m_ptCascade = POINT{ztr::AddCoord(m_ptCascade.x, 5), ztr::AddCoord(m_ptCascade.y, 5)};
    // The user's insertion, as a drop is: undoable, marking the document, brought into view.
    return InsertBlockAt(pBlockType, m_ptCascade);
}

BOOL CPatchView::RemoveBrokenObjects() {
    const std::vector<CObjectView*> objects = m_objects;
    BOOL bRemoved = FALSE;
    for (CObjectView* pObject : objects) {
        if (pObject->IsBroken()) {
            RemoveObject(pObject, FALSE);
            bRemoved = TRUE;
        }
    }
    return bRemoved;
}

BOOL CPatchView::AttachToWindow(QWidget* pWindow) {
    m_pWindow = pWindow;
    for (CObjectView* pObject : std::vector<CObjectView*>(m_objects))
        pObject->CreateControl(pWindow);
    return RemoveBrokenObjects();
}

POINT CPatchView::LogicalToDevice(POINT pt) const {
    if (m_pWindow == nullptr)
        return pt;
    return POINT{ztr::SubCoord(pt.x, m_ptScroll.x), ztr::SubCoord(pt.y, m_ptScroll.y)};
}

HWND CPatchView::GetViewWindow() const {
    return static_cast<HWND>(static_cast<QObject*>(m_pWindow));
}

UINT CPatchView::NewControlID(CObjectView* pObject) {
    return m_ctrlIDServer.NewID(pObject);
}

void CPatchView::ReleaseControlID(UINT nID) {
    m_ctrlIDServer.Release(nID);
}

BOOL CPatchView::UnionOfRects(const std::vector<CObjectView*>& objects, RECT& bounds) {
    BOOL bAny = FALSE;
    for (CObjectView* pObject : objects) {
        const RECT rect = pObject->GetRect();
        if (!bAny) {
            bounds = rect;
            bAny = TRUE;
            continue;
        }
        bounds.left = std::min(bounds.left, rect.left);
        bounds.top = std::min(bounds.top, rect.top);
        bounds.right = std::max(bounds.right, rect.right);
        bounds.bottom = std::max(bounds.bottom, rect.bottom);
    }
    return bAny;
}

void CPatchView::UpdateExtent(BOOL bNoShift) {
    RECT bounds{};
    if (!UnionOfRects(m_objects, bounds))
        bounds = RECT{};
    if (!bNoShift && (bounds.left < 0 || bounds.top < 0)) {
        const POINT needed{bounds.left < 0 ? ztr::SubCoord(0, bounds.left) : 0,
                           bounds.top < 0 ? ztr::SubCoord(0, bounds.top) : 0};
        POINT shift = ztr::SnapToGrid(needed);
        // Snapping may round the shift down (y gets half a step first); one more step of the grid
        // then keeps every object at non-negative coordinates.
        const CGridRule& rule = ztr::GetGridRule();
        if (shift.x < needed.x)
            shift.x = ztr::AddCoord(shift.x, rule.nGridWidth);
        if (shift.y < needed.y)
            shift.y = ztr::AddCoord(shift.y, rule.nGridHeight);
        for (CObjectView* pObject : m_objects)
            pObject->MoveBy(SIZE{shift.x, shift.y}, TRUE);
        bounds.right = ztr::AddCoord(bounds.right, shift.x);
        bounds.bottom = ztr::AddCoord(bounds.bottom, shift.y);
    }
    m_extent.cx = std::max(m_extent.cx, bounds.right);
    m_extent.cy = std::max(m_extent.cy, bounds.bottom);
}

void CPatchView::GrowExtent(CObjectView* pObject) {
    const RECT rect = pObject->GetRect();
    if (rect.left < 0 || rect.top < 0) {
        UpdateExtent(FALSE);
        return;
    }
    m_extent.cx = std::max(m_extent.cx, rect.right);
    m_extent.cy = std::max(m_extent.cy, rect.bottom);
}

void CPatchView::SelectObject(CObjectView* pObject, BOOL bSelect, BOOL bRedraw) {
    if (pObject == nullptr)
        return;
    const bool bListed =
        std::find(m_selection.begin(), m_selection.end(), pObject) != m_selection.end();
    // Links at the tail, everything else at the head: walking from the head meets blocks and
    // controls before the links that join them.
    if (bSelect && !bListed) {
        if (dynamic_cast<CLinkView*>(pObject) != nullptr)
            m_selection.push_back(pObject);
        else
            m_selection.insert(m_selection.begin(), pObject);
    }
    if (!bSelect && bListed)
        std::erase(m_selection, pObject);
    pObject->SetSelected(bSelect, bRedraw);
    if (bSelect)
        ztr::ShowSelectedInBlockInfo(pObject);
}

BOOL CPatchView::IsSelected(CObjectView* pObject) const {
    return pObject != nullptr && pObject->IsSelected() ? TRUE : FALSE;
}

void CPatchView::ClearSelection() {
    for (CObjectView* pObject : m_selection)
        pObject->SetSelected(FALSE, TRUE);
    m_selection.clear();
}

void CPatchView::Select(CEngineBlockView* pBlockView, BOOL bSelect, BOOL bRedraw) {
    SelectObject(dynamic_cast<CObjectView*>(pBlockView), bSelect, bRedraw);
}

void CPatchView::OnLock() {
    if (m_bProtected && m_pWindow != nullptr)
        m_pWindow->setEnabled(true);
    SetMode(kToolRun);
    for (CObjectView* pObject : m_objects)
        pObject->SetDesignMode(FALSE, TRUE);
    m_bLocked = TRUE;
    for (CObjectView* pObject : m_objects)
        pObject->OnLockChanged(TRUE);
    m_commandEvents.Fire(CCommandEvents::kLockList);
}

void CPatchView::FireUnlockCommands() {
    m_commandEvents.Fire(CCommandEvents::kUnlockList);
}

void CPatchView::OnUnlock() {
    m_bLocked = FALSE;
    if (m_bProtected && m_pWindow != nullptr)
        m_pWindow->setEnabled(false);
    for (CObjectView* pObject : m_objects) {
        pObject->SetDesignMode(TRUE, TRUE);
        pObject->OnLockChanged(FALSE);
    }
    SetMode(kToolSelector);
}

void CPatchView::Protect(const std::string& strPassword) {
    m_bProtected = TRUE;
    m_strPasswordDigest = ztr::DigestPassword(strPassword);
    if (m_pWindow != nullptr) {
        m_pWindow->update();
        if (!m_bLocked)
            m_pWindow->setEnabled(false);
    }
}

BOOL CPatchView::CheckPassword(const std::string& strPassword) const {
    return ztr::PasswordMatches(m_strPasswordDigest, strPassword) ? TRUE : FALSE;
}

void CPatchView::Unprotect() {
    m_bProtected = FALSE;
    m_strPasswordDigest.clear();
    if (m_pWindow != nullptr) {
        m_pWindow->update();
        if (!m_bLocked)
            m_pWindow->setEnabled(true);
    }
}

// An active block shows whether its scheduler runs: it and the blocks it feeds are drawn in design
// mode while it runs and with the inactive pen while it does not.
void CPatchView::UpdateRunStates() {
    std::vector<CBlockView*> blocks;
    for (CObjectView* pObject : m_objects) {
        if (auto* pBlock = dynamic_cast<CBlockView*>(pObject)) {
            pBlock->SetVisitMark(0);
            blocks.push_back(pBlock);
        }
    }
    for (CBlockView* pBlock : blocks) {
        CBlockInstance* const pInstance = pBlock->GetBlockInstance();
        if (!pBlock->IsActiveBlock() || pInstance == nullptr)
            continue;
        const CScheduler* const pScheduler = pInstance->GetScheduler();
        const BOOL bRunning = pScheduler != nullptr && pScheduler->IsRunning() ? TRUE : FALSE;
        if ((pBlock->IsDesignMode() != FALSE) != (bRunning != FALSE))
            pBlock->MarkDepending(bRunning ? 1 : 2);
    }
    ztr::RefreshProfilingPanes(*this);
}
