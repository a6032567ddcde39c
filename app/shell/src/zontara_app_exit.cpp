// Exit: what the run leaves behind is saved, and what start-up took is freed. A second instance
// took nothing and saves nothing.
#include <QtNetwork/QLocalServer>

#include "platform/module.h"
#include "zontara/app/editor/patch_view.h"
#include "zontara/app/shell/document_manager.h"
#include "zontara/app/shell/main_frame.h"
#include "zontara/app/shell/source_version.h"
#include "zontara/app/shell/zontara_app.h"
#include "zontara/app/shell/zontara_doc.h"
#include "zontara/core/manager.h"

ZTR_SOURCE_VERSION()

int CZontaraApp::ExitInstance() {
    if (m_bSecondInstance) {
        return m_nExitStatus;
    }
    // A program on its way out takes no more files from later instances: a later start runs on
    // its own instead of handing its file to a program that would drop it.
    delete m_pInstanceServer;
    m_pInstanceServer = nullptr;
    // Nor does it stay elected: a later start would otherwise wait for it to listen.
    m_instanceLock.Reset();
    // The documents go before the engine (their blocks belong to its catalog) and before the
    // frame (its MDI area holds their windows); a patch still locked is released on the way.
    m_pDocuments->CloseAllDocuments();
    if (m_switches.bAutoStart && m_nExitStatus == 0) {
        // The run was for its patch: it counts only when the patch locked, ran and let go, and
        // no block failed on the way. A run that a signal ended before its patch got that far
        // counts when nothing of it failed: it was asked to end.
        const bool bRan = m_bPatchLocked && m_bPatchStarted && m_bPatchReleased;
        const bool bEndedBySignal = m_bTerminationRequested && !m_bPatchFailed;
        m_nExitStatus = (bRan || bEndedBySignal) && !m_bBlockFailed ? 0 : kExitPatchFailed;
    }
    if (m_bEngineStarted) {
        m_settings.SaveAtExit(*m_pManager);
        m_pManager->Uninitialize();
        m_bEngineStarted = false;
    }
    // The message bar goes with the frame: nothing may write to it afterwards.
    m_pManager->GetMessageOutput().SetSink(nullptr);
    m_pManager->SetHost(nullptr);
    delete m_pMainFrame.data();
    m_pCloseFilter.reset();
    m_pHiddenSink.reset();
    if (!m_strProgramName.empty()) {
        CAppSettings::WriteDdeApplicationName(m_strProgramName);
    }
    if (m_hKernel != nullptr) {
        FreeLibrary(m_hKernel);
        m_hKernel = nullptr;
    }
    return m_nExitStatus;
}

CZontaraApp::~CZontaraApp() {
    if (CPatchView::GetApplicationManager() == m_pManager.get()) {
        CPatchView::SetApplicationManager(nullptr);
    }
    // The documents' windows live in the frame: the documents go first.
    m_pDocuments.reset();
    m_pManager->GetMessageOutput().SetSink(nullptr);
    m_pManager->SetHost(nullptr);
    delete m_pMainFrame.data();
    delete m_pInstanceServer;
    StopWatchingTerminationSignals();
    if (Get() == this) {
        ClearApplicationPointer();
    }
}
