// The block's context menu; its commands go to the patch window like menu commands, enabled as
// the window enables them for the block the right click selected.
#include <QtWidgets/QMenu>
#include <QtWidgets/QWidget>

#include "platform/window_message.h"
#include "zontara/app/block_view.h"
#include "zontara/app/command_ids.h"
#include "zontara/app/patch_view.h"
#include "zontara/app/zontara_view.h"
#include "zontara/core/block_instance.h"

namespace {

constexpr UINT kCommandMessage = 0x0111;  // WM_COMMAND

struct MenuItem {
    const char* pszActive;   // nullptr: a separator
    const char* pszPassive;  // the passive block's text, when it differs
    UINT nCommand;
};

constexpr MenuItem kBlockMenu[] = {
    {"Set &params...", nullptr, kCmdSetParams},
    {"Set cust&om params...", nullptr, kCmdSetCustomParams},
    {"Param &export list...", "Param export list...", kCmdParamExportList},
    {"Set &label...", nullptr, kCmdSetLabel},
    {"Comment...", nullptr, kCmdBlockComment},
    {"A&bout...", "About&...", kCmdAboutBlock},
    {nullptr, nullptr, 0},
    {"&Block Info...", nullptr, kCmdBlockInfo},
    {nullptr, nullptr, 0},
    {"Cu&t", nullptr, kCmdEditCut},
    {"&Copy", nullptr, kCmdEditCopy},
    {"&Delete", nullptr, kCmdEditDelete},
    {nullptr, nullptr, 0},
    {"&Select depending blocks", nullptr, kCmdSelectDependingBlocks},
    {"Select &All", nullptr, kCmdEditSelectAll},
};

}  // namespace

BOOL CBlockView::ShowContextMenu(POINT point) {
    auto* pPatch = dynamic_cast<CPatchView*>(GetPatchView());
    auto* pWindow = dynamic_cast<CZontaraView*>(GetPatchWindow());
    // An output pin's menu offers the datatype's common tasks, which the patch cannot run yet;
    // a locked patch has no menu of the block's design-time commands.
    if (pPatch == nullptr || pWindow == nullptr || pPatch->GetPinIndex() >= 0 || pPatch->IsLocked())
        return FALSE;
    auto* const pMenu = new QMenu(pWindow);
    pMenu->setAttribute(Qt::WA_DeleteOnClose);
    const QString title = GetBlockInstance() != nullptr
                              ? QString::fromStdString(GetBlockInstance()->GetLabel())
                              : QStringLiteral("Block");
    pMenu->setTitle(title);
    pMenu->addSection(title);
    const bool bActive = IsActiveBlock() != FALSE;
    for (const MenuItem& item : kBlockMenu) {
        if (item.pszActive == nullptr) {
            pMenu->addSeparator();
            continue;
        }
        const char* pszText =
            bActive || item.pszPassive == nullptr ? item.pszActive : item.pszPassive;
        QAction* pAction = pMenu->addAction(QString::fromUtf8(pszText));
        pAction->setData(item.nCommand);
        CZontaraDoc::CCommandState state;
        pAction->setEnabled(pWindow->GetCommandState(item.nCommand, state) && state.bEnabled);
    }
    QObject::connect(pMenu, &QMenu::triggered, pWindow, [pWindow](QAction* pChosen) {
        PostMessage(static_cast<HWND>(static_cast<QWidget*>(pWindow)), kCommandMessage,
                    pChosen->data().toUInt(), 0);
    });
    pMenu->popup(pWindow->mapToGlobal(QPoint(point.x, point.y)));
    return TRUE;
}
