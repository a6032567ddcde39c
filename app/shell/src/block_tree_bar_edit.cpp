// The user's rearrangement of the catalog from the block tree: labels, hiding, deletion, new
// libraries, the return to the installed layout, and moves and copies by dragging.
#include <QtCore/QMimeData>
#include <QtWidgets/QMenu>

#include "platform/guid.h"
#include "zontara/app/shell/block_tree_bar.h"
#include "zontara/app/shell/block_tree_widget.h"
#include "zontara/app/shell/source_version.h"
#include "zontara/core/block_type.h"
#include "zontara/core/library_tree.h"
#include "zontara/core/patch_macro.h"
#include "zontara/core/personalisation_arrangement.h"

ZTR_SOURCE_VERSION()

namespace {

bool HasChildLabelled(QTreeWidgetItem* pParent, const QString& text) {
    for (int i = 0; i < pParent->childCount(); ++i) {
        if (pParent->child(i)->text(0).compare(text, Qt::CaseInsensitive) == 0) {
            return true;
        }
    }
    return false;
}

}  // namespace

bool CTreeDlgBar::IsValidLabel(const QString& text) {
    if (text.isEmpty()) {
        return false;
    }
    for (QChar c : text) {
        const char16_t u = c.unicode();
        const bool bAsciiAlnum =
            (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9');
        if (!bAsciiAlnum && u != '_' && u != ' ') {
            return false;
        }
    }
    return true;
}

BOOL CTreeDlgBar::EndLabelEdit(QTreeWidgetItem* pItem, const QString& text) {
    if (pItem == nullptr || !IsValidLabel(text)) {
        return FALSE;
    }
    QTreeWidgetItem* pParent = pItem->parent() ? pItem->parent() : m_pTree->invisibleRootItem();
    // The edited item counts too: a new label differing only in case is refused.
    if (HasChildLabelled(pParent, text)) {
        Alert(kUniqueNamesText);
        return FALSE;
    }
    PersonalInfoOf(pItem)->SetPersonalizedName(text.toStdString());
    RelabelObject(CatalogTree::ObjectOf(pItem), text);
    if (BlockTypeOf(pItem) != nullptr) {
        OnCommand(0);
    }
    return TRUE;
}

void CTreeDlgBar::RelabelObject(void* pObject, const QString& text) {
    ForEachItem([&](QTreeWidgetItem* pItem) {
        if (CatalogTree::ObjectOf(pItem) == pObject) {
            CatalogTree::SetLabel(*pItem, text);
        }
    });
    SortBelowTopLevel();
}

void CTreeDlgBar::SortBelowTopLevel() {
    for (int i = 0; i < m_pTree->topLevelItemCount(); ++i) {
        m_pTree->topLevelItem(i)->sortChildren(0, Qt::AscendingOrder);
    }
}

void CTreeDlgBar::RenameSelected() {
    if (QTreeWidgetItem* pItem = m_pTree->currentItem()) {
        m_pTree->editItem(pItem, 0);
    }
}

void CTreeDlgBar::RenameToDefault() {
    QTreeWidgetItem* pItem = m_pTree->currentItem();
    CPersonalInfo* pInfo = PersonalInfoOf(pItem);
    if (pInfo == nullptr) {
        return;
    }
    std::string strDefault;
    if (CBlockType* pType = BlockTypeOf(pItem)) {
        strDefault = pType->GetName();
    } else if (CLibrary* pLibrary = LibraryOf(pItem)) {
        strDefault = pLibrary->GetName();
    } else {
        strDefault = MacroOf(pItem)->GetName();
    }
    if (pInfo->HasPersonalizedName()) {
        pInfo->ResetPersonalizedName();
    }
    RelabelObject(CatalogTree::ObjectOf(pItem), QString::fromStdString(strDefault));
}

void CTreeDlgBar::NewLibrary(QTreeWidgetItem* pParentItem) {
    CLibrary* pParent = pParentItem ? LibraryOf(pParentItem) : m_pRoot;
    if (pParent == nullptr) {
        return;
    }
    auto* pLibrary = new CLibrary(kNewLibraryName, m_pRoot, pParent);
    pLibrary->SetVirtual(TRUE);
    pParent->AppendSubLibrary(pLibrary);
    QTreeWidgetItem* pItem = CatalogTree::AddItem(*m_pTree, pParentItem, EKind::Library, pLibrary,
                                                  kNewLibraryName, false);
    if (pParentItem != nullptr) {
        pParentItem->sortChildren(0, Qt::AscendingOrder);
        pParentItem->setExpanded(true);
    } else {
        m_pTree->sortItems(0, Qt::AscendingOrder);
    }
    m_pTree->setCurrentItem(pItem);
    m_pTree->editItem(pItem, 0);
}

void CTreeDlgBar::DeleteSelected() {
    QTreeWidgetItem* pItem = m_pTree->currentItem();
    CPersonalInfo* pInfo = PersonalInfoOf(pItem);
    if (pInfo == nullptr) {
        return;
    }
    if (!pInfo->IsVirtual()) {
        if (!pInfo->IsHidden()) {
            pInfo->SetHidden(TRUE);
            Rebuild();
        }
        return;
    }
    CLibrary* pParent = pItem->parent() ? LibraryOf(pItem->parent()) : m_pRoot;
    const char* pszQuestion = KindOf(pItem) == EKind::Library ? "Really delete the virtual library?"
                              : KindOf(pItem) == EKind::BlockType
                                  ? "Really delete the virtual block?"
                                  : "Really delete the virtual macro?";
    if (!Confirm(pszQuestion)) {
        return;
    }
    CLibrary* pLibrary = LibraryOf(pItem);
    CBlockType* pType = BlockTypeOf(pItem);
    CPatchMacro* pMacro = MacroOf(pItem);
    m_pTree->setCurrentItem(nullptr);
    // The maps forget the block types of the whole subtree before its items go.
    std::function<void(QTreeWidgetItem*)> forget = [&](QTreeWidgetItem* p) {
        if (CBlockType* pShown = BlockTypeOf(p)) {
            m_pathMap.erase(ItemPath(p));
            m_typeMap.erase(pShown);
        }
        for (int i = 0; i < p->childCount(); ++i) {
            forget(p->child(i));
        }
    };
    forget(pItem);
    delete pItem;
    if (pLibrary != nullptr) {
        CLibraryArrangement::DeleteVirtual(pLibrary);
    } else if (pType != nullptr) {
        CLibraryArrangement::DeleteVirtualBlockType(pParent, pType);
    } else {
        CLibraryArrangement::DeleteVirtualMacro(pParent, pMacro);
    }
}

void CTreeDlgBar::ToggleHidden() {
    if (CPersonalInfo* pInfo = PersonalInfoOf(m_pTree->currentItem())) {
        pInfo->SetHidden(!pInfo->IsHidden());
        Rebuild();
    }
}

void CTreeDlgBar::ResetLayout(CLibrary* pLibrary, QTreeWidgetItem* pItem) {
    if (pLibrary == nullptr || !Confirm(kResetQuestion)) {
        return;
    }
    SetExpandedBelow(pItem, false);
    CLibraryArrangement::ResetLayout(pLibrary);
    Rebuild();
}

void CTreeDlgBar::SetExpandedBelow(QTreeWidgetItem* pItem, bool bExpand) {
    QTreeWidgetItem* pStart = pItem ? pItem : m_pTree->invisibleRootItem();
    std::function<void(QTreeWidgetItem*)> walk = [&](QTreeWidgetItem* p) {
        if (p != m_pTree->invisibleRootItem() && KindOf(p) == EKind::Library) {
            p->setExpanded(bExpand);
        }
        for (int i = 0; i < p->childCount(); ++i) {
            walk(p->child(i));
        }
    };
    walk(pStart);
}

void CTreeDlgBar::OnCommand(UINT nCommand) {
    QTreeWidgetItem* pItem = m_pTree->currentItem();
    switch (nCommand) {
        case kCmdAllocate:
            Allocate();
            break;
        case kCmdExpand:
        case kCmdCollapse:
            if (LibraryOf(pItem) != nullptr) {
                pItem->setExpanded(nCommand == kCmdExpand);
            }
            break;
        case kCmdExpandAllItem:
        case kCmdCollapseAllItem:
            if (LibraryOf(pItem) != nullptr) {
                SetExpandedBelow(pItem, nCommand == kCmdExpandAllItem);
            }
            break;
        case kCmdExpandAll:
        case kCmdCollapseAll:
            SetExpandedBelow(nullptr, nCommand == kCmdExpandAll);
            break;
        case kCmdHidden:
            ToggleHidden();
            break;
        case kCmdDelete:
            DeleteSelected();
            break;
        case kCmdResetAll:
            ResetLayout(m_pRoot, nullptr);
            break;
        case kCmdShowHidden:
            m_host.SetShowingHiddenItems(!m_host.IsShowingHiddenItems());
            Rebuild();
            break;
        case kCmdNewLibraryItem:
            if (LibraryOf(pItem) != nullptr) {
                NewLibrary(pItem);
            }
            break;
        case kCmdNewLibrary:
            NewLibrary(nullptr);
            break;
        case kCmdResetLibrary:
            ResetLayout(LibraryOf(pItem), pItem);
            break;
        case kCmdRename:
            RenameSelected();
            break;
        case kCmdRenameToDefault:
            RenameToDefault();
            break;
        default:
            break;
    }
    // The Block Info dialog follows the selected block type's new label.
    if (nCommand == 0 || nCommand == kCmdRenameToDefault) {
        if (BlockTypeOf(m_pTree->currentItem()) != nullptr) {
            OnSelectionChanged();
        }
    }
}

// ---- Dragging ---------------------------------------------------------------------------------

QMimeData* CTreeDlgBar::MakeDragData(QTreeWidgetItem* pItem) const {
    auto* pData = new QMimeData();
    const QByteArray path = QByteArray::fromStdString(ItemPath(pItem));
    pData->setData(kMimeTreeItem, path);
    if (CBlockType* pType = BlockTypeOf(pItem)) {
        pData->setData(kMimeBlock, QByteArray::fromStdString(ztr::GuidToString(pType->GetCLSID())) +
                                       "\n" + path);
    } else if (CPatchMacro* pMacro = MacroOf(pItem)) {
        pData->setData(kMimeMacro, QByteArray::fromStdString(pMacro->GetPath()) + "\n" + path);
    }
    return pData;
}

BOOL CTreeDlgBar::DropInTree(const QMimeData& data, QTreeWidgetItem* pTarget, bool bCopy) {
    QTreeWidgetItem* pItem = FindItem(data.data(kMimeTreeItem).toStdString());
    if (pItem == nullptr) {
        Beep();
        return FALSE;
    }
    if (pTarget == nullptr) {
        if (pItem->parent() == nullptr) {
            Beep();
            return FALSE;
        }
    } else {
        if (LibraryOf(pTarget) == nullptr || pTarget == pItem->parent()) {
            Beep();
            return FALSE;
        }
        for (QTreeWidgetItem* p = pTarget; p != nullptr; p = p->parent()) {
            if (p == pItem) {
                Beep();
                return FALSE;
            }
        }
    }
    QTreeWidgetItem* pTargetItem = pTarget ? pTarget : m_pTree->invisibleRootItem();
    if (HasChildLabelled(pTargetItem, pItem->text(0))) {
        Alert(kUniqueNamesText);
        return FALSE;
    }
    MoveOrCopy(pItem, pTarget, bCopy);
    return TRUE;
}

void CTreeDlgBar::MoveOrCopy(QTreeWidgetItem* pItem, QTreeWidgetItem* pTarget, bool bCopy) {
    CLibrary* pTargetLibrary = pTarget ? LibraryOf(pTarget) : m_pRoot;
    CLibrary* pSource = pItem->parent() ? LibraryOf(pItem->parent()) : m_pRoot;
    if (pTarget != nullptr) {
        pTarget->setExpanded(true);
    }
    SaveTreeState();
    if (CLibrary* pLibrary = LibraryOf(pItem)) {
        bCopy ? CLibraryArrangement::CreateVirtualCopy(pLibrary, pTargetLibrary)
              : CLibraryArrangement::MoveTo(pLibrary, pTargetLibrary);
    } else if (CBlockType* pType = BlockTypeOf(pItem)) {
        bCopy ? CLibraryArrangement::AddVirtualBlockType(pType, pTargetLibrary)
              : CLibraryArrangement::MoveBlockType(pSource, pType, pTargetLibrary);
    } else if (CPatchMacro* pMacro = MacroOf(pItem)) {
        bCopy ? CLibraryArrangement::AddVirtualMacro(pMacro, pTargetLibrary)
              : CLibraryArrangement::MoveMacro(pSource, pMacro, pTargetLibrary);
    }
    Reload(FALSE);
}

// ---- Context menu -----------------------------------------------------------------------------

QMenu* CTreeDlgBar::BuildContextMenu(const QPoint& ptViewport) {
    QTreeWidgetItem* pHit = m_pTree->itemAt(ptViewport);
    m_pTree->setCurrentItem(pHit);
    auto* pMenu = new QMenu(this);
    auto add = [&](UINT nCommand, const char* pszText, bool bEnabled = true) {
        QAction* pAction = pMenu->addAction(QString::fromUtf8(pszText));
        pAction->setData(nCommand);
        pAction->setEnabled(bEnabled);
        QObject::connect(pAction, &QAction::triggered, m_pTree,
                         [this, nCommand] { OnCommand(nCommand); });
        return pAction;
    };
    if (pHit == nullptr) {
        pMenu->setTitle("BlockTree");
        add(kCmdExpandAll, "Expand All");
        add(kCmdCollapseAll, "Collapse All");
        pMenu->addSeparator();
        add(kCmdNewLibrary, "&New Library");
        QAction* pShow = add(kCmdShowHidden, "&Show Hidden Items");
        pShow->setCheckable(true);
        pShow->setChecked(m_host.IsShowingHiddenItems());
        pMenu->addSeparator();
        add(kCmdResetAll, "Re&set all defaults");
        return pMenu;
    }
    CPersonalInfo* pInfo = PersonalInfoOf(pHit);
    const bool bVirtual = pInfo->IsVirtual() != FALSE;
    const bool bCanDefault = pInfo->HasPersonalizedName() && !bVirtual;
    if (CLibrary* pLibrary = LibraryOf(pHit)) {
        pMenu->setTitle("Library");
        QAction* pDefault =
            pHit->isExpanded() ? add(kCmdCollapse, "Collapse") : add(kCmdExpand, "Expand");
        pMenu->setDefaultAction(pDefault);
        add(kCmdExpandAllItem, "Expand All");
        add(kCmdCollapseAllItem, "Collapse All");
        pMenu->addSeparator();
        add(kCmdNewLibraryItem, "&New Library");
        add(kCmdRename, "&Rename");
        add(kCmdRenameToDefault, "Rename to default", bCanDefault);
        add(kCmdDelete, "&Delete", bVirtual);
        add(kCmdResetLibrary, "Re&set to default", !pLibrary->IsVirtual());
    } else {
        pMenu->setTitle(KindOf(pHit) == EKind::BlockType ? "Block" : "Macro");
        pMenu->setDefaultAction(add(kCmdAllocate, "Allocate"));
        pMenu->addSeparator();
        add(kCmdRename, "&Rename");
        add(kCmdRenameToDefault, "Rename to default", bCanDefault);
        add(kCmdDelete, "&Delete", bVirtual);
    }
    QAction* pHidden = add(kCmdHidden, "Hidden");
    pHidden->setCheckable(true);
    pHidden->setChecked(pInfo->IsHidden() != FALSE);
    return pMenu;
}

void CTreeDlgBar::ShowContextMenu(const QPoint& ptViewport) {
    QMenu* pMenu = BuildContextMenu(ptViewport);
    if (pMenu != nullptr) {
        pMenu->exec(m_pTree->viewport()->mapToGlobal(ptViewport));
        delete pMenu;
    }
}
