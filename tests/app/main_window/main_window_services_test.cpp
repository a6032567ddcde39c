// The application's services as a user reaches them: the status bar's panes, About with its build
// information, Help, Save All, Reload Libraries, printing, and a warning that names a block.
#include <QtCore/QDir>
#include <QtCore/QProcess>
#include <QtCore/QUrl>
#include <QtGui/QAction>
#include <QtGui/QDesktopServices>
#include <QtPrintSupport/QPrinterInfo>
#include <QtWidgets/QMessageBox>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTextBrowser>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "main_window_support.h"
#include "zontara/app/dialogs/about_box.h"
#include "zontara/app/editor/block_view.h"
#include "zontara/app/editor/patch_view.h"
#include "zontara/app/shell/command_ids.h"
#include "zontara/app/shell/document_manager.h"
#include "zontara/app/shell/main_frame.h"
#include "zontara/app/shell/manual_pages.h"
#include "zontara/app/shell/message_bar.h"
#include "zontara/app/shell/status_bar.h"
#include "zontara/app/shell/zontara_doc.h"
#include "zontara/core/block_instance.h"
#include "zontara/core/block_type.h"
#include "zontara/core/manager.h"
#include "zontara/core/message_levels.h"

namespace {

using mwtest::FindAction;
using mwtest::ProgramRun;
using mwtest::PumpUntil;
using mwtest::Trigger;
using mwtest::WhenModal;

TEST(MainWindowServices, TheStatusBarShowsItsPanesAndProfilingFollowsTheOption) {
    // The keyboard the test plays outlives the program, whose bar reads it to the end.
    bool bCaps = true;
    ProgramRun run;
    ASSERT_TRUE(run.Start());
    CMainFrame& frame = run.frame();
    ZtrStatusBar* pBar = frame.GetStatusBar();
    ASSERT_NE(pBar, nullptr);
    EXPECT_EQ(pBar->GetMessageText().toStdString(), "Ready");
    run.app().SetStatusText("Drag to place the block");
    EXPECT_EQ(pBar->GetMessageText().toStdString(), "Drag to place the block");
    run.app().SetIdleStatusText();
    EXPECT_EQ(pBar->GetMessageText().toStdString(), "Ready");

    for (const BOOL bProfiling : {TRUE, FALSE}) {
        run.app().GetSettings().m_bEnableProfiling = bProfiling;
        frame.UpdateCommandStates();
        EXPECT_EQ(pBar->GetIndicatorText(ZtrStatusBar::kIndicatorProfiling).toStdString(),
                  bProfiling ? "PROFILING" : "");
    }
    // The lock keys light their panes (the keyboard is asked through the X server; here the
    // test plays the keyboard).
    pBar->SetLockKeySource([&bCaps](UINT nIndicator) {
        return nIndicator == ZtrStatusBar::kIndicatorCaps ? bCaps : !bCaps;
    });
    frame.UpdateCommandStates();
    EXPECT_EQ(pBar->GetIndicatorText(ZtrStatusBar::kIndicatorCaps).toStdString(), "CAP");
    EXPECT_EQ(pBar->GetIndicatorText(ZtrStatusBar::kIndicatorNum).toStdString(), "");
    bCaps = false;
    frame.UpdateCommandStates();
    EXPECT_EQ(pBar->GetIndicatorText(ZtrStatusBar::kIndicatorCaps).toStdString(), "");
    EXPECT_EQ(pBar->GetIndicatorText(ZtrStatusBar::kIndicatorNum).toStdString(), "NUM");
}

TEST(MainWindowServices, AboutShowsTheVersionAndOnceTheBuildInfo) {
    ProgramRun run;
    ASSERT_TRUE(run.Start());
    std::string strText;
    std::string strBuilt;
    bool bButtonDisabled = false;
    WhenModal([&](QWidget* pModal) {
        auto* pAbout = dynamic_cast<CAboutDlg*>(pModal);
        ASSERT_NE(pAbout, nullptr);
        EXPECT_EQ(pAbout->windowTitle().toStdString(), "About Zontara");
        strText = pAbout->GetText();
        pAbout->GetBuildInfoButton()->click();
        bButtonDisabled = !pAbout->GetBuildInfoButton()->isEnabled();
        // A second press cannot add it again.
        pAbout->OnBuildInfo();
        strBuilt = pAbout->GetText();
        pAbout->accept();
    });
    ASSERT_TRUE(Trigger(run.frame(), kCmdAppAbout));
    const std::string strVersion = CZontaraApp::GetProductVersion();
    EXPECT_EQ(strText.rfind("The Zontara open software platform. \n", 0), 0u) << strText;
    EXPECT_NE(strText.find("\nVersion " + strVersion + " \n"), std::string::npos) << strText;
    EXPECT_NE(strVersion.find('('), std::string::npos) << "no commit in " << strVersion;
    EXPECT_TRUE(bButtonDisabled);
    ASSERT_EQ(strBuilt.rfind(strText, 0), 0u);
    const std::string strInfo = strBuilt.substr(strText.size());
    EXPECT_EQ(strInfo.rfind("\n\nCompiled: ", 0), 0u) << strInfo;
    EXPECT_NE(strInfo.find(" - <RETAIL BUILD>\nCommit: "), std::string::npos) << strInfo;
    // The source-version lines follow, once each.
    const std::string strLine = "\nzontara_app_commands.cpp\t";
    const std::size_t nAt = strInfo.find(strLine);
    ASSERT_NE(nAt, std::string::npos) << strInfo;
    EXPECT_EQ(strInfo.find(strLine, nAt + 1), std::string::npos);

    // Every source file of the program has its line: those of the rooms here, those of the
    // program's own start-up in the program itself.
    namespace fs = std::filesystem;
    const fs::path appDir = ZTR_APP_SOURCE_DIR;
    std::ifstream program(ZTR_ZONTARA_PATH, std::ios::binary);
    const std::string strProgram{std::istreambuf_iterator<char>(program), {}};
    ASSERT_FALSE(strProgram.empty());
    int nSources = 0;
    for (const fs::directory_entry& room : fs::directory_iterator(appDir)) {
        const bool bMain = room.path().filename() == "main";
        const fs::path sources = bMain ? room.path() : room.path() / "src";
        if (!fs::is_directory(sources))
            continue;
        for (const fs::directory_entry& source : fs::directory_iterator(sources)) {
            if (source.path().extension() != ".cpp")
                continue;
            ++nSources;
            if (bMain) {
                const std::string strTail = "app/main/" + source.path().filename().string() + '\0';
                EXPECT_NE(strProgram.find(strTail), std::string::npos) << source.path();
            } else {
                EXPECT_NE(strInfo.find("\n" + source.path().filename().string() + "\t"),
                          std::string::npos)
                    << source.path();
            }
        }
    }
    EXPECT_GT(nSources, 100);
}

// PATH for as long as it lives: a folder of its own, holding the programs written into it.
class SearchPath {
public:
    explicit SearchPath(std::filesystem::path folder) : m_previous(std::getenv("PATH")) {
        std::filesystem::create_directories(folder);
        m_folder = std::move(folder);
        ::setenv("PATH", m_folder.c_str(), 1);
    }
    ~SearchPath() { ::setenv("PATH", m_previous.c_str(), 1); }
    SearchPath(const SearchPath&) = delete;
    SearchPath& operator=(const SearchPath&) = delete;

    void AddScript(const std::string& name, const std::string& body) const {
        const std::filesystem::path path = m_folder / name;
        std::ofstream(path) << "#!/bin/sh\n" << body << "\n";
        std::filesystem::permissions(path, std::filesystem::perms::owner_all);
    }

private:
    std::string m_previous;
    std::filesystem::path m_folder;
};

// Where nothing shows the manual (no xdg-open, or one that finds no browser), Help says in the
// message bar which file the manual is, so that the user can open it; where it is shown, Help
// says nothing.
TEST(MainWindowServices, HelpWithoutAViewerNamesTheManualsFile) {
    ProgramRun run;
    ASSERT_TRUE(run.Start());
    const std::string manual = run.app().FindHelpFile();
    ASSERT_FALSE(manual.empty());
    const std::filesystem::path handed = run.folder() / "handed-url.txt";
    const struct {
        const char* label;
        std::string opener;  // the body of the xdg-open on PATH; none when empty
        bool bShown;
    } cases[] = {
        {"no opener", "", false},
        {"opener without a browser", "echo \"$1\" > '" + handed.string() + "'; exit 3", false},
        {"opener with a browser", "echo \"$1\" > '" + handed.string() + "'", true},
    };
    int nCase = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        const SearchPath path(run.folder() / ("path-" + std::to_string(nCase++)));
        if (!c.opener.empty()) {
            path.AddScript("xdg-open", c.opener);
        }
        std::filesystem::remove(handed);
        CMessageBar* pBar = run.frame().GetMessageBar();
        const std::size_t nBefore = pBar->GetText().size();
        ASSERT_TRUE(Trigger(run.frame(), kCmdHelp));
        // Done once the opener is gone.
        ASSERT_TRUE(PumpUntil([&] { return run.frame().findChildren<QProcess*>().isEmpty(); }));
        mwtest::Pump();
        const std::string log = pBar->GetText().substr(nBefore);
        if (c.bShown) {
            EXPECT_EQ(log.find(manual), std::string::npos) << log;
        } else {
            EXPECT_NE(log.find("(Warning) The manual could not be shown"), std::string::npos)
                << log;
            EXPECT_NE(log.find(manual), std::string::npos) << log;
        }
        if (!c.opener.empty()) {
            std::ifstream in(handed);
            std::string url;
            std::getline(in, url);
            EXPECT_EQ(QUrl(QString::fromStdString(url)).toLocalFile().toStdString(), manual);
        }
    }
}

// Help opens the manual the build wrote beside the program, with the desktop's viewer; F1 on a
// block selected in the patch opens that block's entry in its library's reference page, written
// from the block's own declaration. The page is left as a picture.
TEST(MainWindowServices, HelpOpensTheManualAndF1TheSelectedBlocksPage) {
    ProgramRun run({mwtest::Example("hello.ztr")});
    ASSERT_TRUE(run.Start());
    // The viewer below stands for the desktop's: no xdg-open of the machine may take its place.
    const SearchPath noOpener(run.folder() / "no-opener");
    QTextBrowser viewer;
    QDesktopServices::setUrlHandler(QStringLiteral("file"), &viewer, "setSource");
    ASSERT_TRUE(Trigger(run.frame(), kCmdHelp));
    ASSERT_TRUE(viewer.source().isLocalFile());
    const std::filesystem::path index = viewer.source().toLocalFile().toStdString();
    EXPECT_EQ(index.filename(), "index.html");
    EXPECT_EQ(index.parent_path().filename(), "zontara");
    EXPECT_EQ(index.string(), run.app().FindHelpFile());
    EXPECT_TRUE(viewer.toPlainText().contains(QStringLiteral("Reference of the block libraries")));
    EXPECT_TRUE(viewer.toPlainText().contains(QStringLiteral("The main program")));
    // The build's own instructions are not the user's.
    EXPECT_FALSE(viewer.toPlainText().contains(QStringLiteral("The two commands")));

    CZontaraDoc* pDocument = run.ActiveDocument();
    ASSERT_NE(pDocument, nullptr);
    CPatchView* pPatch = pDocument->GetPatchView();
    CBlockView* pBang = nullptr;
    for (CObjectView* pObject : pPatch->GetObjects()) {
        auto* pBlock = dynamic_cast<CBlockView*>(pObject);
        if (pBlock != nullptr && pBlock->GetBlockInstance()->GetName() == "PeriodicBang")
            pBang = pBlock;
    }
    ASSERT_NE(pBang, nullptr);
    pPatch->SelectObjects({pBang});
    QAction* pHelp = mwtest::FindAction(run.frame(), kCmdHelp);
    ASSERT_NE(pHelp, nullptr);
    EXPECT_EQ(pHelp->shortcut(), QKeySequence(Qt::Key_F1));
    ASSERT_TRUE(Trigger(run.frame(), kCmdHelp));
    QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
    EXPECT_EQ(std::filesystem::path(viewer.source().toLocalFile().toStdString()).filename(),
              "ZtrGeneric.html");
    EXPECT_EQ(viewer.source().fragment().toStdString(),
              ztr::BlockAnchor(*pBang->GetBlockInstance()->GetBlockType()));
    const QString page = viewer.toPlainText();
    EXPECT_TRUE(page.contains(QStringLiteral("PeriodicBang"))) << page.toStdString();
    EXPECT_TRUE(page.contains(QStringLiteral("Parameters")));
    EXPECT_TRUE(page.contains(
        QString::fromUtf8(pBang->GetBlockInstance()->GetBlockInfo().pchInfo).left(30)));

    viewer.resize(900, 700);
    viewer.show();
    mwtest::Pump();
    viewer.scrollToAnchor(viewer.source().fragment());
    mwtest::Pump();
    ASSERT_TRUE(QDir().mkpath(QStringLiteral(ZTR_SCREENSHOT_DIR)));
    EXPECT_TRUE(viewer.grab().save(QStringLiteral(ZTR_SCREENSHOT_DIR "/help_block_page.png")));
}

TEST(MainWindowServices, SaveAllSavesEveryModifiedPatch) {
    ProgramRun run;
    ASSERT_TRUE(run.Start());
    CDocumentManager& documents = run.app().GetDocumentManager();
    std::vector<CZontaraDoc*> opened;
    for (const char* pszName : {"a.ztr", "b.ztr"}) {
        const std::filesystem::path path = run.folder() / pszName;
        std::filesystem::copy_file(mwtest::Example("hello.ztr"), path);
        opened.push_back(documents.OpenDocumentFile(path.string()));
        ASSERT_NE(opened.back(), nullptr);
        opened.back()->MarkModified();
        std::filesystem::resize_file(path, 0);
    }
    ASSERT_TRUE(Trigger(run.frame(), kCmdFileSaveAll));
    for (CZontaraDoc* pDocument : opened) {
        EXPECT_FALSE(pDocument->IsModified()) << pDocument->GetTitle();
        EXPECT_GT(std::filesystem::file_size(pDocument->GetPathName()), 0u);
    }
}

TEST(MainWindowServices, ReloadLibrariesIsRefusedWhileABlockLives) {
    ProgramRun run({mwtest::Example("hello.ztr")});
    ASSERT_TRUE(run.Start());
    CMainFrame& frame = run.frame();
    EXPECT_FALSE(FindAction(frame, kCmdReloadLibraries)->isEnabled());
    EXPECT_FALSE(Trigger(frame, kCmdReloadLibraries));
    ASSERT_TRUE(Trigger(frame, kCmdFileClose));
    ASSERT_TRUE(Trigger(frame, kCmdReloadLibraries));
    // The catalog is whole again: a patch of its blocks opens.
    EXPECT_NE(run.app().GetDocumentManager().OpenDocumentFile(mwtest::Example("hello.ztr")),
              nullptr);
}

TEST(MainWindowServices, AWarningThatNamesABlockSelectsIt) {
    ProgramRun run({mwtest::Example("hello.ztr")});
    ASSERT_TRUE(run.Start());
    CZontaraDoc* pDocument = run.ActiveDocument();
    ASSERT_NE(pDocument, nullptr);
    CBlockView* pBlock = nullptr;
    for (CObjectView* pObject : pDocument->GetPatchView()->GetObjects()) {
        if ((pBlock = dynamic_cast<CBlockView*>(pObject)) != nullptr) {
            break;
        }
    }
    ASSERT_NE(pBlock, nullptr);
    ASSERT_TRUE(pDocument->GetPatchView()->GetSelection().empty());
    const auto dwCookie = reinterpret_cast<DWORD_PTR>(static_cast<CEngineBlockView*>(pBlock));
    CManager* pManager = run.app().GetManager();
    pManager->Message(dwCookie, "look at this block\n", MESSAGE_LEVEL_WARNING);
    ASSERT_TRUE(PumpUntil([&] { return !pDocument->GetPatchView()->GetSelection().empty(); }));
    EXPECT_EQ(pDocument->GetPatchView()->GetSelection(), std::vector<CObjectView*>{pBlock});
}

TEST(MainWindowServices, PrintWritesThePatchToAPdf) {
    const std::filesystem::path example = mwtest::Example("lists.ztr");
    ProgramRun run({example.string()});
    ASSERT_TRUE(run.Start());
    WhenModal([](QWidget* pModal) {
        // The print dialog proposes a PDF named after the patch in the current folder.
        QMetaObject::invokeMethod(pModal, "accept", Qt::DirectConnection);
    });
    ASSERT_TRUE(Trigger(run.frame(), kCmdFilePrint));
    const std::filesystem::path pdf = run.folder() / "lists.pdf";
    ASSERT_TRUE(std::filesystem::exists(pdf));
    EXPECT_GT(std::filesystem::file_size(pdf), 500u);
}

TEST(MainWindowServices, TheFileTypesPrintCommandsPrintThePatchAndEnd) {
    if (!QPrinterInfo::defaultPrinter().isNull())
        GTEST_SKIP() << "a printer is installed: the pages would go to it";
    const std::string example = mwtest::Example("lists.ztr");
    const std::vector<std::string> commands[] = {
        {"/p", example},
        {"/pt", example, "No Such Printer", "driver", "port"},
    };
    for (const std::vector<std::string>& args : commands) {
        SCOPED_TRACE(args.front());
        ProgramRun run(args);
        // A printing run does not go on once the file is printed.
        EXPECT_FALSE(run.Start());
        const std::filesystem::path pdf = run.folder() / "lists.pdf";
        ASSERT_TRUE(std::filesystem::exists(pdf));
        EXPECT_GT(std::filesystem::file_size(pdf), 500u);
        EXPECT_TRUE(run.app().GetDocumentManager().GetDocuments().empty());
    }
}

}  // namespace
