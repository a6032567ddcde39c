// The area list of ExcludeAreas: the areas, the add/modify mode, removal, the background colour
// and the overlay switch. It lives on the GUI thread and works on the block's record under the
// block's lock; the block's Execute asks it to refill through the GUI thread's queue.
#pragma once

#include <QtWidgets/QDialog>

#include "platform/types.h"

class QListWidget;
class QRadioButton;
class QCheckBox;
class QPushButton;
class CExcludeAreas;

class CExcludeAreasDlg : public QDialog {
public:
    // The control ids, as the widgets' object names.
    enum : int {
        kRemove = 22065,
        kBackground = 22066,
        kAdd = 22067,
        kModify = 22068,
        kList = 22069,
        kOverlay = 22070,
    };

    // Made and shown on the GUI thread; NULL without a GUI application.
    static CExcludeAreasDlg* Open(CExcludeAreas* block);

    HWND Hwnd();
    // Records the window's top-left screen corner in the block's record.
    void SavePosition();
    // Refills the list and the buttons (from any thread: runs on the dialog's).
    void RefreshLater();
    // Destroys the window (the dialog deletes itself).
    void Close();

    void FillList();
    void UpdateModeButtons();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    explicit CExcludeAreasDlg(CExcludeAreas* block);
    ~CExcludeAreasDlg() override;

    void OnSelectionChanged();

    CExcludeAreas* m_block;
    QListWidget* m_list = nullptr;
    QRadioButton* m_add = nullptr;
    QRadioButton* m_modify = nullptr;
    QPushButton* m_remove = nullptr;
    QCheckBox* m_overlay = nullptr;
    bool m_filling = false;
};
