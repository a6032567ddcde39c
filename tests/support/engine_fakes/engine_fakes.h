// Fakes of the interfaces through which the engine reaches the application: the message sink (the
// message bar), the manager's host (the main program's side of a block's requests) and the
// editor's patch and block views. They keep what they receive; the records that blocks reach from
// their scheduler threads are guarded.
#pragma once

#include <atomic>
#include <mutex>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/types.h"
#include "zontara/core/editor_link.h"
#include "zontara/core/manager_host.h"
#include "zontara/core/message_sink.h"

namespace enginefakes {

// The message bar: the tagged lines in the order written, the selected cookies and the flashes.
class MessageLog : public IMessageSink {
public:
    // completeLines: a write whose last line has no line feed gets one, so that the log reads as
    // whole lines whatever the writer sent.
    explicit MessageLog(bool completeLines = false) : m_completeLines(completeLines) {}

    void WriteLines(std::string_view lines) override;
    void SelectBlock(DWORD_PTR dwCookie) override;
    void Flash() override;

    std::string Text() const;
    // The text so far, leaving the log empty.
    std::string Take();
    std::vector<DWORD_PTR> Selections() const;
    int Flashes() const;
    void Clear();

private:
    const bool m_completeLines;
    mutable std::mutex m_mutex;
    std::string m_text;
    std::vector<DWORD_PTR> m_selections;
    int m_flashes = 0;
};

// The main program's side of the block requests, in the order they came: "StopPatch",
// "ToggleLock", "SetQuitRequest(<flags>)"; a stop or lock request for another patch than
// expectedPatch (when set) is noted "(another patch)". The counters and the last flags can be read
// on any thread.
class RecordingHost : public IManagerHost {
public:
    HWND GetMainWindow() const override { return mainWindow; }
    void StopPatch(CEnginePatchView* pPatchView) override;
    void ToggleLock(CEnginePatchView* pPatchView) override;
    void SetQuitRequest(DWORD dwFlags) override;
    std::vector<std::string> Requests() const;

    HWND mainWindow = nullptr;
    CEnginePatchView* expectedPatch = nullptr;

    std::atomic<bool> quitRequested{false};
    std::atomic<DWORD> quitFlags{0};
    std::atomic<int> toggles{0};
    std::atomic<int> stops{0};
    std::atomic<CEnginePatchView*> toggledView{nullptr};

private:
    void Record(CEnginePatchView* pPatchView, std::string request);

    mutable std::mutex m_mutex;
    std::vector<std::string> m_requests;
};

// The editor's view of a patch, with nothing of a document: its model, window and lock state are
// what the test sets.
class PatchView : public CEnginePatchView {
public:
    PatchView() = default;
    explicit PatchView(HWND viewWindow, BOOL bLocked = FALSE)
        : window(viewWindow), locked(bLocked) {}

    CPatchData* GetPatchData() const override { return patchData; }
    HWND GetViewWindow() const override { return window; }
    BOOL IsLocked() const override { return locked; }
    void ClearSelection() override {}
    void Select(CEngineBlockView*, BOOL, BOOL) override {}
    void EnsureVisible() override {}
    void UpdateRunStates() override {}
    void FireUnlockCommands() override {}

    CPatchData* patchData = nullptr;
    HWND window = nullptr;
    BOOL locked = FALSE;
};

// The editor's view of one block: it keeps the instance the block type gives it, answers with the
// patch view, dialog and name the test gives it, counts invalidations and records the icon and
// export changes the engine asks for ("SetIcon(2)", "OnExportChanged(0)").
class BlockView : public CEngineBlockView {
public:
    explicit BlockView(CEnginePatchView* patchView = nullptr,
                       CEngineBlockDialog* blockDialog = nullptr, std::string viewName = "view")
        : patch(patchView), dialog(blockDialog), name(std::move(viewName)) {}

    CEnginePatchView* GetPatchView() const override { return patch; }
    CBlockInstance* GetBlockInstance() const override { return instance; }
    void SetBlockInstance(CBlockInstance* pInstance) override { instance = pInstance; }
    CEngineBlockDialog* GetBlockDialog() const override { return dialog; }
    std::string GetName() const override { return name; }
    HICON GetIcon() const override { return nullptr; }
    void Invalidate() override { ++invalidates; }
    void InvalidateIcon() override {}
    void SetIcon(int nIconIndex) override;
    void OnParamChanged(int) override {}
    void TakeParamBounds(int) override {}
    void OnExportChanged(BOOL bRebuildDialog) override;
    void RefreshParamLayout(int) override {}
    std::string GetComment() const override { return {}; }
    void ShowParamsDialog() override {}

    std::vector<std::string> Calls() const;
    void ClearCalls();

    CEnginePatchView* patch;
    CEngineBlockDialog* dialog;
    std::string name;
    CBlockInstance* instance = nullptr;
    int invalidates = 0;

protected:
    // Keeps a call; a test may derive to mark it (with the thread it came on, say).
    virtual void Record(std::string call);

private:
    mutable std::mutex m_mutex;
    std::vector<std::string> m_calls;
};

}  // namespace enginefakes
