// The recent-file list: the last four patch files opened or saved, the latest first, kept in the
// profile's "Recent File List" section as "File1" ... "File4" and shown at the foot of the File
// menu, where picking one opens it again.
#pragma once

#include <string>
#include <vector>

#include "zontara/app/shell/command_route.h"

class CMainFrame;
class IMainFrameHost;

class CRecentFileList {
public:
    static constexpr int kSize = 4;
    static constexpr const char* kSection = "Recent File List";

    // Reads the list from the profile.
    void Read();
    // The file goes to the top (out of the place it had); the oldest beyond four drops off. The
    // profile follows at once, unless it holds that list already.
    void Add(const std::string& strPath);
    // The entry leaves the list (a file that no longer opens).
    void Remove(std::size_t nIndex);
    const std::vector<std::string>& GetPaths() const { return m_paths; }
    // The menu item of entry nIndex: "&1 <path>".
    static std::string MenuText(std::size_t nIndex, const std::string& strPath);

private:
    void Write();

    std::vector<std::string> m_paths;
    // Whether the profile's entries are the list as it is, one path an entry from the first.
    bool m_bStored = false;
};

// The frame's link of the command chain for the File menu's recent-file items: entry n is the
// command kCmdFileMru1 + n; an item without an entry is hidden, except the first, which reads
// "Recent File", disabled, while the list is empty.
class CRecentFileCommands final : public ICommandHandler {
public:
    CRecentFileCommands(CMainFrame& frame, IMainFrameHost& host, CRecentFileList& list)
        : m_frame(frame), m_host(host), m_list(list) {}

    bool OnCommand(UINT nCommand) override;
    bool GetCommandState(UINT nCommand, CCommandState& state) const override;

private:
    CMainFrame& m_frame;
    IMainFrameHost& m_host;
    CRecentFileList& m_list;
};
