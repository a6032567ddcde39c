// How a tree control shows the catalog: libraries, block types and macros, each level sorted by
// label ignoring case, with the block tree's pictures. The block tree bar and the common-task
// dialog fill their trees with it.
#pragma once

#include <functional>
#include <string>

class CLibrary;
class QString;
class QTreeWidget;
class QTreeWidgetItem;

namespace CatalogTree {

enum class EKind { Library, BlockType, Macro };

// Item data roles: the kind (int), the catalog object (quintptr) and, for a library, its key (the
// dotted path of its own names), kept with the item so that the tree state can be saved after the
// catalog has gone.
inline constexpr int kRoleKind = 0x0100;
inline constexpr int kRoleObject = 0x0101;
inline constexpr int kRoleLibraryKey = 0x0102;

// One item under pParent (NULL: the top level), editable and draggable.
QTreeWidgetItem* AddItem(QTreeWidget& tree, QTreeWidgetItem* pParent, EKind kind, void* pObject,
                         const std::string& strLabel, bool bHidden);
// The library's sub-libraries, block types and macros under pParent, recursively; hidden items
// only with bShowHidden. onItem sees every new item.
void Fill(QTreeWidget& tree, CLibrary& library, QTreeWidgetItem* pParent, bool bShowHidden,
          const std::function<void(QTreeWidgetItem*)>& onItem);
// The item's label, shown and, whole, as its tool tip.
void SetLabel(QTreeWidgetItem& item, const QString& label);
EKind KindOf(const QTreeWidgetItem* pItem);
// The library key of a library item; empty for other items.
std::string LibraryKeyOf(const QTreeWidgetItem* pItem);
void* ObjectOf(const QTreeWidgetItem* pItem);
// The labels of the item and its ancestors, joined by ".".
std::string ItemPath(const QTreeWidgetItem* pItem);

}  // namespace CatalogTree
