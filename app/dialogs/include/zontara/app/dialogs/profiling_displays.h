// The displays of the execution-time figures of a patch's last run: the pane of one block's
// dialog, and the "Profiling Info" dialog with the report of every block (readable or tabular),
// which saves the report to a file and writes it automatically after a run (base.log, then
// base01.log ... base99.log beside the patch). While the patch is locked they show nothing of it.
#pragma once

#include <QtWidgets/QDialog>
#include <QtWidgets/QWidget>

#include <ctime>
#include <string>

#include "platform/types.h"

class CBlockInstance;
class CPatchData;
class CPatchView;
class QPlainTextEdit;

class CBlockProfilingPane : public QWidget {
public:
    explicit CBlockProfilingPane(QWidget* pParent = nullptr);
    // The block's figures; bPatchLocked: its patch is locked now.
    void Fill(const CBlockInstance& instance, bool bPatchLocked);
    // The text Fill shows.
    static std::string Text(const CBlockInstance& instance, bool bPatchLocked);
    QPlainTextEdit* GetEdit() const { return m_pEdit; }

protected:
    void resizeEvent(QResizeEvent* pEvent) override;

private:
    QPlainTextEdit* m_pEdit;
};

class CPatchProfilingDlg : public QDialog {
public:
    static constexpr const char* kTitle = "Profiling Info";
    static constexpr const char* kExportFailedText = "Can't export profiling info to file.\n";

    // strTitle, strPathName: the document's title and path name.
    CPatchProfilingDlg(CPatchView* pPatchView, std::string strTitle, std::string strPathName,
                       BOOL bTabular, QWidget* pParent = nullptr);

    // Fills the report text from the patch's last run.
    void BuildReport();
    const std::string& GetReport() const { return m_strReport; }
    // Writes the report to the file (truncating it); FALSE when the file cannot be made.
    BOOL SaveReport(const std::string& strFileName);
    // Builds the report and writes it to the first of base.log, base01.log ... base99.log that
    // does not exist (base: the path name up to its first dot); FALSE when none is free or the
    // file cannot be made.
    BOOL AutoExport();
    // The name the Save button proposes: the title up to its first dot, then ".log".
    std::string ProposedFileName() const;

    // The report of a run (times as the clock gives them).
    static std::string Report(const CPatchData& patch, const std::string& strTitle,
                              const std::string& strPathName, BOOL bTabular);
    // An error message box; virtual so that tests see it.
    virtual void ShowError(const std::string& strText);

private:
    void OnSave();

    QPlainTextEdit* m_pEdit;
    CPatchView* m_pPatchView;
    std::string m_strTitle;
    std::string m_strPathName;
    BOOL m_bTabular;
    std::string m_strReport;
};
