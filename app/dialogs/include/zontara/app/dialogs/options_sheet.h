// The modal "Options" sheet: seven pages (General, Editor, Messages, Datatypes, Macros, Profiling,
// Advanced). The caller fills each page's values, runs the sheet and, after OK, takes them back
// (options_apply.h). The Datatypes page edits working copies of the datatypes' link colours and
// common tasks and writes them into the catalog only when the sheet closes with OK; Cancel leaves
// the catalog and the values untouched. Out-of-range numbers keep the sheet open on their page.
#pragma once

#include <QtWidgets/QDialog>

#include <memory>
#include <string>
#include <vector>

#include "platform/types.h"

class CDatatypeType;
class CFlatButton;
class CLibraryTree;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QSpinBox;
class QTabWidget;

struct COptionsValues {
    // General
    BOOL bReloadOpenDocs = TRUE;
    BOOL bAutoSave = TRUE;
    BOOL bAskQuitIfLocked = TRUE;
    BOOL bTrayIconVisible = FALSE;
    // Editor
    BOOL bShowHiddenTreeObjs = FALSE;
    BOOL bSnapToGrid = TRUE;
    BOOL bShowGrid = FALSE;
    int nGridWidth = 6;
    int nGridHeight = 6;
    // Messages
    int nFilterIndex = 0;
    int nMaxLines = 100;
    BOOL bEnableLogging = FALSE;
    std::string strLogFile;
    int nMaxLogFileSize = 100;
    BOOL bLogTimes = TRUE;
    // Macros
    std::string strGlobalMacroFolder;
    std::string strUserMacroFolder;
    bool bCanWriteMachineKey = false;
    // Profiling
    BOOL bEnableProfiling = FALSE;
    BOOL bAutoProfilingSummary = TRUE;
    BOOL bAutoProfilingLog = TRUE;
    bool bProfilingAvailable = false;
    // Advanced
    int nPriorityClass = 1;
    bool bPriorityClassSettable = false;
};

// The edits of one datatype on the Datatypes page.
struct CDatatypeWork {
    CDatatypeType* pDatatype = nullptr;
    std::unique_ptr<CDatatypeType> pCopy;
    COLORREF pendingColor = 0;
    bool bColorChanged = false;
    bool bColorToDefault = false;
    bool bTasksChanged = false;
    bool bTasksToDefault = false;
};

class COptionsSheet : public QDialog {
public:
    enum EPage { General, Editor, Messages, Datatypes, Macros, Profiling, Advanced, PageCount };

    static constexpr const char* kTitle = "Options";
    static constexpr const char* kMacroNote =
        "NOTE: if you change one of the macro directories you will need either to issue a "
        "\"Reload Libraries\" command or to restart Zontara.";

    COptionsSheet(CLibraryTree* pCatalog, QWidget* pParent, int nFirstPage);
    ~COptionsSheet() override;

    // The values shown when the sheet runs; after OK, the values chosen.
    COptionsValues m_values;
    // The application's sixteen custom colours for the colour dialog.
    std::vector<COLORREF> m_customColors;

    // Shows m_values in the controls (run before exec).
    void LoadValues();
    // The page that was active when the sheet closed.
    int GetActivePage() const { return m_nActivePage; }
    QTabWidget* GetTabs() const { return m_pTabs; }

    // OK: checks every number; on a range error shows the message, opens the page and stays.
    void accept() override;
    void reject() override;

    // ---- The Datatypes page (reachable for tests).
    std::vector<CDatatypeWork>& GetDatatypeWork() { return m_work; }
    void SelectDatatype(int nIndex);
    void PickColor(const COLORREF* pChosen);
    void DefaultColor();
    void ResetAllDefaults();
    void RemoveTask();
    // Moves the selected task by -1 or +1.
    void MoveTask(int nDelta);

    // The range message of a number edit.
    static std::string RangeMessage(int nMin, int nMax);
    // Shows a range message; virtual so that tests see it.
    virtual void ShowRangeError(const std::string& strText);

private:
    QWidget* MakeGeneralPage();
    QWidget* MakeEditorPage();
    QWidget* MakeMessagesPage();
    QWidget* MakeDatatypesPage();
    QWidget* MakeMacrosPage();
    QWidget* MakeProfilingPage();
    QWidget* MakeAdvancedPage();
    void UpdateEnabling();
    void StartDatatypesPage();
    void ShowSelectedDatatype();
    // The record of the datatype selected in the list; NULL when none is.
    CDatatypeWork* SelectedWork();
    void AddTask();
    void EditTask(int nRow);
    void CommitDatatypes();
    bool TakeNumber(QSpinBox* pSpin, int nMin, int nMax, int nPage, int& nValue);

    CLibraryTree* m_pCatalog;
    QTabWidget* m_pTabs;
    int m_nActivePage = 0;
    bool m_bDatatypesStarted = false;
    std::vector<CDatatypeWork> m_work;

    // General
    QCheckBox* m_pReloadOpenDocs;
    QCheckBox* m_pAutoSave;
    QCheckBox* m_pAskQuit;
    QCheckBox* m_pTrayIcon;
    // Editor
    QCheckBox* m_pShowHidden;
    QCheckBox* m_pSnap;
    QCheckBox* m_pShowGrid;
    QSpinBox* m_pGridWidth;
    QSpinBox* m_pGridHeight;
    // Messages
    QComboBox* m_pFilter;
    QSpinBox* m_pMaxLines;
    QCheckBox* m_pLogging;
    QLineEdit* m_pLogFile;
    QPushButton* m_pLogBrowse;
    QSpinBox* m_pLogSize;
    QCheckBox* m_pLogTimes;
    // Datatypes
    QListWidget* m_pDatatypes;
    QListWidget* m_pTasks;
    CFlatButton* m_pColor;
    // Macros
    QLineEdit* m_pGlobalFolder;
    QPushButton* m_pGlobalBrowse;
    QLineEdit* m_pUserFolder;
    QPushButton* m_pUserBrowse;
    // Profiling
    QCheckBox* m_pProfiling;
    QCheckBox* m_pAutoSummary;
    QCheckBox* m_pAutoLog;
    // Advanced
    QComboBox* m_pPriority;
};
