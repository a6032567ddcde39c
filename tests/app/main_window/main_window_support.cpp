#include "main_window_support.h"

#include <unistd.h>

#include <QtCore/QCoreApplication>
#include <QtCore/QTimer>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QApplication>
#include <QtWidgets/QFileDialog>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMenu>
#include <QtWidgets/QMenuBar>
#include <QtWidgets/QMessageBox>
#include <QtWidgets/QToolBar>

#include "temp_folder.h"
#include "zontara/app/shell/app_settings.h"
#include "zontara/app/shell/command_ids.h"
#include "zontara/app/shell/document_manager.h"
#include "zontara/app/shell/main_frame.h"
#include "zontara/app/shell/zontara_doc.h"

namespace mwtest {

namespace {

QAction* FindIn(const QList<QAction*>& actions, UINT nCommand) {
    for (QAction* pAction : actions) {
        if (QMenu* pMenu = pAction->menu()) {
            if (QAction* pFound = FindIn(pMenu->actions(), nCommand)) {
                return pFound;
            }
        } else if (!pAction->isSeparator() && pAction->data().toUInt() == nCommand) {
            return pAction;
        }
    }
    return nullptr;
}

}  // namespace

std::string Example(const std::string& strName) {
    return std::string(ZTR_EXAMPLES_DIR) + "/" + strName;
}

void Pump() {
    for (int i = 0; i < 5; ++i) {
        QCoreApplication::processEvents();
    }
}

QAction* FindAction(CMainFrame& frame, UINT nCommand) {
    frame.UpdateCommandStates();
    if (QAction* pAction = FindIn(frame.menuBar()->actions(), nCommand)) {
        return pAction;
    }
    for (QToolBar* pToolbar : frame.findChildren<QToolBar*>()) {
        if (QAction* pAction = FindIn(pToolbar->actions(), nCommand)) {
            return pAction;
        }
    }
    return nullptr;
}

QAction* FindTrayItem(CMainFrame& frame, UINT nCommand) {
    frame.UpdateCommandStates();
    return frame.GetTrayMenu() != nullptr ? FindIn(frame.GetTrayMenu()->actions(), nCommand)
                                          : nullptr;
}

bool Trigger(CMainFrame& frame, UINT nCommand) {
    QAction* pAction = FindAction(frame, nCommand);
    if (pAction == nullptr || !pAction->isEnabled()) {
        return false;
    }
    pAction->trigger();
    return true;
}

void WhenModal(std::function<void(QWidget*)> answer) {
    auto* pTimer = new QTimer;
    pTimer->setInterval(20);
    QObject::connect(pTimer, &QTimer::timeout, [pTimer, answer] {
        QWidget* pModal = QApplication::activeModalWidget();
        if (pModal == nullptr || !pModal->isVisible()) {
            return;
        }
        pTimer->stop();
        pTimer->deleteLater();
        answer(pModal);
    });
    pTimer->start();
}

void AnswerMessageBox(int nButton, std::string* pText) {
    WhenModal([nButton, pText](QWidget* pModal) {
        auto* pBox = qobject_cast<QMessageBox*>(pModal);
        ASSERT_NE(pBox, nullptr) << pModal->metaObject()->className();
        if (pText != nullptr) {
            *pText = pBox->text().toStdString();
        }
        pBox->button(static_cast<QMessageBox::StandardButton>(nButton))->click();
    });
}

void PickFile(const std::string& strPath, std::string* pOpenedIn) {
    auto* pTimer = new QTimer;
    pTimer->setInterval(20);
    QObject::connect(pTimer, &QTimer::timeout, [pTimer, strPath, pOpenedIn] {
        auto* pDialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (pDialog == nullptr || !pDialog->isVisible()) {
            return;
        }
        if (pOpenedIn != nullptr && pOpenedIn->empty()) {
            *pOpenedIn = pDialog->directory().absolutePath().toStdString();
        }
        // Typed into the file name field, as a user types it. The dialog fills in the name it
        // proposes once its folder is read, which may come after: the name is typed again until
        // it is the one the dialog holds.
        auto* pName = pDialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        ASSERT_NE(pName, nullptr);
        pDialog->selectFile(QString::fromStdString(strPath));
        pName->setText(QString::fromStdString(strPath));
        if (pDialog->selectedFiles().value(0).toStdString() != strPath) {
            return;
        }
        pTimer->stop();
        pTimer->deleteLater();
        // Ends the dialog as its Open or Save button does once the name is checked; the checks
        // themselves (a file that must exist, one to replace) are the dialog's own business.
        static_cast<QDialog*>(pDialog)->done(QDialog::Accepted);
    });
    pTimer->start();
}

ProgramRun::ProgramRun(std::vector<std::string> args, EProfile profile)
    : m_previousFolder(std::filesystem::current_path()) {
    static int nRun = 0;
    m_folder = tempfolder::OwnTempFolder("ztr-main-window") / ("run-" + std::to_string(++nRun));
    std::filesystem::create_directories(m_folder);
    std::filesystem::current_path(m_folder);
    CAppSettings::InitProfileKey();
    if (profile == EProfile::Empty) {
        CAppSettings::ClearAllSettings();
    }
    args.insert(args.begin(), "zontara");
    m_pApp = std::make_unique<CZontaraApp>(std::move(args));
}

ProgramRun::~ProgramRun() {
    Finish();
    std::filesystem::current_path(m_previousFolder);
    std::error_code error;
    std::filesystem::remove_all(m_folder, error);
}

BOOL ProgramRun::Start() {
    m_bStarted = true;
    return m_pApp->InitApplication() && m_pApp->InitInstance();
}

int ProgramRun::Finish() {
    if (m_bFinished || !m_bStarted) {
        return m_pApp->GetExitStatus();
    }
    m_bFinished = true;
    // Deferred deletions of closed windows run before the frame goes.
    QCoreApplication::processEvents();
    return m_pApp->ExitInstance();
}

CMainFrame& ProgramRun::frame() {
    CMainFrame* pFrame = m_pApp->GetMainFrame();
    EXPECT_NE(pFrame, nullptr);
    return *pFrame;
}

CZontaraDoc* ProgramRun::ActiveDocument() {
    return m_pApp->GetDocumentManager().GetActiveDocument();
}

CZontaraDoc* OpenExampleCopy(ProgramRun& run, const std::string& strName) {
    const std::filesystem::path examples = run.folder() / "examples";
    if (!std::filesystem::exists(examples))
        std::filesystem::copy(ZTR_EXAMPLES_DIR, examples, std::filesystem::copy_options::recursive);
    if (!run.app().OpenDocumentFile((examples / strName).c_str()))
        return nullptr;
    return run.ActiveDocument();
}

}  // namespace mwtest
