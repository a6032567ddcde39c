// The block's context menus: the block menu (design-time or run-time, with the block's command
// parameters at the top) and an output pin's menu of common tasks. Their commands go to the patch
// window with the block as their target.
#include <QtWidgets/QMenu>

#include <algorithm>
#include <string>
#include <vector>

#include "zontara/app/editor/block_view.h"
#include "zontara/app/editor/patch_view.h"
#include "zontara/app/editor/zontara_view.h"
#include "zontara/app/shell/command_ids.h"
#include "zontara/app/shell/source_version.h"
#include "zontara/core/block_instance.h"
#include "zontara/core/system_params.h"

ZTR_SOURCE_VERSION()

namespace {

struct MenuItem {
    const char* pszActive;   // nullptr: a separator
    const char* pszPassive;  // the passive block's text, when it differs
    UINT nCommand;
};

// The menu of an unlocked patch.
constexpr MenuItem kDesignMenu[] = {
    {"Set &params...", nullptr, kCmdSetParams},
    {"Set cust&om params...", nullptr, kCmdSetCustomParams},
    {"Param &export list...", "Param export list...", kCmdParamExportList},
    {"Set &label...", nullptr, kCmdSetLabel},
    {"Comment...", nullptr, kCmdBlockComment},
    {"A&bout...", "About&...", kCmdAboutBlock},
    {nullptr, nullptr, 0},
    {"&Block Info...", nullptr, kCmdBlockInfo},
    {nullptr, nullptr, 0},
    {"L&ocate", nullptr, kCmdLocateBlock},
    {nullptr, nullptr, 0},
    {"Cu&t", nullptr, kCmdEditCut},
    {"&Copy", nullptr, kCmdEditCopy},
    {"&Delete", nullptr, kCmdEditDelete},
    {nullptr, nullptr, 0},
    {"&Select depending blocks", nullptr, kCmdSelectDependingBlocks},
    {"Select &All", nullptr, kCmdEditSelectAll},
};

// The menu of a locked patch: what may be looked at while it runs.
constexpr MenuItem kRunMenu[] = {
    {"Set &params...", nullptr, kCmdSetParams},
    {"Set cust&om params...", nullptr, kCmdSetCustomParams},
    {nullptr, nullptr, 0},
    {"&Block Info...", nullptr, kCmdBlockInfo},
    {nullptr, nullptr, 0},
    {"L&ocate", nullptr, kCmdLocateBlock},
};

constexpr size_t kMenuCommandParams = kCmdBlockCommandMore - kCmdBlockCommandFirst;
constexpr size_t kMenuTasks = kCmdCommonTaskMore - kCmdCommonTaskFirst;

QAction* AddItem(QMenu& menu, const std::string& strText, UINT nCommand) {
    QAction* pAction = menu.addAction(QString::fromStdString(strText));
    pAction->setData(nCommand);
    return pAction;
}

}  // namespace

std::vector<int> CBlockView::GetCommandParams() const {
    std::vector<int> params;
    if (m_pInstance == nullptr)
        return params;
    const bool bLocked = m_pOwner != nullptr && m_pOwner->IsPatchLocked();
    const int nTotal = m_pInstance->GetNumParams() + kNumSystemParams;
    for (int nParam = 0; nParam < nTotal; ++nParam) {
        const ZTR_PARAM_INFO* pInfo = m_pInstance->GetParamInfo(nParam);
        if (pInfo == nullptr || pInfo->type != ZTRP_COMMAND_PARAM)
            continue;
        if (!bLocked || (pInfo->dwFlags & ZTRP_RUNTIME_FLAG) != 0)
            params.push_back(nParam);
    }
    return params;
}

BOOL CBlockView::ShowContextMenu(POINT point) {
    auto* pPatch = dynamic_cast<CPatchView*>(GetPatchView());
    auto* pWindow = dynamic_cast<CZontaraView*>(GetPatchWindow());
    if (pPatch == nullptr || pWindow == nullptr || m_pInstance == nullptr)
        return FALSE;
    const bool bLocked = pPatch->IsLocked() != FALSE;
    if (pPatch->GetPinIndex() >= 0) {
        // An output's common tasks, offered only while the patch can be edited.
        if (bLocked)
            return FALSE;
        const size_t nOwn = FillCommonTasks(pPatch->GetPinIndex(), kMenuTasks);
        if (m_commonTasks.empty())
            return TRUE;
        auto* const pMenu = new QMenu(QStringLiteral("Common Tasks"), pWindow);
        pMenu->addSection(pMenu->title());
        for (size_t n = 0; n < m_commonTasks.size(); ++n) {
            if (n == nOwn && n > 0)
                pMenu->addSeparator();
            AddItem(*pMenu, m_commonTasks[n].GetShortName(),
                    kCmdCommonTaskFirst + static_cast<UINT>(n));
        }
        if (m_commonTasks.size() == kMenuTasks)
            AddItem(*pMenu, "More...", kCmdCommonTaskMore);
        pWindow->ShowObjectMenu(pMenu, point, this);
        return TRUE;
    }

    auto* const pMenu = new QMenu(pWindow);
    const QString title = QString::fromStdString(m_pInstance->GetLabel());
    pMenu->setTitle(title);
    pMenu->addSection(title);
    // The command parameters come first; each may be fired when the block's present state
    // allows it.
    const std::vector<int> params = GetCommandParams();
    for (size_t n = 0; n < params.size(); ++n) {
        if (n == kMenuCommandParams) {
            AddItem(*pMenu, "More...", kCmdBlockCommandMore);
            break;
        }
        const ZTR_PARAM_INFO* pInfo = m_pInstance->GetParamInfo(params[n]);
        QAction* pAction = AddItem(*pMenu, pInfo->pchName != nullptr ? pInfo->pchName : "",
                                   kCmdBlockCommandFirst + static_cast<UINT>(n));
        const bool bRunTime = (pInfo->dwFlags & ZTRP_RUNTIME_FLAG) != 0;
        const bool bDesignTime = (pInfo->dwFlags & ZTRP_DESIGNTIME_FLAG) != 0;
        pAction->setEnabled(m_pInstance->IsParamEnabled(params[n]) &&
                            ((bRunTime && bLocked) || (bDesignTime && !bLocked)));
    }
    if (!params.empty())
        pMenu->addSeparator();
    const bool bActive = IsActiveBlock() != FALSE;
    const auto addItems = [&](const auto& items) {
        for (const MenuItem& item : items) {
            if (item.pszActive == nullptr) {
                pMenu->addSeparator();
                continue;
            }
            const char* pszText =
                bActive || item.pszPassive == nullptr ? item.pszActive : item.pszPassive;
            QAction* pAction = AddItem(*pMenu, pszText, item.nCommand);
            pAction->setEnabled(pWindow->IsObjectCommandEnabled(item.nCommand, this));
        }
    };
    if (bLocked)
        addItems(kRunMenu);
    else
        addItems(kDesignMenu);
    pWindow->ShowObjectMenu(pMenu, point, this);
    return TRUE;
}
