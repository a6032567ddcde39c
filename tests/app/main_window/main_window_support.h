// What the main-window tests share: the program started on the command line a test gives, the
// actions found where a user finds them, dialogs answered as a user answers them, and a folder of
// the test's own.
#pragma once

#include <gtest/gtest.h>

#include <QtWidgets/QWidget>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "event_pump.h"
#include "platform/types.h"
#include "zontara/app/shell/zontara_app.h"

class CMainFrame;
class CZontaraDoc;
class QAction;

namespace mwtest {

// An example patch of the sources.
std::string Example(const std::string& strName);

using apptest::PumpFor;
using apptest::PumpUntil;
// Processes the events that are waiting now (and a few turns more).
void Pump();

// The action of the command as a user reaches it: in the menu bar's menus or on a tool bar
// (NULL when neither shows it). The frame's idle update has brought its state up to date.
QAction* FindAction(CMainFrame& frame, UINT nCommand);
// The item of the tray menu that carries the command.
QAction* FindTrayItem(CMainFrame& frame, UINT nCommand);
// The action of the command, enabled now, triggered; false when it is not offered.
bool Trigger(CMainFrame& frame, UINT nCommand);

// The next modal dialog (a message box, the file dialog) is handed to answer once it shows; the
// texts of the message boxes answered are kept in *pTexts when given.
void WhenModal(std::function<void(QWidget*)> answer);
// Answers the next message box with the button (QMessageBox::StandardButton) and keeps its text.
void AnswerMessageBox(int nButton, std::string* pText = nullptr);
// Picks the file in the next file dialog; also keeps the folder the dialog opened in.
void PickFile(const std::string& strPath, std::string* pOpenedIn = nullptr);

// The program run in this process, started as `zontara <args>` (not hidden: the offscreen
// platform shows its windows to nobody, and the test answers its dialogs). Each run starts from
// an empty profile, or from the one the last run left when asked, and in a folder of its own, the
// current folder while it runs.
class ProgramRun {
public:
    enum class EProfile { Empty, LeftByLastRun };
    explicit ProgramRun(std::vector<std::string> args = {}, EProfile profile = EProfile::Empty);
    ~ProgramRun();
    ProgramRun(const ProgramRun&) = delete;
    ProgramRun& operator=(const ProgramRun&) = delete;

    BOOL Start();
    int Finish();
    CZontaraApp& app() { return *m_pApp; }
    CMainFrame& frame();
    // The document of the active patch window, NULL when none.
    CZontaraDoc* ActiveDocument();
    const std::filesystem::path& folder() const { return m_folder; }

private:
    std::filesystem::path m_previousFolder;
    std::filesystem::path m_folder;
    std::unique_ptr<CZontaraApp> m_pApp;
    bool m_bStarted = false;
    bool m_bFinished = false;
};

// The example opened from a copy of the examples folder in the run's folder, as the patches write
// beside themselves: its document, NULL when it did not open.
CZontaraDoc* OpenExampleCopy(ProgramRun& run, const std::string& strName);

}  // namespace mwtest
