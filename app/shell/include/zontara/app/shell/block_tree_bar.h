// The docking bar that shows the catalog (libraries, block types and macros) as a tree. From it the
// user puts blocks and macros into the active patch (double click, Enter, "Allocate", or a drag
// onto a patch window), shows a block type's information, and rearranges the catalog: renames,
// hides, copies and moves items by dragging inside the tree, makes libraries of their own and goes
// back to the installed layout. It remembers the expanded libraries, the first visible item and
// the selected item under "<section>\Status".
//
// A drag out of the tree carries one of three MIME types (see kMime*): a patch window accepts the
// first two and inserts a block of that class, or pastes that macro, at the drop point.
#pragma once

#include <QtCore/QPoint>

#include <functional>
#include <map>
#include <string>

#include "platform/types.h"
#include "zontara/app/shell/block_tree_fill.h"
#include "zontara/app/shell/dyn_dialog_bar.h"

class CBlockInstance;
class CBlockTreeWidget;
class CBlockType;
class CLibrary;
class CLibraryTree;
class CPatchMacro;
class CPersonalInfo;
class CZontaraView;
class QMenu;
class QMimeData;
class QTreeWidgetItem;

// What the bar needs of the program around it.
class IBlockTreeHost {
public:
    // The application's show-hidden-items setting.
    virtual bool IsShowingHiddenItems() const = 0;
    virtual void SetShowingHiddenItems(bool bShow) = 0;
    // The view of the active patch window; NULL without one.
    virtual CZontaraView* GetActivePatchWindow() const = 0;
    // The Block Info dialog: an instance to describe, or NULL to clear it; bNotInstalled shows
    // its "not correctly installed" text instead.
    virtual void ShowBlockInfo(CBlockInstance* pInstance, bool bNotInstalled) = 0;
    // Pastes the macro file into the patch at the point (logical units), or at no point.
    virtual bool PasteMacro(CZontaraView& view, const std::string& strMacroPath,
                            const QPoint* pPoint) = 0;

protected:
    ~IBlockTreeHost() = default;
};

class CTreeDlgBar : public CDynDialogBar {
public:
    // The control identifier of the tree.
    static constexpr int kTreeId = 1050;
    // A block type: "{clsid}\n<item path>" (UTF-8).
    static constexpr const char* kMimeBlock = "application/x-zontara-block";
    // A macro: "<macro file path>\n<item path>" (UTF-8).
    static constexpr const char* kMimeMacro = "application/x-zontara-macro";
    // Any dragged item, for drops inside the tree: its item path (UTF-8).
    static constexpr const char* kMimeTreeItem = "application/x-zontara-tree-item";

    static constexpr const char* kUniqueNamesText =
        "The item names must be unique (case insensitive).";
    static constexpr const char* kResetQuestion =
        "Reset the default class layout, losing all the customizations?";
    static constexpr const char* kNewLibraryName = "New Library";
    static constexpr const char* kStatusKey = "Status";
    static constexpr const char* kEntryFirst = "First";
    static constexpr const char* kEntrySelected = "Selected";

    // Context menu commands.
    enum ECommand : UINT {
        kCmdAllocate = 32883,
        kCmdExpand = 32884,
        kCmdCollapse = 32885,
        kCmdExpandAllItem = 32886,
        kCmdCollapseAllItem = 32887,
        kCmdExpandAll = 32888,
        kCmdCollapseAll = 32889,
        kCmdHidden = 32890,
        kCmdDelete = 32891,
        kCmdResetAll = 32892,
        kCmdShowHidden = 32893,
        kCmdNewLibraryItem = 32894,
        kCmdNewLibrary = 32895,
        kCmdResetLibrary = 32896,
        kCmdRename = 32839,
        kCmdRenameToDefault = 32842,
    };

    // What an item shows.
    using EKind = CatalogTree::EKind;

    CTreeDlgBar(const char* pszSection, IBlockTreeHost& host, QWidget* pParent = nullptr);
    // Saves the tree state.
    ~CTreeDlgBar() override;

    // Fills the tree from the catalog's root and restores the saved state.
    BOOL Init(CLibraryTree* pRoot);
    // Rebuilds the tree from the catalog; bSaveState saves the tree state first.
    void Reload(BOOL bSaveState);
    // Selects the block type's item by its item path, else by the type; a beep when not found.
    void SelectItem(const std::string& strPath, CBlockType* pBlockType);
    // Runs a context-menu command on the selected item (or on the whole tree).
    void OnCommand(UINT nCommand);

    CBlockTreeWidget* GetTree() const { return m_pTree; }
    CLibraryTree* GetRoot() const { return m_pRoot; }
    // The labels of the item and its ancestors, joined by ".".
    static std::string ItemPath(const QTreeWidgetItem* pItem);
    // The item by its path (labels compared ignoring case); NULL when none.
    QTreeWidgetItem* FindItem(const std::string& strPath) const;
    static EKind KindOf(const QTreeWidgetItem* pItem);
    CBlockType* BlockTypeOf(const QTreeWidgetItem* pItem) const;
    CLibrary* LibraryOf(const QTreeWidgetItem* pItem) const;
    CPatchMacro* MacroOf(const QTreeWidgetItem* pItem) const;

    // The drag data of an item.
    QMimeData* MakeDragData(QTreeWidgetItem* pItem) const;
    // A drop of dragged data inside the tree on pTarget (a library item, or NULL for empty space);
    // bCopy makes copies. FALSE (after a beep or a message) when refused.
    BOOL DropInTree(const QMimeData& data, QTreeWidgetItem* pTarget, bool bCopy);
    // The end of a label edit: TRUE when the new label was taken.
    BOOL EndLabelEdit(QTreeWidgetItem* pItem, const QString& text);
    // A label may hold ASCII letters, digits, "_" and spaces, and is not empty.
    static bool IsValidLabel(const QString& text);

    // Saves and restores the tree state under "<section>\Status".
    void SaveTreeState();
    void RestoreTreeState();

    // Puts the selected block type or macro into the active patch.
    void Allocate();
    // The Delete command and key on the selected item.
    void DeleteSelected();
    // Starts editing the selected item's label.
    void RenameSelected();
    // The context menu at a point of the tree's viewport.
    void ShowContextMenu(const QPoint& ptViewport);
    // The menu that ShowContextMenu would show, built but not run (the caller deletes it);
    // NULL when none is due.
    QMenu* BuildContextMenu(const QPoint& ptViewport);

    // A selection made with the left button down shows in the Block Info dialog once the button
    // comes up without a drag; a drag drops it.
    void ShowDueBlockInfo();
    void DropDueBlockInfo() { m_bBlockInfoDue = false; }

    // The user's answers and the beep; virtual so that tests answer them.
    virtual void Alert(const char* pszText);
    virtual bool Confirm(const char* pszText);
    virtual void Beep();

protected:
    void OnClientArea(const QRect& rcClient) override;

private:
    void Fill(CLibrary* pLibrary, QTreeWidgetItem* pParent);
    void Rebuild();
    void OnSelectionChanged();
    void ShowSelectedInBlockInfo();
    // The docked width at which the names of the libraries and of the items right below them
    // show whole.
    int ContentWidth() const;
    void MoveOrCopy(QTreeWidgetItem* pItem, QTreeWidgetItem* pTarget, bool bCopy);
    // Sets the label on every item showing the object and sorts below the top level again.
    void RelabelObject(void* pObject, const QString& text);
    void SortBelowTopLevel();
    void NewLibrary(QTreeWidgetItem* pParentItem);
    void ResetLayout(CLibrary* pLibrary, QTreeWidgetItem* pItem);
    void RenameToDefault();
    void ToggleHidden();
    void SetExpandedBelow(QTreeWidgetItem* pItem, bool bExpand);
    void ForEachItem(const std::function<void(QTreeWidgetItem*)>& fn) const;
    std::string StatusSection() const;
    CPersonalInfo* PersonalInfoOf(QTreeWidgetItem* pItem) const;

    IBlockTreeHost& m_host;
    CLibraryTree* m_pRoot = nullptr;
    CBlockTreeWidget* m_pTree;
    std::map<std::string, QTreeWidgetItem*> m_pathMap;
    std::map<CBlockType*, QTreeWidgetItem*> m_typeMap;
    bool m_bRefilling = true;
    bool m_bBlockInfoDue = false;
};
