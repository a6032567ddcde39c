// The blob list of ExtractMultColors: the blobs' labels, the selected blob's fields (its colour
// window, search window and rectangle switch), Add, Modify and Remove. It lives on the GUI thread
// and works on the block's record under the block's lock; Add and Remove wait while the block
// runs, so the outputs keep their size.
#pragma once

#include <QtWidgets/QDialog>

#include <array>
#include <string>

#include "platform/types.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class CExtractMultColors;

class CMultColorDlg : public QDialog {
public:
    enum : int {
        kCalculateRect = 22036,
        kList = 22038,
        kHue = 22039,
        kSat = 22040,
        kDH = 22041,
        kDS = 22042,
        kSrcWidth = 22043,
        kSrcHeight = 22044,
        kLabel = 22045,
        kCount = 22046,
        kAdd = 3,
        kRemove = 4,
        kModify = 5,
    };

    // Made and shown on the GUI thread; NULL without a GUI application.
    static CMultColorDlg* Open(CExtractMultColors* block);

    HWND Hwnd();
    void Close();
    // From any thread: runs on the dialog's.
    void ShowSelectedLater();
    void SetRunningLater(bool running);

    // The actions of the buttons.
    void Add();
    void Modify();
    void Remove();

private:
    explicit CMultColorDlg(CExtractMultColors* block);
    ~CMultColorDlg() override;

    void FillList();
    void OnSelectionChanged();
    void ShowFields(int blob);
    // Reads the fields into blob `index` of the block; false (reported, nothing stored) when one
    // is not a number or out of its range.
    bool ReadFields(int index);
    void SetModified(bool modified);

    CExtractMultColors* m_block;
    QListWidget* m_list = nullptr;
    QLineEdit* m_label = nullptr;
    std::array<QLineEdit*, 6> m_numbers{};  // Hue, Sat, dH, dS, SrcWidth, SrcHeight
    QCheckBox* m_rect = nullptr;
    QPushButton* m_add = nullptr;
    QPushButton* m_remove = nullptr;
    QLabel* m_count = nullptr;
    std::string m_caption;
    bool m_filling = false;
};
