#include "settings_dialog.h"

#include <QtGui/QContextMenuEvent>
#include <QtWidgets/QFileDialog>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QMenu>
#include <QtWidgets/QMessageBox>
#include <QtWidgets/QPushButton>

#include "settings_about.h"
#include "settings_icon.h"
#include "settings_transfer.h"
#include "tool_system_menu.h"

namespace ztr::settings {

namespace {

const QString kFilter = QStringLiteral("Registry Files (*.reg);;All Files (*)");
constexpr const char kAboutItem[] = "&About ZtrSMgr...";

}  // namespace

CSettingsDialog::CSettingsDialog(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("Zontara  Settings Manager"));
    setWindowIcon(SettingsManagerIcon());
    auto* layout = new QHBoxLayout(this);
    m_import = new QPushButton(QStringLiteral("Import..."), this);
    m_export = new QPushButton(QStringLiteral("Export..."), this);
    auto* close = new QPushButton(QStringLiteral("Close"), this);
    close->setDefault(true);
    layout->addWidget(m_import);
    layout->addWidget(m_export);
    layout->addWidget(close);
    connect(m_import, &QPushButton::clicked, this, [this] { OnImport(); });
    connect(m_export, &QPushButton::clicked, this, [this] { OnExport(); });
    connect(close, &QPushButton::clicked, this, &QDialog::accept);

    m_systemMenu = tools::MakeToolSystemMenu(this, "ZtrSMgr", kAboutItem,
                                             [this](int command) { OnSysCommand(command); });
}

void CSettingsDialog::OnSysCommand(int command) {
    if (tools::IsAboutCommand(command)) {
        CSettingsAboutDlg about(this);
        about.exec();
    }
}

void CSettingsDialog::contextMenuEvent(QContextMenuEvent* event) {
    m_systemMenu->exec(event->globalPos());
}

bool CSettingsDialog::WaitMainProgramClosed() {
    while (IsMainProgramRunning()) {
        if (QMessageBox::warning(this, windowTitle(), QString::fromUtf8(kProgramOpenText),
                                 QMessageBox::Retry | QMessageBox::Cancel) != QMessageBox::Retry) {
            return false;
        }
    }
    return true;
}

void CSettingsDialog::OnExport() {
    if (!WaitMainProgramClosed()) {
        return;
    }
    const QString file =
        QFileDialog::getSaveFileName(this, QString(), QStringLiteral("Settings.reg"), kFilter);
    if (file.isEmpty()) {
        return;
    }
    const CTransferResult result = ExportSettings(file.toStdString());
    if (!result.ok) {
        QMessageBox::critical(this, windowTitle(), QString::fromStdString(result.message));
    }
}

void CSettingsDialog::OnImport() {
    if (!WaitMainProgramClosed()) {
        return;
    }
    const QString file =
        QFileDialog::getOpenFileName(this, QString(), QStringLiteral("Settings.reg"), kFilter);
    if (file.isEmpty()) {
        return;
    }
    const CTransferResult result = ImportSettings(file.toStdString());
    if (!result.ok) {
        QMessageBox::critical(this, windowTitle(), QString::fromStdString(result.message));
    }
}

}  // namespace ztr::settings
