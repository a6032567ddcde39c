#include "engine_fakes.h"

namespace enginefakes {

void MessageLog::WriteLines(std::string_view lines) {
    std::lock_guard lock(m_mutex);
    m_text += lines;
    if (m_completeLines && !m_text.empty() && m_text.back() != '\n')
        m_text.push_back('\n');
}

void MessageLog::SelectBlock(DWORD_PTR dwCookie) {
    std::lock_guard lock(m_mutex);
    m_selections.push_back(dwCookie);
}

void MessageLog::Flash() {
    std::lock_guard lock(m_mutex);
    ++m_flashes;
}

std::string MessageLog::Text() const {
    std::lock_guard lock(m_mutex);
    return m_text;
}

std::string MessageLog::Take() {
    std::lock_guard lock(m_mutex);
    std::string text;
    text.swap(m_text);
    return text;
}

std::vector<DWORD_PTR> MessageLog::Selections() const {
    std::lock_guard lock(m_mutex);
    return m_selections;
}

int MessageLog::Flashes() const {
    std::lock_guard lock(m_mutex);
    return m_flashes;
}

void MessageLog::Clear() {
    std::lock_guard lock(m_mutex);
    m_text.clear();
    m_selections.clear();
    m_flashes = 0;
}

void RecordingHost::Record(CEnginePatchView* pPatchView, std::string request) {
    if (expectedPatch != nullptr && pPatchView != nullptr && pPatchView != expectedPatch)
        request += "(another patch)";
    std::lock_guard lock(m_mutex);
    m_requests.push_back(std::move(request));
}

void RecordingHost::StopPatch(CEnginePatchView* pPatchView) {
    ++stops;
    Record(pPatchView, "StopPatch");
}

void RecordingHost::ToggleLock(CEnginePatchView* pPatchView) {
    toggledView = pPatchView;
    ++toggles;
    Record(pPatchView, "ToggleLock");
}

void RecordingHost::SetQuitRequest(DWORD dwFlags) {
    quitFlags = dwFlags;
    quitRequested = true;
    Record(nullptr, "SetQuitRequest(" + std::to_string(dwFlags) + ")");
}

std::vector<std::string> RecordingHost::Requests() const {
    std::lock_guard lock(m_mutex);
    return m_requests;
}

void BlockView::SetIcon(int nIconIndex) {
    Record("SetIcon(" + std::to_string(nIconIndex) + ")");
}

void BlockView::OnExportChanged(BOOL bRebuildDialog) {
    Record("OnExportChanged(" + std::to_string(bRebuildDialog) + ")");
}

void BlockView::Record(std::string call) {
    std::lock_guard lock(m_mutex);
    m_calls.push_back(std::move(call));
}

std::vector<std::string> BlockView::Calls() const {
    std::lock_guard lock(m_mutex);
    return m_calls;
}

void BlockView::ClearCalls() {
    std::lock_guard lock(m_mutex);
    m_calls.clear();
}

}  // namespace enginefakes
