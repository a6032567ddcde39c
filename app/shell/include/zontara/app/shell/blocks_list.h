// The "Patch Blocks" tool window: one row per listed block of the active patch (icon, label, type,
// comment); a double click opens the block's parameters. Unless pinned it closes as soon as it
// loses the activation. It remembers its rectangle, pinned state and column widths in the
// "PatchBlocksDlg" section.
#pragma once

#include <QtCore/QPointer>
#include <QtCore/QRect>
#include <QtWidgets/QDialog>

#include <array>

class CPatchView;
class QToolButton;
class QTreeWidget;

class CPatchBlocksDlg : public QDialog {
public:
    static constexpr const char* kTitle = "Patch Blocks";
    static constexpr const char* kSection = "PatchBlocksDlg";
    static constexpr int kListId = 1095;
    static constexpr int kListTop = 25;
    static constexpr int kListLeft = 6;

    // bHidden: the program runs hidden (giving the same patch again then changes nothing).
    explicit CPatchBlocksDlg(QWidget* pParent = nullptr, bool bHidden = false);
    // Writes the rectangle, the pinned state and the column widths.
    ~CPatchBlocksDlg() override;

    // Lists the patch (again).
    void SetPatchView(CPatchView* pPatchView);
    void Fill();
    // A patch changed: the list is filled again when it shows that patch.
    void OnPatchChanged(const CPatchView* pPatchView);
    bool IsPinned() const { return m_bPinned; }
    void SetPinned(bool bPinned);
    QTreeWidget* GetList() const { return m_pList; }
    QToolButton* GetPinButton() const { return m_pPin; }
    // Whether the section says the window was pinned.
    static bool ReadPinned();

protected:
    void showEvent(QShowEvent* pEvent) override;
    void resizeEvent(QResizeEvent* pEvent) override;
    void changeEvent(QEvent* pEvent) override;
    void closeEvent(QCloseEvent* pEvent) override;

private:
    void SaveColumns();

    CPatchView* m_pPatchView = nullptr;
    QTreeWidget* m_pList;
    QToolButton* m_pPin;
    bool m_bHidden;
    bool m_bPinned;
    bool m_bClosing = false;
    bool m_bPlaced = false;
    QRect m_saved;
    std::array<int, 4> m_columns;
};
