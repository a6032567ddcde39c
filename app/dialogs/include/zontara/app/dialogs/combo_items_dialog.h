// The dialog that edits the label/value items of a combo control on a copy of them: add, insert,
// remove, modify, clear, re-index and move. A refused action only beeps.
#pragma once

#include <QtWidgets/QDialog>

#include <memory>

#include "platform/types.h"
#include "zontara/app/editor/combo_changer_view_items.h"

class QLineEdit;
class QListWidget;
class QSpinBox;

class CComboBoxItemsDlg : public QDialog {
public:
    static constexpr UINT kDialogId = 168;
    static constexpr UINT kListId = 1044;
    static constexpr UINT kLabelId = 1045;
    static constexpr UINT kValueId = 1046;
    enum Button : UINT {
        kAdd = 3,
        kInsert = 4,
        kRemove = 5,
        kModify = 6,
        kReIndex = 7,
        kUp = 8,
        kDown = 9,
        kClear = 10
    };

    explicit CComboBoxItemsDlg(QWidget* pParent = nullptr);

    // The dialog works on its own copy.
    void SetItems(const CComboItemArray& items);
    const CComboItemArray& GetItems() const { return m_items; }
    // Each of the buttons, as the user presses them.
    void OnButton(Button nButton);
    // The beeps of refused actions so far.
    int GetBeepCount() const { return m_nBeeps; }

    QListWidget* GetList() const { return m_pList; }
    QLineEdit* GetLabelEdit() const { return m_pLabel; }
    QLineEdit* GetValueEdit() const { return m_pValue; }

private:
    // The item the fields give; nullptr (with a beep) for an empty label or a value that is not
    // a number.
    std::unique_ptr<CComboItem> ReadItem();
    void RefillList();
    void ShowSelected();
    void Beep();
    void Swap(int nFirst, int nSecond);

    QListWidget* m_pList;
    QLineEdit* m_pLabel;
    QLineEdit* m_pValue;
    QSpinBox* m_pSpin;
    CComboItemArray m_items;
    int m_nBeeps = 0;
};
