#include "zontara/app/shell/block_tree_fill.h"

#include <QtWidgets/QTreeWidget>

#include "zontara/app/shell/block_tree_images.h"
#include "zontara/app/shell/source_version.h"
#include "zontara/core/block_type.h"
#include "zontara/core/library.h"
#include "zontara/core/patch_macro.h"

ZTR_SOURCE_VERSION()

namespace {

static_assert(CatalogTree::kRoleKind == Qt::UserRole);

// Sorted as the user reads the tree: by label, ignoring case, kinds mixed.
class CTreeItem : public QTreeWidgetItem {
public:
    using QTreeWidgetItem::QTreeWidgetItem;
    bool operator<(const QTreeWidgetItem& other) const override {
        return text(0).compare(other.text(0), Qt::CaseInsensitive) < 0;
    }
};

std::string LabelOf(const CPersonalInfo& info, const std::string& strDefault) {
    return info.HasPersonalizedName() ? info.GetPersonalizedName() : strDefault;
}

}  // namespace

QTreeWidgetItem* CatalogTree::AddItem(QTreeWidget& tree, QTreeWidgetItem* pParent, EKind kind,
                                      void* pObject, const std::string& strLabel, bool bHidden) {
    auto* pItem = new CTreeItem();
    SetLabel(*pItem, QString::fromStdString(strLabel));
    pItem->setIcon(0, BlockTreeImages::Icon(static_cast<int>(kind) * 2 + (bHidden ? 1 : 0)));
    pItem->setData(0, kRoleKind, static_cast<int>(kind));
    pItem->setData(0, kRoleObject, QVariant::fromValue(reinterpret_cast<quintptr>(pObject)));
    if (kind == EKind::Library) {
        pItem->setData(0, kRoleLibraryKey,
                       QString::fromStdString(static_cast<CLibrary*>(pObject)->GetPath()));
    }
    pItem->setFlags(pItem->flags() | Qt::ItemIsEditable | Qt::ItemIsDragEnabled |
                    (kind == EKind::Library ? Qt::ItemIsDropEnabled : Qt::NoItemFlags));
    if (pParent != nullptr) {
        pParent->addChild(pItem);
    } else {
        tree.addTopLevelItem(pItem);
    }
    return pItem;
}

void CatalogTree::Fill(QTreeWidget& tree, CLibrary& library, QTreeWidgetItem* pParent,
                       bool bShowHidden, const std::function<void(QTreeWidgetItem*)>& onItem) {
    auto add = [&](EKind kind, void* pObject, const CPersonalInfo& info,
                   const std::string& strName) -> QTreeWidgetItem* {
        if (info.IsHidden() && !bShowHidden) {
            return nullptr;
        }
        QTreeWidgetItem* pItem =
            AddItem(tree, pParent, kind, pObject, LabelOf(info, strName), info.IsHidden());
        onItem(pItem);
        return pItem;
    };
    for (CLibrary* pSub : library.GetSubLibraries()) {
        if (QTreeWidgetItem* pItem = add(EKind::Library, pSub, *pSub, pSub->GetName())) {
            Fill(tree, *pSub, pItem, bShowHidden, onItem);
        }
    }
    for (CBlockType* pType : library.GetBlockTypes()) {
        add(EKind::BlockType, pType, *pType, pType->GetName());
    }
    for (CPatchMacro* pMacro : library.GetMacros()) {
        add(EKind::Macro, pMacro, *pMacro, pMacro->GetName());
    }
    if (pParent != nullptr) {
        pParent->sortChildren(0, Qt::AscendingOrder);
    } else {
        tree.sortItems(0, Qt::AscendingOrder);
    }
}

void CatalogTree::SetLabel(QTreeWidgetItem& item, const QString& label) {
    item.setText(0, label);
    // Deep in a narrow bar the end of a name is out of view, and names that begin alike look
    // the same: the tip shows the whole of it.
    item.setToolTip(0, label);
}

CatalogTree::EKind CatalogTree::KindOf(const QTreeWidgetItem* pItem) {
    return static_cast<EKind>(pItem->data(0, kRoleKind).toInt());
}

std::string CatalogTree::LibraryKeyOf(const QTreeWidgetItem* pItem) {
    return pItem->data(0, kRoleLibraryKey).toString().toStdString();
}

void* CatalogTree::ObjectOf(const QTreeWidgetItem* pItem) {
    return pItem == nullptr
               ? nullptr
               : reinterpret_cast<void*>(pItem->data(0, kRoleObject).value<quintptr>());
}

std::string CatalogTree::ItemPath(const QTreeWidgetItem* pItem) {
    std::string strPath;
    for (const QTreeWidgetItem* p = pItem; p != nullptr; p = p->parent()) {
        strPath =
            strPath.empty() ? p->text(0).toStdString() : p->text(0).toStdString() + "." + strPath;
    }
    return strPath;
}
