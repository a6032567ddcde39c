#include "zontara/app/shell/recent_file_list.h"

#include <QtGui/QAction>

#include <algorithm>

#include "platform/profile.h"
#include "zontara/app/shell/command_ids.h"
#include "zontara/app/shell/main_frame.h"
#include "zontara/app/shell/main_frame_host.h"
#include "zontara/app/shell/source_version.h"

ZTR_SOURCE_VERSION()

namespace {

std::string Entry(std::size_t nIndex) {
    return "File" + std::to_string(nIndex + 1);
}

// The entry of the command, or -1 for another command.
int EntryOf(UINT nCommand) {
    return nCommand >= kCmdFileMru1 && nCommand < kCmdFileMru1 + CRecentFileList::kSize
               ? static_cast<int>(nCommand - kCmdFileMru1)
               : -1;
}

}  // namespace

void CRecentFileList::Read() {
    m_paths.clear();
    // A path after an empty entry moves up when the list is next written.
    bool bGap = false;
    m_bStored = true;
    for (std::size_t i = 0; i < kSize; ++i) {
        std::string strPath = ztr::GetProfileString(kSection, Entry(i).c_str(), "");
        if (strPath.empty()) {
            bGap = true;
        } else {
            m_bStored = m_bStored && !bGap;
            m_paths.push_back(std::move(strPath));
        }
    }
}

void CRecentFileList::Add(const std::string& strPath) {
    if (strPath.empty())
        return;
    // Every start that opens the last file again would rewrite the same entries: each write is a
    // registry transaction, and their log's growth brings a checkpoint of tens of milliseconds.
    if (m_bStored && !m_paths.empty() && m_paths.front() == strPath)
        return;
    std::erase(m_paths, strPath);
    m_paths.insert(m_paths.begin(), strPath);
    if (m_paths.size() > kSize)
        m_paths.resize(kSize);
    Write();
}

void CRecentFileList::Remove(std::size_t nIndex) {
    if (nIndex >= m_paths.size())
        return;
    m_paths.erase(m_paths.begin() + static_cast<std::ptrdiff_t>(nIndex));
    Write();
}

void CRecentFileList::Write() {
    // An entry that could not be written or cleared (one already missing included) leaves the
    // profile unknown: the next change writes it all again.
    m_bStored = true;
    for (std::size_t i = 0; i < kSize; ++i) {
        const char* pszPath = i < m_paths.size() ? m_paths[i].c_str() : nullptr;
        m_bStored = ztr::WriteProfileString(kSection, Entry(i).c_str(), pszPath) && m_bStored;
    }
}

std::string CRecentFileList::MenuText(std::size_t nIndex, const std::string& strPath) {
    // A '&' of the path is shown as itself, not as a mnemonic.
    // Appended to, not put after a literal: GCC 12 at -O3 takes a literal put before a temporary
    // string for an overlapping copy (a false -Wrestrict).
    std::string strText(1, '&');
    strText += std::to_string(nIndex + 1);
    strText += ' ';
    for (char c : strPath) {
        strText += c;
        if (c == '&')
            strText += '&';
    }
    return strText;
}

bool CRecentFileCommands::OnCommand(UINT nCommand) {
    const int nEntry = EntryOf(nCommand);
    if (nEntry < 0)
        return false;
    const auto nIndex = static_cast<std::size_t>(nEntry);
    if (nIndex >= m_list.GetPaths().size())
        return true;
    // The path is copied: opening the file puts it at the top of the list.
    const std::string strPath = m_list.GetPaths()[nIndex];
    if (!m_host.OpenDocumentFile(strPath.c_str()))
        m_list.Remove(nIndex);
    return true;
}

bool CRecentFileCommands::GetCommandState(UINT nCommand, CCommandState& state) const {
    const int nEntry = EntryOf(nCommand);
    if (nEntry < 0)
        return false;
    const auto nIndex = static_cast<std::size_t>(nEntry);
    const std::vector<std::string>& paths = m_list.GetPaths();
    state.bEnabled = nIndex < paths.size();
    state.strText = state.bEnabled ? CRecentFileList::MenuText(nIndex, paths[nIndex])
                                   : std::string("Recent File");
    if (QAction* pAction = m_frame.FindCommand(nCommand))
        pAction->setVisible(state.bEnabled || nIndex == 0);
    return true;
}
