#include "zontara/app/dialogs/options_sheet.h"

#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QDialogButtonBox>
#include <QtWidgets/QFileDialog>
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMessageBox>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QSpinBox>
#include <QtWidgets/QTabWidget>
#include <QtWidgets/QVBoxLayout>

#include "zontara/app/shell/source_version.h"
#include "zontara/core/datatype_type.h"
#include "zontara/sdk/gui/folder_browser.h"

ZTR_SOURCE_VERSION()

namespace {

constexpr int kGridMin = 3;
constexpr int kGridMax = 20;
constexpr int kMaxLinesMin = 10;
constexpr int kMaxLinesMax = 1000;
constexpr int kLogSizeMin = 1;
constexpr int kLogSizeMax = 5000;

QCheckBox* AddCheck(QVBoxLayout* pLayout, const char* pszText, int nId) {
    auto* pCheck = new QCheckBox(QString::fromUtf8(pszText));
    pCheck->setObjectName(QStringLiteral("ctl%1").arg(nId));
    pLayout->addWidget(pCheck);
    return pCheck;
}

QSpinBox* MakeSpin(int nMin, int nMax, int nId) {
    auto* pSpin = new QSpinBox();
    pSpin->setRange(nMin, nMax);
    pSpin->setObjectName(QStringLiteral("ctl%1").arg(nId));
    return pSpin;
}

// A path edit with its "..." button on one row.
QWidget* PathRow(QLineEdit*& pEdit, QPushButton*& pButton, int nEditId, int nButtonId) {
    auto* pRow = new QWidget();
    auto* pLayout = new QHBoxLayout(pRow);
    pLayout->setContentsMargins(0, 0, 0, 0);
    pEdit = new QLineEdit();
    pEdit->setObjectName(QStringLiteral("ctl%1").arg(nEditId));
    pButton = new QPushButton(QStringLiteral("..."));
    pButton->setObjectName(QStringLiteral("ctl%1").arg(nButtonId));
    pButton->setFixedWidth(30);
    pLayout->addWidget(pEdit);
    pLayout->addWidget(pButton);
    return pRow;
}

bool Checked(BOOL b) {
    return b != FALSE;
}

}  // namespace

COptionsSheet::COptionsSheet(CLibraryTree* pCatalog, QWidget* pParent, int nFirstPage)
    : QDialog(pParent), m_pCatalog(pCatalog), m_pTabs(new QTabWidget(this)) {
    setWindowTitle(QString::fromUtf8(kTitle));
    m_pTabs->addTab(MakeGeneralPage(), "General");
    m_pTabs->addTab(MakeEditorPage(), "Editor");
    m_pTabs->addTab(MakeMessagesPage(), "Messages");
    m_pTabs->addTab(MakeDatatypesPage(), "Datatypes");
    m_pTabs->addTab(MakeMacrosPage(), "Macros");
    m_pTabs->addTab(MakeProfilingPage(), "Profiling");
    m_pTabs->addTab(MakeAdvancedPage(), "Advanced");
    m_pTabs->setCurrentIndex(nFirstPage >= 0 && nFirstPage < PageCount ? nFirstPage : 0);
    // The Datatypes page makes its working copies when it is first shown.
    connect(m_pTabs, &QTabWidget::currentChanged, this, [this](int nIndex) {
        if (nIndex == Datatypes) {
            StartDatatypesPage();
        }
    });
    auto* pButtons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    connect(pButtons, &QDialogButtonBox::accepted, this, &COptionsSheet::accept);
    connect(pButtons, &QDialogButtonBox::rejected, this, &COptionsSheet::reject);
    auto* pLayout = new QVBoxLayout(this);
    pLayout->addWidget(m_pTabs);
    pLayout->addWidget(pButtons);
}

COptionsSheet::~COptionsSheet() = default;

QWidget* COptionsSheet::MakeGeneralPage() {
    auto* pPage = new QWidget();
    auto* pLayout = new QVBoxLayout(pPage);
    m_pReloadOpenDocs = AddCheck(pLayout, "Reload open patches at startup", 1008);
    m_pAutoSave = AddCheck(pLayout, "Automatically save a patch before locking it", 1011);
    m_pAskQuit = AddCheck(pLayout, "Confirm quitting while a patch is locked", 1012);
    m_pTrayIcon = AddCheck(pLayout, "Show Icon in System Tray", 1013);
    pLayout->addStretch();
    return pPage;
}

QWidget* COptionsSheet::MakeEditorPage() {
    auto* pPage = new QWidget();
    auto* pLayout = new QVBoxLayout(pPage);
    m_pShowHidden = AddCheck(pLayout, "Show Hidden Objects in the BlockTree", 1020);
    m_pSnap = AddCheck(pLayout, "Snap objects to grid", 1018);
    m_pShowGrid = AddCheck(pLayout, "Show grid points", 1019);
    m_pGridWidth = MakeSpin(kGridMin, kGridMax, 1009);
    m_pGridHeight = MakeSpin(kGridMin, kGridMax, 1010);
    auto* pGrid = new QWidget();
    auto* pForm = new QFormLayout(pGrid);
    pForm->addRow("Grid width", m_pGridWidth);
    pForm->addRow("Grid height", m_pGridHeight);
    pLayout->addWidget(pGrid);
    // The grid's controls stay out of the user's reach; their values pass through unchanged.
    for (QWidget* pWidget : {static_cast<QWidget*>(m_pShowGrid), pGrid}) {
        pWidget->setEnabled(false);
        pWidget->hide();
    }
    pLayout->addStretch();
    return pPage;
}

QWidget* COptionsSheet::MakeMessagesPage() {
    auto* pPage = new QWidget();
    auto* pForm = new QFormLayout(pPage);
    m_pFilter = new QComboBox();
    m_pFilter->setObjectName("ctl1006");
    m_pFilter->addItems(
        {"None", "System Messages", "Block Messages", "Warnings", "Errors", "Severe Errors (all)"});
    pForm->addRow("Filtered messages", m_pFilter);
    m_pMaxLines = MakeSpin(kMaxLinesMin, kMaxLinesMax, 1005);
    pForm->addRow("Max MsgBar buffer lines", m_pMaxLines);
    m_pLogging = new QCheckBox("Enable Message Logging");
    m_pLogging->setObjectName("ctl1081");
    pForm->addRow(m_pLogging);
    pForm->addRow("Log File", PathRow(m_pLogFile, m_pLogBrowse, 1083, 1082));
    m_pLogSize = MakeSpin(kLogSizeMin, kLogSizeMax, 1084);
    pForm->addRow("Log File Max Size (KB)", m_pLogSize);
    m_pLogTimes = new QCheckBox("Message time");
    m_pLogTimes->setObjectName("ctl1085");
    pForm->addRow(m_pLogTimes);
    connect(m_pLogging, &QCheckBox::clicked, this, [this] { UpdateEnabling(); });
    connect(m_pLogBrowse, &QPushButton::clicked, this, [this] {
        QFileDialog dialog(this, QString(), m_pLogFile->text(), "Log File (*.log)");
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setDefaultSuffix("log");
        if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty()) {
            m_pLogFile->setText(dialog.selectedFiles().first());
        }
    });
    return pPage;
}

QWidget* COptionsSheet::MakeMacrosPage() {
    auto* pPage = new QWidget();
    auto* pForm = new QFormLayout(pPage);
    pForm->addRow("Global Macro Folder", PathRow(m_pGlobalFolder, m_pGlobalBrowse, 1092, 1093));
    pForm->addRow("Personal Macro Folder", PathRow(m_pUserFolder, m_pUserBrowse, 1094, 1095));
    auto* pNote = new QLabel(QString::fromUtf8(kMacroNote));
    pNote->setWordWrap(true);
    pForm->addRow(pNote);
    for (auto [pButton, pEdit] :
         {std::pair{m_pGlobalBrowse, m_pGlobalFolder}, std::pair{m_pUserBrowse, m_pUserFolder}}) {
        QLineEdit* pTarget = pEdit;
        connect(pButton, &QPushButton::clicked, this, [this, pTarget] {
            std::string strFolder;
            const std::string strCurrent = pTarget->text().toStdString();
            if (BrowseForFolder(strFolder, "Search Folder", this, nullptr, strCurrent.c_str(),
                                false)) {
                pTarget->setText(QString::fromStdString(strFolder));
            }
        });
    }
    return pPage;
}

QWidget* COptionsSheet::MakeProfilingPage() {
    auto* pPage = new QWidget();
    auto* pLayout = new QVBoxLayout(pPage);
    m_pProfiling = AddCheck(pLayout, "Enable Performance Profiling", 1073);
    m_pAutoSummary = AddCheck(pLayout, "Automatically show summary when unlocking", 1074);
    m_pAutoLog = AddCheck(pLayout, "Automatically export log when unlocking", 1075);
    pLayout->addStretch();
    connect(m_pProfiling, &QCheckBox::clicked, this, [this] { UpdateEnabling(); });
    return pPage;
}

QWidget* COptionsSheet::MakeAdvancedPage() {
    auto* pPage = new QWidget();
    auto* pForm = new QFormLayout(pPage);
    m_pPriority = new QComboBox();
    m_pPriority->setObjectName("ctl1007");
    m_pPriority->addItems({"IDLE", "NORMAL", "HIGH", "REALTIME"});
    pForm->addRow("Process priority class", m_pPriority);
    return pPage;
}

void COptionsSheet::LoadValues() {
    const COptionsValues& v = m_values;
    m_pReloadOpenDocs->setChecked(Checked(v.bReloadOpenDocs));
    m_pAutoSave->setChecked(Checked(v.bAutoSave));
    m_pAskQuit->setChecked(Checked(v.bAskQuitIfLocked));
    m_pTrayIcon->setChecked(Checked(v.bTrayIconVisible));
    m_pShowHidden->setChecked(Checked(v.bShowHiddenTreeObjs));
    m_pSnap->setChecked(Checked(v.bSnapToGrid));
    m_pShowGrid->setChecked(Checked(v.bShowGrid));
    m_pGridWidth->setValue(v.nGridWidth);
    m_pGridHeight->setValue(v.nGridHeight);
    m_pFilter->setCurrentIndex(v.nFilterIndex >= 0 && v.nFilterIndex <= 5 ? v.nFilterIndex : 0);
    m_pMaxLines->setValue(v.nMaxLines);
    m_pLogging->setChecked(Checked(v.bEnableLogging));
    m_pLogFile->setText(QString::fromStdString(v.strLogFile));
    m_pLogSize->setValue(v.nMaxLogFileSize);
    m_pLogTimes->setChecked(Checked(v.bLogTimes));
    m_pGlobalFolder->setText(QString::fromStdString(v.strGlobalMacroFolder));
    m_pUserFolder->setText(QString::fromStdString(v.strUserMacroFolder));
    m_pProfiling->setChecked(Checked(v.bEnableProfiling));
    m_pAutoSummary->setChecked(Checked(v.bAutoProfilingSummary));
    m_pAutoLog->setChecked(Checked(v.bAutoProfilingLog));
    m_pPriority->setCurrentIndex(v.nPriorityClass >= 0 && v.nPriorityClass <= 3 ? v.nPriorityClass
                                                                                : 1);
    UpdateEnabling();
    if (m_pTabs->currentIndex() == Datatypes) {
        StartDatatypesPage();
    }
}

void COptionsSheet::UpdateEnabling() {
    const bool bLogging = m_pLogging->isChecked();
    for (QWidget* pWidget :
         {static_cast<QWidget*>(m_pLogFile), static_cast<QWidget*>(m_pLogBrowse),
          static_cast<QWidget*>(m_pLogSize), static_cast<QWidget*>(m_pLogTimes)}) {
        pWidget->setEnabled(bLogging);
    }
    m_pGlobalFolder->setEnabled(m_values.bCanWriteMachineKey);
    m_pGlobalBrowse->setEnabled(m_values.bCanWriteMachineKey);
    m_pProfiling->setEnabled(m_values.bProfilingAvailable);
    m_pAutoSummary->setEnabled(m_pProfiling->isChecked());
    m_pAutoLog->setEnabled(m_pProfiling->isChecked());
    m_pPriority->setEnabled(m_values.bPriorityClassSettable);
}

std::string COptionsSheet::RangeMessage(int nMin, int nMax) {
    return "Please enter an integer between " + std::to_string(nMin) + " and " +
           std::to_string(nMax) + ".";
}

void COptionsSheet::ShowRangeError(const std::string& strText) {
    QMessageBox::warning(this, windowTitle(), QString::fromStdString(strText));
}

bool COptionsSheet::TakeNumber(QSpinBox* pSpin, int nMin, int nMax, int nPage, int& nValue) {
    // The text as typed: a spin box keeps an out-of-range entry until it loses the focus.
    bool bNumber = false;
    const int n = pSpin->cleanText().trimmed().toInt(&bNumber);
    if (!bNumber || n < nMin || n > nMax) {
        m_pTabs->setCurrentIndex(nPage);
        ShowRangeError(RangeMessage(nMin, nMax));
        pSpin->setFocus();
        pSpin->selectAll();
        return false;
    }
    nValue = n;
    return true;
}

void COptionsSheet::accept() {
    COptionsValues v = m_values;
    if (!TakeNumber(m_pGridWidth, kGridMin, kGridMax, Editor, v.nGridWidth) ||
        !TakeNumber(m_pGridHeight, kGridMin, kGridMax, Editor, v.nGridHeight) ||
        !TakeNumber(m_pMaxLines, kMaxLinesMin, kMaxLinesMax, Messages, v.nMaxLines) ||
        !TakeNumber(m_pLogSize, kLogSizeMin, kLogSizeMax, Messages, v.nMaxLogFileSize)) {
        return;
    }
    v.bReloadOpenDocs = m_pReloadOpenDocs->isChecked();
    v.bAutoSave = m_pAutoSave->isChecked();
    v.bAskQuitIfLocked = m_pAskQuit->isChecked();
    v.bTrayIconVisible = m_pTrayIcon->isChecked();
    v.bShowHiddenTreeObjs = m_pShowHidden->isChecked();
    v.bSnapToGrid = m_pSnap->isChecked();
    v.bShowGrid = m_pShowGrid->isChecked();
    v.nFilterIndex = m_pFilter->currentIndex();
    v.bEnableLogging = m_pLogging->isChecked();
    v.strLogFile = m_pLogFile->text().toStdString();
    v.bLogTimes = m_pLogTimes->isChecked();
    v.strGlobalMacroFolder = m_pGlobalFolder->text().toStdString();
    v.strUserMacroFolder = m_pUserFolder->text().toStdString();
    v.bEnableProfiling = m_pProfiling->isChecked();
    v.bAutoProfilingSummary = m_pAutoSummary->isChecked();
    v.bAutoProfilingLog = m_pAutoLog->isChecked();
    v.nPriorityClass = m_pPriority->currentIndex();
    m_values = v;
    CommitDatatypes();
    m_nActivePage = m_pTabs->currentIndex();
    m_work.clear();
    QDialog::accept();
}

void COptionsSheet::reject() {
    m_nActivePage = m_pTabs->currentIndex();
    m_work.clear();
    QDialog::reject();
}
