// The records of the edit buffer, one kind per kind of patch object.
#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "zontara/app/dialogs/block_dialog_state.h"
#include "zontara/app/editor/block_link_view.h"
#include "zontara/app/editor/block_view.h"
#include "zontara/app/editor/check_box_changer_view.h"
#include "zontara/app/editor/combo_changer_view.h"
#include "zontara/app/editor/command_changer_view.h"
#include "zontara/app/editor/control_state.h"
#include "zontara/app/editor/edit_changer_view.h"
#include "zontara/app/editor/label_view.h"
#include "zontara/app/editor/param_link_view.h"
#include "zontara/app/editor/patch_edit.h"
#include "zontara/app/editor/patch_view.h"
#include "zontara/app/editor/slider_changer_view.h"
#include "zontara/app/shell/source_version.h"
#include "zontara/core/block_instance.h"
#include "zontara/core/block_type.h"
#include "zontara/core/library_tree.h"
#include "zontara/core/manager.h"
#include "zontara/core/message_levels.h"
#include "zontara/core/param_value.h"
#include "zontara/core/patch_data.h"
#include "zontara/core/system_params.h"

ZTR_SOURCE_VERSION()

namespace {

RECT Moved(const RECT& rc, LONG dx, LONG dy) {
    return RECT{ztr::AddCoord(rc.left, dx), ztr::AddCoord(rc.top, dy), ztr::AddCoord(rc.right, dx),
                ztr::AddCoord(rc.bottom, dy)};
}

std::vector<POINT> MovedPoints(const std::vector<POINT>& points, LONG dx, LONG dy) {
    std::vector<POINT> moved = points;
    for (POINT& pt : moved)
        pt = POINT{ztr::AddCoord(pt.x, dx), ztr::AddCoord(pt.y, dy)};
    return moved;
}

std::vector<POINT> LinkPoints(const CObjectView* pLink) {
    const auto& anchors = pLink->GetAnchors();
    const size_t n =
        std::min(anchors.size(), static_cast<size_t>(std::max(pLink->GetAnchorCount(), 0)));
    return std::vector<POINT>(anchors.begin(), anchors.begin() + static_cast<std::ptrdiff_t>(n));
}

void Report(const std::string& strText, int nLevel) {
    if (CManager* pManager = CPatchView::GetApplicationManager())
        pManager->Message(0, strText.c_str(), nLevel);
}

// ---- Blocks -------------------------------------------------------------------------------------

class CBlockRecord final : public CPatchEditRecord {
public:
    BOOL CaptureCopy(CObjectView* pObject, int nOriginX, int nOriginY) override {
        auto* pBlock = static_cast<CBlockView*>(pObject);
        if (!Describe(pBlock, nOriginX, nOriginY))
            return FALSE;
        m_pOwner->CaptureMap()[pBlock] = this;
        return TRUE;
    }

    CObjectView* RecreateCopy(CPatchView* pView, int x, int y) override {
        auto* pBlock = new CBlockView(pView);
        if (!Instantiate(pBlock)) {
            delete pBlock;
            return nullptr;
        }
        pBlock->MoveBy(SIZE{ztr::AddCoord(m_pt.x, x), ztr::AddCoord(m_pt.y, y)}, TRUE);
        pView->AddObject(pBlock, FALSE);
        m_pOwner->PasteMap()[this] = pBlock;
        return pBlock;
    }

    BOOL Capture(CObjectView* pObject) override {
        auto* pBlock = static_cast<CBlockView*>(pObject);
        if (!Describe(pBlock, 0, 0))
            return FALSE;
        m_pObject = pBlock;
        m_pOwner->InsertRecord(this, TRUE);
        // A deleted block takes its links with it.
        for (const std::vector<CObjectView*>* pLinks :
             {&pBlock->GetInputLinks(), &pBlock->GetOutputLinks()}) {
            for (CObjectView* pLink : std::vector<CObjectView*>(*pLinks))
                m_pOwner->CaptureInPlace(pLink);
        }
        return TRUE;
    }

    CObjectView* Recreate() override {
        auto* pBlock = static_cast<CBlockView*>(m_pObject);
        auto* pView = dynamic_cast<CPatchView*>(pBlock->GetOwner());
        if (pView == nullptr || !Instantiate(pBlock))
            return nullptr;
        pBlock->MoveTo(m_pt);
        pView->AddObject(pBlock, FALSE);
        m_pObject = nullptr;
        return pBlock;
    }

private:
    BOOL Describe(CBlockView* pBlock, int nOriginX, int nOriginY) {
        CBlockInstance* pInstance = pBlock->GetBlockInstance();
        if (pInstance == nullptr || pInstance->GetBlockType() == nullptr)
            return FALSE;
        const RECT& rc = pBlock->GetBoundingRect();
        m_pt = POINT{ztr::SubCoord(rc.left, nOriginX), ztr::SubCoord(rc.top, nOriginY)};
        m_exported = pBlock->GetExported();
        m_strName = pInstance->GetName();
        m_clsid = pInstance->GetBlockType()->GetCLSID();
        m_nIcon = pBlock->GetIconNumber();
        m_bActive = pInstance->IsActivated();
        m_dialogState = pBlock->GetDialogState();
        m_strComment = pBlock->GetComment();
        const int nParams = pInstance->GetNumParams() + kNumSystemParams;
        m_params.assign(static_cast<size_t>(std::max(nParams, 0)), CParamValue());
        for (int i = 0; i < nParams; ++i) {
            const ZTR_PARAM_INFO* pInfo = pInstance->GetParamInfo(i);
            if (pInfo != nullptr && pInfo->type != ZTRP_COMMAND_PARAM)
                pInstance->GetParam(i, &m_params[static_cast<size_t>(i)]);
        }
        m_privateData.clear();
        DWORD dwSize = 0;
        if (FAILED(pInstance->GetPrivateDataSize(&dwSize))) {
            Report("Block \"" + m_strName + "\": can't get the size of the private data\n",
                   MESSAGE_LEVEL_WARNING);
        } else if (dwSize > 0) {
            m_privateData.resize(dwSize);
            if (FAILED(pInstance->SavePrivateData(m_privateData.data())))
                m_privateData.clear();
        }
        return TRUE;
    }

    BOOL Instantiate(CBlockView* pBlock) {
        CManager* pManager = CPatchView::GetApplicationManager();
        CLibraryTree* pTree = pManager != nullptr ? pManager->GetLibraryTree() : nullptr;
        CBlockType* pType = pTree != nullptr ? pTree->FindBlockType(m_clsid) : nullptr;
        if (pType == nullptr) {
            Report("Block " + m_strName + " not found.\n", MESSAGE_LEVEL_ERROR);
            return FALSE;
        }
        if (!pBlock->CreateFromType(pType, m_strName))
            return FALSE;
        CBlockInstance* pInstance = pBlock->GetBlockInstance();
        pBlock->SetDialogState(m_dialogState);
        pBlock->SetComment(m_strComment);
        if (m_nIcon >= 0)
            pBlock->SetIcon(m_nIcon);
        if ((pInstance->IsActivated() != FALSE) != (m_bActive != FALSE))
            pInstance->SetParam(pInstance->GetNumParams() + kSystemParamActivation, CParamValue());
        const int nParams = pInstance->GetNumParams() + kNumSystemParams;
        for (int i = 0; i < nParams && i < static_cast<int>(m_params.size()); ++i) {
            const ZTR_PARAM_INFO* pInfo = pInstance->GetParamInfo(i);
            const CParamValue& value = m_params[static_cast<size_t>(i)];
            if (pInfo != nullptr && pInfo->type != ZTRP_COMMAND_PARAM &&
                value.GetType() != ZTRP_NO_CAST) {
                pInstance->SetParam(i, value);
            }
        }
        if (!m_privateData.empty())
            pInstance->LoadPrivateData(static_cast<DWORD>(m_privateData.size()),
                                       m_privateData.data());
        pBlock->SetExportedList(m_exported);
        pBlock->UpdateLayout();
        return TRUE;
    }

    std::vector<LONG> m_exported;
    POINT m_pt{0, 0};
    std::string m_strName;
    CLSID m_clsid{};
    int m_nIcon = -1;
    BOOL m_bActive = TRUE;
    std::vector<CParamValue> m_params;
    std::vector<BYTE> m_privateData;
    CBlockDlgStatus m_dialogState;
    std::string m_strComment;
};

// ---- Links --------------------------------------------------------------------------------------

// The ends of a link: records in copy mode, the objects themselves in place.
struct LinkEnds {
    const CPatchEditRecord* pSourceRecord = nullptr;
    const CPatchEditRecord* pDestRecord = nullptr;
    CObjectView* pSource = nullptr;
    CBlockView* pDest = nullptr;
};

class CLinkRecordBase : public CPatchEditRecord {
public:
    BOOL CaptureCopy(CObjectView* pObject, int nOriginX, int nOriginY) override {
        auto* pLink = static_cast<CLinkView*>(pObject);
        const auto& map = m_pOwner->CaptureMap();
        const auto source = map.find(SourceOf(pLink));
        const auto dest = map.find(pLink->GetDestination());
        if (source == map.end() || dest == map.end())
            return FALSE;
        m_ends.pSourceRecord = source->second;
        m_ends.pDestRecord = dest->second;
        m_points = MovedPoints(LinkPoints(pLink), -nOriginX, -nOriginY);
        Describe(pLink);
        return TRUE;
    }

    CObjectView* RecreateCopy(CPatchView* pView, int x, int y) override {
        const auto& map = m_pOwner->PasteMap();
        const auto source = map.find(m_ends.pSourceRecord);
        const auto dest = map.find(m_ends.pDestRecord);
        if (source == map.end() || dest == map.end())
            return nullptr;
        ztr::UnplacedLink<CLinkView> pMade =
            Make(pView, source->second, static_cast<CBlockView*>(dest->second),
                 MovedPoints(m_points, x, y));
        CLinkView* pLink = pMade.get();
        if (pLink != nullptr)
            pView->AddObject(pMade.release(), TRUE);
        return pLink;
    }

    BOOL Capture(CObjectView* pObject) override {
        auto* pLink = static_cast<CLinkView*>(pObject);
        m_ends.pSource = SourceOf(pLink);
        m_ends.pDest = pLink->GetDestination();
        if (m_ends.pSource == nullptr || m_ends.pDest == nullptr)
            return FALSE;
        m_points = LinkPoints(pLink);
        Describe(pLink);
        m_pObject = pLink;
        m_pOwner->InsertRecord(this, FALSE);
        return TRUE;
    }

    CObjectView* Recreate() override {
        auto* pLink = static_cast<CLinkView*>(m_pObject);
        auto* pView = dynamic_cast<CPatchView*>(pLink->GetOwner());
        if (pView == nullptr || !Reconnect(pLink, m_ends.pSource, m_ends.pDest, m_points))
            return nullptr;
        pLink->Invalidate();
        pView->AddObject(pLink, TRUE);
        m_pObject = nullptr;
        return pLink;
    }

protected:
    virtual CObjectView* SourceOf(CLinkView* pLink) const = 0;
    virtual void Describe(CLinkView* pLink) = 0;
    // A new link of the record's kind, joined to the two ends; nullptr when they cannot be joined.
    ztr::UnplacedLink<CLinkView> Make(CPatchView* pView, CObjectView* pSource, CBlockView* pDest,
                                      const std::vector<POINT>& points) {
        ztr::UnplacedLink<CLinkView> pLink = NewLink(pView);
        if (!Reconnect(pLink.get(), pSource, pDest, points))
            return nullptr;
        return pLink;
    }
    virtual ztr::UnplacedLink<CLinkView> NewLink(CPatchView* pView) const = 0;
    virtual BOOL Reconnect(CLinkView* pLink, CObjectView* pSource, CBlockView* pDest,
                           const std::vector<POINT>& points) = 0;

    LinkEnds m_ends;
    std::vector<POINT> m_points;
};

class CBlockLinkRecord final : public CLinkRecordBase {
protected:
    CObjectView* SourceOf(CLinkView* pLink) const override {
        return static_cast<CBlockLinkView*>(pLink)->GetSource();
    }
    void Describe(CLinkView* pLink) override {
        auto* pData = static_cast<CBlockLinkView*>(pLink);
        m_nOutput = pData->GetSourceOutput();
        m_nDestIndex = pData->GetDestinationIndex();
        m_nKind = pData->EndsAtParam() ? CBlockLinkView::kToParam : CBlockLinkView::kToInput;
    }
    ztr::UnplacedLink<CLinkView> NewLink(CPatchView* pView) const override {
        return ztr::MakeUnplacedLink<CBlockLinkView>(pView);
    }
    BOOL Reconnect(CLinkView* pLink, CObjectView* pSource, CBlockView* pDest,
                   const std::vector<POINT>& points) override {
        return static_cast<CBlockLinkView*>(pLink)->Reconnect(
            static_cast<CBlockView*>(pSource), m_nOutput, pDest, m_nDestIndex, m_nKind, points);
    }

private:
    int m_nOutput = 0;
    int m_nDestIndex = 0;
    int m_nKind = 0;
};

class CParamLinkRecord final : public CLinkRecordBase {
protected:
    CObjectView* SourceOf(CLinkView* pLink) const override {
        CParamLinkChanger* pChanger = static_cast<CParamLinkView*>(pLink)->GetChanger();
        return pChanger != nullptr ? pChanger->GetChangerView() : nullptr;
    }
    void Describe(CLinkView* pLink) override { m_nParam = pLink->GetDestinationIndex(); }
    ztr::UnplacedLink<CLinkView> NewLink(CPatchView* pView) const override {
        return ztr::MakeUnplacedLink<CParamLinkView>(pView);
    }
    BOOL Reconnect(CLinkView* pLink, CObjectView* pSource, CBlockView* pDest,
                   const std::vector<POINT>& points) override {
        auto* pChanger = dynamic_cast<CParamChangerView*>(pSource);
        if (pChanger == nullptr)
            return FALSE;
        static_cast<CParamLinkView*>(pLink)->Reconnect(pChanger, pDest, m_nParam, points);
        return TRUE;
    }

private:
    int m_nParam = 0;
};

// ---- Changers and labels ------------------------------------------------------------------------

// Gives the object the state, its rectangle moved by (dx, dy), and makes its control.
void ApplyState(CObjectView* pObject, const ztr::ControlState& s, CPatchView* pView, LONG dx,
                LONG dy) {
    int nEventMode = s.nEventMode;
    // A copied key command whose key the patch already uses becomes a mouse command.
    if (dynamic_cast<CCommandParamChangerView*>(pObject) != nullptr && nEventMode == 1 &&
        pView->GetCommandEvents().LookupKey(s.nKey) != nullptr) {
        nEventMode = 0;
    }
    pObject->SetRect(Moved(s.rect, dx, dy), TRUE);
    pObject->CreateControl(pView->GetPatchWindow());
    ztr::WriteControlState(pObject, s, nEventMode);
}

class CControlRecord final : public CPatchEditRecord {
public:
    BOOL CaptureCopy(CObjectView* pObject, int nOriginX, int nOriginY) override {
        m_nMode = CPatchView::ControlMode(pObject);
        m_state = ztr::ReadControlState(pObject);
        m_state.rect = Moved(m_state.rect, -nOriginX, -nOriginY);
        // Nothing links to a label.
        if (m_nMode != CPatchView::kToolLabel)
            m_pOwner->CaptureMap()[pObject] = this;
        return TRUE;
    }

    CObjectView* RecreateCopy(CPatchView* pView, int x, int y) override {
        CObjectView* pObject = CPatchView::NewControl(m_nMode, pView);
        ApplyState(pObject, m_state, pView, x, y);
        pView->AddObject(pObject, FALSE);
        if (m_nMode != CPatchView::kToolLabel)
            m_pOwner->PasteMap()[this] = pObject;
        return pObject;
    }

    BOOL Capture(CObjectView* pObject) override {
        m_nMode = CPatchView::ControlMode(pObject);
        m_state = ztr::ReadControlState(pObject);
        m_pObject = pObject;
        m_pOwner->InsertRecord(this, TRUE);
        if (auto* pChanger = dynamic_cast<CParamChangerView*>(pObject)) {
            for (CParamLinkView* pLink : std::vector<CParamLinkView*>(pChanger->GetLinks()))
                m_pOwner->CaptureInPlace(pLink);
        }
        return TRUE;
    }

    CObjectView* Recreate() override {
        auto* pView = dynamic_cast<CPatchView*>(m_pObject->GetOwner());
        if (pView == nullptr)
            return nullptr;
        CObjectView* pObject = std::exchange(m_pObject, nullptr);
        ApplyState(pObject, m_state, pView, 0, 0);
        pObject->Invalidate();
        pView->AddObject(pObject, FALSE);
        return pObject;
    }

private:
    int m_nMode = CPatchView::kToolLabel;
    ztr::ControlState m_state;
};

}  // namespace

CPatchEditRecord* CreateEditRecordFor(CObjectView* pObject) {
    if (dynamic_cast<CBlockView*>(pObject) != nullptr)
        return new CBlockRecord;
    if (dynamic_cast<CBlockLinkView*>(pObject) != nullptr)
        return new CBlockLinkRecord;
    if (dynamic_cast<CParamLinkView*>(pObject) != nullptr)
        return new CParamLinkRecord;
    if (dynamic_cast<CParamChangerView*>(pObject) != nullptr ||
        dynamic_cast<CLabelView*>(pObject) != nullptr) {
        return new CControlRecord;
    }
    return nullptr;
}
