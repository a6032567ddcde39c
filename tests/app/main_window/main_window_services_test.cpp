// The application's services as a user reaches them: the status bar's panes, About with its build
// information, Help, Save All, Reload Libraries, printing, and a warning that names a block.
#include <QtCore/QDir>
#include <QtCore/QUrl>
#include <QtGui/QAction>
#include <QtGui/QDesktopServices>
#include <QtPrintSupport/QPrinterInfo>
#include <QtWidgets/QMessageBox>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTextBrowser>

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

// Help opens the manual the build wrote beside the program, with the desktop's viewer; F1 on a
// block selected in the patch opens that block's entry in its library's reference page, written
// from the block's own declaration. The page is left as a picture.
TEST(MainWindowServices, HelpOpensTheManualAndF1TheSelectedBlocksPage) {
    ProgramRun run({mwtest::Example("hello.ztr")});
    ASSERT_TRUE(run.Start());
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
