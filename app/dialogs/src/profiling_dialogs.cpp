#include <QtGui/QTextCursor>
#include <QtWidgets/QFileDialog>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QMessageBox>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

#include <cstdio>
#include <filesystem>

#include "platform/qt/ansi_string.h"
#include "platform/system_file.h"
#include "zontara/app/dialogs/profiling_displays.h"
#include "zontara/app/editor/patch_view.h"
#include "zontara/app/shell/source_version.h"

ZTR_SOURCE_VERSION()

CBlockProfilingPane::CBlockProfilingPane(QWidget* pParent)
    : QWidget(pParent), m_pEdit(new QPlainTextEdit(this)) {
    m_pEdit->setReadOnly(true);
    m_pEdit->setObjectName("ctl1074");
}

void CBlockProfilingPane::Fill(const CBlockInstance& instance, bool bPatchLocked) {
    m_pEdit->setPlainText(ztr::AnsiToQString(Text(instance, bPatchLocked)));
}

void CBlockProfilingPane::resizeEvent(QResizeEvent* pEvent) {
    QWidget::resizeEvent(pEvent);
    m_pEdit->setGeometry(rect());
}

CPatchProfilingDlg::CPatchProfilingDlg(CPatchView* pPatchView, std::string strTitle,
                                       std::string strPathName, BOOL bTabular, QWidget* pParent)
    : QDialog(pParent),
      m_pEdit(new QPlainTextEdit()),
      m_pPatchView(pPatchView),
      m_strTitle(std::move(strTitle)),
      m_strPathName(std::move(strPathName)),
      m_bTabular(bTabular) {
    setWindowTitle(QString::fromUtf8(kTitle));
    m_pEdit->setReadOnly(true);
    m_pEdit->setLineWrapMode(QPlainTextEdit::NoWrap);
    m_pEdit->setObjectName("ctl1077");
    auto* pClose = new QPushButton("&Close");
    auto* pSave = new QPushButton("&Save...");
    connect(pClose, &QPushButton::clicked, this, &QDialog::accept);
    connect(pSave, &QPushButton::clicked, this, [this] { OnSave(); });
    auto* pButtons = new QHBoxLayout();
    pButtons->addStretch();
    pButtons->addWidget(pSave);
    pButtons->addWidget(pClose);
    auto* pLayout = new QVBoxLayout(this);
    pLayout->addWidget(m_pEdit);
    pLayout->addLayout(pButtons);
    resize(560, 420);
    BuildReport();
    m_pEdit->setPlainText(QString::fromStdString(m_strReport));
    m_pEdit->moveCursor(QTextCursor::End);
    m_pEdit->ensureCursorVisible();
}

void CPatchProfilingDlg::BuildReport() {
    m_strReport.clear();
    if (m_pPatchView != nullptr && m_pPatchView->GetPatchData() != nullptr) {
        m_strReport = Report(*m_pPatchView->GetPatchData(), m_strTitle, m_strPathName, m_bTabular);
    }
}

void CPatchProfilingDlg::ShowError(const std::string& strText) {
    QMessageBox::critical(this, windowTitle(), QString::fromStdString(strText));
}

BOOL CPatchProfilingDlg::SaveReport(const std::string& strFileName) {
    // What stands at the name and is no regular file (a pipe, a device, a folder) is refused by
    // its kind: saving never waits on a pipe nobody reads.
    ztr::CSystemFile file;
    if (!file.Open(strFileName, ztr::kOpenReplace, "log file")) {
        ShowError("Error attempting to create log file " + strFileName + ".\n" + file.GetReason());
        return FALSE;
    }
    // A write the system fails only at the close (a full disk on a network file system) is a
    // failed write too.
    if (!file.Write(m_strReport.data(), m_strReport.size()) || !file.Close()) {
        ShowError("Error attempting to write to log file " + strFileName + ".\n" +
                  file.GetReason());
    }
    return TRUE;
}

BOOL CPatchProfilingDlg::AutoExport() {
    BuildReport();
    // The first dot of the file's own name: a dot in a folder name is no extension.
    const std::size_t nSlash = m_strPathName.rfind('/');
    const std::size_t nDot = m_strPathName.find('.', nSlash == std::string::npos ? 0 : nSlash + 1);
    const std::string strBase = m_strPathName.substr(0, nDot);
    for (int i = 0; i <= 99; ++i) {
        char suffix[8] = "";
        if (i > 0) {
            std::snprintf(suffix, sizeof suffix, "%02i", i);
        }
        const std::string strName = strBase + suffix + ".log";
        std::error_code error;
        if (!std::filesystem::exists(strName, error)) {
            return SaveReport(strName);
        }
    }
    return FALSE;
}

std::string CPatchProfilingDlg::ProposedFileName() const {
    const std::size_t nDot = m_strTitle.find('.');
    return (nDot == std::string::npos ? std::string() : m_strTitle.substr(0, nDot)) + ".log";
}

void CPatchProfilingDlg::OnSave() {
    QFileDialog dialog(this, QString(), QString::fromStdString(ProposedFileName()),
                       "Log Files (*.log);;All Files (*.*)");
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix("log");
    if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty()) {
        SaveReport(dialog.selectedFiles().first().toStdString());
    }
}
