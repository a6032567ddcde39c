// Fakes of the interfaces through which the engine reaches the application: the message sink (the
// message bar) and the manager's host (the main program's side of a block's requests). Both keep
// what they receive, guarded, since blocks call from their scheduler threads.
#pragma once

#include <atomic>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "platform/types.h"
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

}  // namespace enginefakes
