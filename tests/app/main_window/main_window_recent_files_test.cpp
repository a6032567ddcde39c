// The File menu's recent files: the last four patches opened or saved, the latest first, kept in
// the settings; picking one opens it again, and one that no longer opens leaves the list.
#include <QtCore/QCoreApplication>
#include <QtGui/QAction>

#include <filesystem>
#include <string>
#include <vector>

#include "main_window_support.h"
#include "platform/profile.h"
#include "zontara/app/shell/command_ids.h"
#include "zontara/app/shell/main_frame.h"
#include "zontara/app/shell/recent_file_list.h"
#include "zontara/app/shell/zontara_doc.h"

namespace {

namespace fs = std::filesystem;
using mwtest::FindAction;
using mwtest::PickFile;
using mwtest::ProgramRun;
using mwtest::Trigger;

// The recent-file items the File menu shows now, as "text" (enabled) or "(text)" (disabled).
std::vector<std::string> RecentItems(CMainFrame& frame) {
    std::vector<std::string> items;
    for (UINT n = 0; n < CRecentFileList::kSize; ++n) {
        QAction* pAction = FindAction(frame, kCmdFileMru1 + n);
        if (pAction == nullptr || !pAction->isVisible())
            continue;
        const std::string strText = pAction->text().toStdString();
        items.push_back(pAction->isEnabled() ? strText : "(" + strText + ")");
    }
    return items;
}

std::vector<std::string> Kept() {
    std::vector<std::string> paths;
    for (int i = 1; i <= CRecentFileList::kSize; ++i) {
        const std::string strEntry = "File" + std::to_string(i);
        paths.push_back(ztr::GetProfileString(CRecentFileList::kSection, strEntry.c_str(), ""));
    }
    return paths;
}

TEST(MainWindowRecentFiles, TheLastFourFilesOpenedOrSavedAreListedKeptAndOpenAgain) {
    ProgramRun run;
    ASSERT_TRUE(run.Start());
    CMainFrame& frame = run.frame();
    EXPECT_EQ(RecentItems(frame), std::vector<std::string>{"(Recent File)"});

    std::vector<std::string> paths;
    for (const char* pszName : {"a.ztr", "b.ztr", "c.ztr", "d.ztr"}) {
        const fs::path path = run.folder() / pszName;
        fs::copy_file(mwtest::Example("hello.ztr"), path);
        paths.push_back(path.string());
        PickFile(path.string());
        ASSERT_TRUE(Trigger(frame, kCmdFileOpen));
        ASSERT_EQ(run.ActiveDocument()->GetPathName(), path.string());
    }
    // Saved under a new name, the document's new file comes first; a.ztr drops off.
    const std::string strSaved = (run.folder() / "e.ztr").string();
    PickFile(strSaved);
    ASSERT_TRUE(Trigger(frame, kCmdFileSaveAs));
    EXPECT_EQ(RecentItems(frame), (std::vector<std::string>{"&1 " + strSaved, "&2 " + paths[3],
                                                            "&3 " + paths[2], "&4 " + paths[1]}));
    EXPECT_EQ(Kept(), (std::vector<std::string>{strSaved, paths[3], paths[2], paths[1]}));

    // Picking one opens it and puts it first.
    while (run.ActiveDocument() != nullptr)
        ASSERT_TRUE(Trigger(frame, kCmdFileClose));
    ASSERT_TRUE(Trigger(frame, kCmdFileMru1 + 3));
    ASSERT_NE(run.ActiveDocument(), nullptr);
    EXPECT_EQ(run.ActiveDocument()->GetPathName(), paths[1]);
    EXPECT_EQ(Kept(), (std::vector<std::string>{paths[1], strSaved, paths[3], paths[2]}));

    // A file that is gone leaves the list when picked.
    fs::remove(paths[3]);
    ASSERT_TRUE(Trigger(frame, kCmdFileMru1 + 2));
    EXPECT_EQ(Kept(), (std::vector<std::string>{paths[1], strSaved, paths[2], ""}));
    EXPECT_EQ(RecentItems(frame),
              (std::vector<std::string>{"&1 " + paths[1], "&2 " + strSaved, "&3 " + paths[2]}));
}

TEST(MainWindowRecentFiles, TheListTheLastRunLeftIsReadBackAtStart) {
    // The files outlive both runs' own folders.
    const fs::path files = fs::path(::testing::TempDir()) /
                           ("ztr-recent-" + std::to_string(QCoreApplication::applicationPid()));
    fs::create_directories(files);
    std::vector<std::string> paths;
    {
        ProgramRun last;
        ASSERT_TRUE(last.Start());
        for (const char* pszName : {"first.ztr", "second.ztr"}) {
            const fs::path path = files / pszName;
            fs::copy_file(mwtest::Example("hello.ztr"), path, fs::copy_options::overwrite_existing);
            paths.push_back(path.string());
            PickFile(path.string());
            ASSERT_TRUE(Trigger(last.frame(), kCmdFileOpen));
        }
        // Closed, so that the next start reopens nothing and the list alone brings them back.
        while (last.ActiveDocument() != nullptr)
            ASSERT_TRUE(Trigger(last.frame(), kCmdFileClose));
    }

    ProgramRun next({}, ProgramRun::EProfile::LeftByLastRun);
    ASSERT_TRUE(next.Start());
    EXPECT_EQ(RecentItems(next.frame()),
              (std::vector<std::string>{"&1 " + paths[1], "&2 " + paths[0]}));
    ASSERT_TRUE(Trigger(next.frame(), kCmdFileMru1 + 1));
    ASSERT_NE(next.ActiveDocument(), nullptr);
    EXPECT_EQ(next.ActiveDocument()->GetPathName(), paths[0]);
    next.Finish();
    fs::remove_all(files);
}

TEST(MainWindowRecentFiles, AddingAPathLeavesTheProfileHoldingTheListInOrder) {
    ProgramRun run;
    ASSERT_TRUE(run.Start());
    struct Case {
        std::vector<std::string> stored;
        std::string added;
        std::vector<std::string> kept;
    };
    const Case cases[] = {
        // The top file again: the list and its entries stay as they are.
        {{"/p/x.ztr", "/p/y.ztr", "", ""}, "/p/x.ztr", {"/p/x.ztr", "/p/y.ztr", "", ""}},
        // The top file again over an empty first entry: the entries close up.
        {{"", "/p/x.ztr", "/p/y.ztr", ""}, "/p/x.ztr", {"/p/x.ztr", "/p/y.ztr", "", ""}},
        {{"/p/x.ztr", "", "/p/y.ztr", ""}, "/p/x.ztr", {"/p/x.ztr", "/p/y.ztr", "", ""}},
        // Another file goes first and the rest move down.
        {{"/p/x.ztr", "/p/y.ztr", "", ""}, "/p/y.ztr", {"/p/y.ztr", "/p/x.ztr", "", ""}},
        {{"/p/a", "/p/b", "/p/c", "/p/d"}, "/p/e", {"/p/e", "/p/a", "/p/b", "/p/c"}},
    };
    for (const Case& c : cases) {
        for (int i = 0; i < CRecentFileList::kSize; ++i) {
            const std::string strEntry = "File" + std::to_string(i + 1);
            const std::string& strStored = c.stored[static_cast<std::size_t>(i)];
            ztr::WriteProfileString(CRecentFileList::kSection, strEntry.c_str(),
                                    strStored.empty() ? nullptr : strStored.c_str());
        }
        CRecentFileList list;
        list.Read();
        list.Add(c.added);
        EXPECT_EQ(Kept(), c.kept) << "adding " << c.added << " to " << c.stored[0] << ", "
                                  << c.stored[1] << ", " << c.stored[2] << ", " << c.stored[3];
        EXPECT_EQ(list.GetPaths().front(), c.added);
    }
}

}  // namespace
