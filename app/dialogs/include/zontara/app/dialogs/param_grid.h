// The "Params" page of a block dialog: every parameter of the block in three groups ("Params",
// "Extended Params" and "Exported Params"), each with an editor that suits its type, and a pane
// with the selected item's description. Typed-in values wait for Apply and are checked against
// the parameter's bounds first (Enter only ends the edit); choices and commands act at once; the
// check boxes of the last group choose which run-time parameters the block exports as pins, as one
// undoable edit. Values reach the block only through CBlockView::SetParamAndNotify. GUI thread
// only.
#pragma once

#include <QtWidgets/QWidget>

#include <string>
#include <vector>

#include "platform/types.h"
#include "zontara/param.h"

class CBlockDlg;
class CBlockInstance;
class CBlockView;
class CParamValue;
class QLabel;
class QTreeWidget;
class QTreeWidgetItem;

class ParamPropTree : public QWidget {
public:
    static constexpr UINT kControlId = 1000;
    // The text of every refused value.
    static constexpr const char* kRefusedText = "Invalid or out of range value.\n";

    ParamPropTree(CBlockDlg& owner, QWidget* pParent);

    // Rebuilds every item from the block; values typed in and not applied are dropped.
    void BuildTree();
    void UpdateParam(int nParamID);
    void EnableParam(int nParamID, BOOL bEnable);
    void SetLocked(BOOL bLocked);
    // Applies every value that waits, each checked against its parameter first.
    void ApplyChanges();
    void RefreshExportChecks();

    BOOL IsParamsExpanded() const;
    BOOL IsExtendedExpanded() const;
    BOOL IsExportedExpanded() const;
    void ExpandParams(BOOL bExpand);
    void ExpandExtended(BOOL bExpand);
    void ExpandExported(BOOL bExpand);
    int GetColumn() const;
    void SetColumn(int nColumn);
    // The width of the name column that shows every name whole.
    int GetNameColumnWidth() const;
    // Room for every name, an editor of a useful width and the expanded rows.
    QSize sizeHint() const override;
    void SelectParamsRoot();
    void SelectExportedRoot();
    void SelectLabelItem();

    // ---- For the views that drive it and for tests.
    QTreeWidget* GetTree() const { return m_pTree; }
    // The item of a parameter (declared or system), nullptr outside.
    QTreeWidgetItem* GetParamItem(int nParamID) const;
    // The editor widget of a parameter's item, nullptr for none.
    QWidget* GetEditor(int nParamID) const;
    // The check-box item of an exportable parameter, nullptr when it has none.
    QTreeWidgetItem* GetExportItem(int nParamID) const;
    BOOL IsChanged(int nParamID) const;
    QString GetDescriptionText() const;

protected:
    // Enter in a value's field.
    bool eventFilter(QObject* pWatched, QEvent* pEvent) override;

private:
    struct ExportEntry {
        QTreeWidgetItem* pItem;
        int nParamID;
    };

    void AddParamItem(int nParamID, const ZTR_PARAM_INFO& info);
    QWidget* MakeEditor(int nParamID, const ZTR_PARAM_INFO& info);
    void SetEditorReadOnly(int nParamID, bool bReadOnly);
    // A typed-in value now waits for Apply.
    void OnItemChanged(int nParamID);
    // A boolean or combo choice, applied after the list has closed.
    void OnApplyChoice(int nParamID);
    void OnItemButtonClick(int nParamID);
    void OnCheckClick();
    // Refused: one error message and the block's value back in the item.
    void Refuse(int nParamID);
    // Whether the text is a value of the parameter; the value in *pValue when it is.
    static bool ParseValue(const ZTR_PARAM_INFO& info, const std::string& text,
                           CParamValue* pValue);

    CBlockDlg& m_owner;
    CBlockView* m_pBlockView;
    QTreeWidget* m_pTree;
    QLabel* m_pDescription;
    QTreeWidgetItem* m_pParamsRoot = nullptr;
    QTreeWidgetItem* m_pExtendedRoot = nullptr;
    QTreeWidgetItem* m_pExportedRoot = nullptr;
    std::vector<QTreeWidgetItem*> m_items;  // by parameter id: declared, then system
    std::vector<QWidget*> m_editors;        // by parameter id, nullptr for none
    std::vector<ExportEntry> m_exportItems;
    std::vector<DWORD> m_changed;
    // Check states set by the grid itself are not the user's clicks.
    bool m_bFilling = false;
};

// The text of an item's description pane, built from the parameter's record.
std::string DescribeParam(const ZTR_PARAM_INFO& info);
