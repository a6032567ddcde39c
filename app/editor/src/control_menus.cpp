// The fixed context menus of the text label and the five changers. Each is shown only while the
// patch can be edited; its commands go to the patch window with the object as their target.
#include <QtWidgets/QMenu>

#include <span>

#include "platform/window_message.h"
#include "zontara/app/editor/check_box_changer_view.h"
#include "zontara/app/editor/combo_changer_view.h"
#include "zontara/app/editor/command_changer_view.h"
#include "zontara/app/editor/edit_changer_view.h"
#include "zontara/app/editor/label_view.h"
#include "zontara/app/editor/slider_changer_view.h"
#include "zontara/app/editor/zontara_view.h"
#include "zontara/app/shell/command_ids.h"
#include "zontara/app/shell/source_version.h"

ZTR_SOURCE_VERSION()

namespace {

struct MenuItem {
    const char* pszText;  // nullptr: a separator
    UINT nCommand;
};

constexpr UINT kCommandMessage = 0x0111;  // WM_COMMAND
constexpr MenuItem kSeparator{nullptr, 0};

// The items of each object's own commands; every menu goes on with the clipboard and selection
// commands.
constexpr MenuItem kLabelMenu[] = {{"Set &Text...", kCmdSetText}, {"Set &Font...", kCmdSetFont}};
constexpr MenuItem kEditMenu[] = {{"Set &Font...", kCmdSetFont}, {"Set &Bounds...", kCmdSetBounds}};
constexpr MenuItem kSliderMenu[] = {{"Set &Bounds...", kCmdSetBounds}};
constexpr MenuItem kCommandMenu[] = {{"Set &Event...", kCmdSetEvent},
                                     kSeparator,
                                     {"Set &Label...", kCmdSetText},
                                     {"Set &Font...", kCmdSetFont},
                                     {"Set C&olor...", kCmdSetColor}};
constexpr MenuItem kComboMenu[] = {{"Set &Items...", kCmdSetItems}, {"Set &Font...", kCmdSetFont}};
constexpr MenuItem kClipboardItems[] = {kSeparator,
                                        {"Cu&t", kCmdEditCut},
                                        {"&Copy", kCmdEditCopy},
                                        {"&Delete", kCmdEditDelete},
                                        kSeparator,
                                        {"Select &All", kCmdEditSelectAll}};

void AddItems(QMenu& menu, std::span<const MenuItem> items) {
    for (const MenuItem& item : items) {
        if (item.pszText == nullptr)
            menu.addSeparator();
        else
            menu.addAction(QString::fromUtf8(item.pszText))->setData(item.nCommand);
    }
}

BOOL ShowControlMenu(CObjectView& object, const char* pszTitle, std::span<const MenuItem> items,
                     POINT point) {
    CObjectViewOwner* pOwner = object.GetOwner();
    QWidget* pWindow = pOwner != nullptr ? pOwner->GetPatchWindow() : nullptr;
    if (pWindow == nullptr || pOwner->IsPatchLocked())
        return FALSE;
    auto* const pMenu = new QMenu(QString::fromUtf8(pszTitle), pWindow);
    pMenu->addSection(pMenu->title());
    AddItems(*pMenu, items);
    AddItems(*pMenu, kClipboardItems);
    if (auto* pView = dynamic_cast<CZontaraView*>(pWindow)) {
        pView->ShowObjectMenu(pMenu, point, &object);
        return TRUE;
    }
    // Another window gets the commands as its own menu commands.
    pMenu->setAttribute(Qt::WA_DeleteOnClose);
    QObject::connect(pMenu, &QMenu::triggered, pWindow, [pWindow](QAction* pAction) {
        PostMessage(static_cast<HWND>(pWindow), kCommandMessage, pAction->data().toUInt(), 0);
    });
    pMenu->popup(pWindow->mapToGlobal(QPoint(point.x, point.y)));
    return TRUE;
}

}  // namespace

BOOL CLabelView::ShowContextMenu(POINT point) {
    return ShowControlMenu(*this, "Text Label", kLabelMenu, point);
}

BOOL CEditParamChangerView::ShowContextMenu(POINT point) {
    return ShowControlMenu(*this, "Edit Ctrl", kEditMenu, point);
}

BOOL CSliderParamChangerView::ShowContextMenu(POINT point) {
    return ShowControlMenu(*this, "Slider Ctrl", kSliderMenu, point);
}

BOOL CCommandParamChangerView::ShowContextMenu(POINT point) {
    return ShowControlMenu(*this, "Command Ctrl", kCommandMenu, point);
}

BOOL CComboParamChangerView::ShowContextMenu(POINT point) {
    return ShowControlMenu(*this, "ComboBox Ctrl", kComboMenu, point);
}

BOOL CCheckBoxParamChangerView::ShowContextMenu(POINT point) {
    // The check box shares the text label's menu.
    return ShowControlMenu(*this, "CheckBox Ctrl", kLabelMenu, point);
}
