// The KeyBoard block's custom dialog: the custom key list with a code to add, "Aggiungi" and
// "Cancella", and per key its "WM_KEYUP", "WM_KEYDOWN" and "BYPASS" choices. The list is locked
// while the patch runs.
#pragma once

#include <QWidget>

class CKeyBoard;
class QCheckBox;
class QLineEdit;
class QListWidget;
class QPushButton;

class CKeyBoardDlg : public QWidget {
public:
    explicit CKeyBoardDlg(CKeyBoard* block);

    // The controls' enabled states from the block's running flag and the list.
    void Refresh();

private:
    void Add();
    void Delete();
    void ShowSelected();
    void Toggle(int field);
    void Fill(int select);

    CKeyBoard* m_block;
    QLineEdit* m_code;
    QListWidget* m_list;
    QPushButton* m_add;
    QPushButton* m_delete;
    QCheckBox* m_checks[3];
};
