// The patch documents under test live in a fake application: it keeps the application-wide
// document state, answers the documents' questions from a script and records what they ask of
// the program (closing the main frame, leaving the session, the outcomes for a remote client).
// Without a main frame each patch window is a hidden top-level frame, as in a hidden run.
#pragma once

#include <deque>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "patch_view_fixture.h"
#include "platform/types.h"
#include "zontara/app/shell/app_settings.h"
#include "zontara/app/shell/child_frame.h"
#include "zontara/app/shell/document_host.h"
#include "zontara/app/shell/document_manager.h"

class CZontaraDoc;

namespace doctest {

class FakeHost : public IDocumentHost {
public:
    explicit FakeHost(CManager& manager);
    ~FakeHost();

    CManager* GetManager() override { return &m_manager; }
    CAppSettings& GetSettings() override { return settings; }
    CDocumentManager& GetDocumentManager() override { return documents; }
    CMainFrame* GetMainFrame() override { return mainFrame; }
    CChildFrameShared& GetChildFrameShared() override { return shared; }

    bool IsAutoQuit() const override { return autoQuit; }
    bool IsHidden() const override { return hidden; }
    bool IsEmbedding() const override { return false; }

    CZontaraDoc* GetLockedDocument() const override { return lockedDocument; }
    void SetLockedDocument(CZontaraDoc* pDocument) override { lockedDocument = pDocument; }
    bool IsCloseAfterUnlock() const override { return closeAfterUnlock; }
    void SetCloseAfterUnlock(bool bClose) override { closeAfterUnlock = bClose; }
    CZontaraView* GetActiveView() const override { return activeView; }
    void SetActiveView(CZontaraView* pView) override { activeView = pView; }
    void SetActiveDocumentPath(const std::string& strPath) override { activePath = strPath; }
    CZontaraView* GetLastDeactivatedView() const override { return lastDeactivated; }
    void SetLastDeactivatedView(CZontaraView* pView) override { lastDeactivated = pView; }
    bool IsClosing() const override { return false; }
    void OnViewActivated(CZontaraView&) override { ++activations; }

    bool IsQuitRequested() const override { return quitRequested; }
    DWORD GetQuitFlags() const override { return quitFlags; }
    void ClearQuitRequest() override { quitRequested = false; }
    void QuitWindows(UINT nFlags) override { quitWindows.push_back(nFlags); }
    void ClearAllModifiedFlags() override;
    void CloseMainFrame() override { ++mainFrameCloses; }

    void OnPatchOutcome(CZontaraDoc& document, UINT nNotice, HRESULT hr) override;

    EDocumentAnswer Ask(const std::string& strText, bool bCancel, bool bDefaultNo) override;
    void ShowError(const std::string& strText) override { errors.push_back(strText); }
    bool PromptSavePath(std::string& strPath, bool bReplace) override;
    bool AskPassword(bool bNew, std::string& strPassword) override;
    bool HasProfilingReport() const override { return hasProfilingReport; }
    bool ExportProfilingLog(CZontaraDoc&) override {
        ++profilingExports;
        return exportSucceeds;
    }
    void ShowProfilingSummary(CZontaraDoc&) override { ++profilingSummaries; }

    bool hasProfilingReport = true;
    CAppSettings settings{"/tmp/"};
    // NULL: no main frame, each patch window a hidden frame of its own.
    CMainFrame* mainFrame = nullptr;
    CChildFrameShared shared;
    bool autoQuit = false;
    bool hidden = false;
    CZontaraDoc* lockedDocument = nullptr;
    bool closeAfterUnlock = false;
    CZontaraView* activeView = nullptr;
    CZontaraView* lastDeactivated = nullptr;
    std::string activePath;
    int activations = 0;
    bool quitRequested = false;
    DWORD quitFlags = 0;
    std::vector<UINT> quitWindows;
    int clearAllModified = 0;
    int mainFrameCloses = 0;

    // Every outcome in arrival order, with its remote result.
    std::vector<std::pair<UINT, HRESULT>> outcomes;
    // Called after an outcome was recorded.
    std::function<void(CZontaraDoc&, UINT)> onOutcome;

    // The questions asked, and the answers given in order (No when the script is used up).
    std::vector<std::string> questions;
    std::deque<EDocumentAnswer> answers;
    std::vector<std::string> errors;
    // The file name given to a save prompt; "" cancels it.
    std::string savePath;
    int savePrompts = 0;
    // The password typed into the password prompt; nullopt-like empty with passwordCancel.
    std::string password;
    bool passwordCancel = false;
    int profilingExports = 0;
    int profilingSummaries = 0;
    bool exportSucceeds = true;

    // Declared last: the documents go before the state they use.
    CDocumentManager documents{*this};

private:
    CManager& m_manager;
};

class DocumentTest : public apptest::PatchViewTest {
protected:
    DocumentTest();
    ~DocumentTest() override;

    // Pumps the GUI thread's events until the condition holds; fails the test after a long
    // guard so that a lost notice shows as a failure rather than a hang.
    bool PumpUntil(const std::function<bool()>& condition);
    // Pumps until the outcome has arrived (counting from the given number of outcomes).
    bool PumpUntilOutcome(UINT nNotice, size_t nFrom = 0);
    // The notices among the outcomes.
    std::vector<UINT> Notices() const;

    // A file in the test's temporary folder.
    std::string TempPath(const std::string& strName) const;
    // Saves a patch of the given sample blocks, each below the previous one.
    std::string SavePatch(const std::string& strName, const std::vector<CLSID>& blocks);
    // Unlocks the document when a test left it locked, and waits for the release.
    void Unlock(CZontaraDoc& document);

    FakeHost host{manager};
    std::string m_strFolder;
};

}  // namespace doctest
