// The Block Info window: a small modeless tool window with the report of one block, a button that
// switches between the short and the detailed report, and a pin that keeps the window open when
// another window is activated. Its place, size, pin and details survive in the profile section
// "BlockInfoDlg". GUI thread only.
#pragma once

#include <QtWidgets/QDialog>

#include <string>

#include "platform/types.h"

class CBlockInstance;
class CObjectView;
class QPlainTextEdit;
class QPushButton;
class QToolButton;

class CBlockInfoDlg : public QDialog {
public:
    static constexpr UINT kDialogId = 180;
    static constexpr UINT kDetailsId = 1070;
    static constexpr UINT kPinId = 1052;
    static constexpr UINT kReportId = 1053;
    static constexpr const char* kSection = "BlockInfoDlg";
    static constexpr const char* kNotInstalledText = "The block is not correctly installed.\r\n";

    // Reads the settings; the window is made with its parent and shown by the caller.
    explicit CBlockInfoDlg(QWidget* pParent = nullptr);
    // Writes the settings back.
    ~CBlockInfoDlg() override;

    void ShowBlockType(CBlockInstance& instance);
    void ClearInfo();
    void ShowNotInstalled();

    BOOL IsPinned() const { return m_bPinned; }
    BOOL IsShowingDetails() const { return m_bDetails; }
    QString GetShownText() const;
    QPushButton* GetDetailsButton() const { return m_pDetails; }
    QToolButton* GetPinButton() const { return m_pPin; }

protected:
    bool event(QEvent* pEvent) override;
    void resizeEvent(QResizeEvent* pEvent) override;
    void closeEvent(QCloseEvent* pEvent) override;

private:
    void ShowReport();
    void OnDetails();
    void OnPin();
    void Destroy();

    QPushButton* m_pDetails;
    QToolButton* m_pPin;
    QPlainTextEdit* m_pReport;
    QIcon MakePinIcon(bool bPinned) const;
    BOOL m_bPinned = FALSE;
    int m_nLeft = -1;
    int m_nTop = -1;
    int m_nWidth = -1;
    int m_nHeight = -1;
    BOOL m_bClosing = FALSE;
    std::string m_strShort;
    std::string m_strDetailed;
    BOOL m_bDetails = FALSE;
};

namespace ztr {

// The one Block Info window, made for the main frame's tool window slot (not shown yet).
CBlockInfoDlg* CreateBlockInfo(QWidget* pParent);
// The main frame's Block Info window, opened when there is none, filled with the block and given
// the focus. The window lives until the user or its deactivation closes it.
CBlockInfoDlg* ShowBlockInfo(QWidget* pMainFrame, CBlockInstance& instance);
// Whether the window was left pinned (it then reopens with the program).
bool IsBlockInfoPinned();
// The window while it exists, else nullptr.
CBlockInfoDlg* FindBlockInfo();
// A block the user selects shows in the window while it exists.
void ShowSelectedInBlockInfo(CObjectView* pObject);

}  // namespace ztr
