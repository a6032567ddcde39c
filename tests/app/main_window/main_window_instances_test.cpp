// A later `zontara FILE` hands its file to the running program, or says why not; a file that cannot
// be opened at start is reported where the user looks: a message box with a display, standard
// error without. Requests on the single-instance socket are bounded.
#include <QtCore/QProcess>
#include <QtCore/QProcessEnvironment>
#include <QtNetwork/QLocalSocket>
#include <QtWidgets/QMessageBox>

#include <cstring>
#include <filesystem>
#include <fstream>

#include "main_window_support.h"
#include "zontara/app/shell/document_manager.h"
#include "zontara/app/shell/main_frame.h"
#include "zontara/app/shell/message_bar.h"
#include "zontara/app/shell/zontara_doc.h"

namespace {

using mwtest::ProgramRun;
using mwtest::PumpUntil;

// The program started as a process of its own, without a display (it then runs hidden), in the
// folder given (the test's current folder when empty), with no printer to be found.
struct ProcessResult {
    int nExitCode = -1;
    std::string strError;
    std::string strOutput;
};

ProcessResult RunProgram(const QStringList& arguments, const std::filesystem::path& folder = {}) {
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.insert(QStringLiteral("CUPS_SERVER"), QStringLiteral("/nonexistent/cups.sock"));
    process.setProcessEnvironment(environment);
    if (!folder.empty()) {
        process.setWorkingDirectory(QString::fromStdString(folder.string()));
    }
    process.start(QStringLiteral(ZTR_ZONTARA_PATH), arguments);
    EXPECT_TRUE(process.waitForStarted(10000));
    // The events of this process are handled while the other one talks to it.
    EXPECT_TRUE(PumpUntil([&process] { return process.state() == QProcess::NotRunning; }));
    ProcessResult result;
    result.nExitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    result.strError = process.readAllStandardError().toStdString();
    result.strOutput = process.readAllStandardOutput().toStdString();
    return result;
}

std::string MessageLog(ProgramRun& run) {
    return run.frame().GetMessageBar()->GetText();
}

// --help (and its usual spellings) and --version answer and end at once: the running program is not
// disturbed, no patch is opened, no log written.
TEST(MainWindowInstances, HelpAndVersionAnswerOnStandardOutputAndEnd) {
    ProgramRun run;
    ASSERT_TRUE(run.Start());
    const size_t nDocuments = run.app().GetDocumentManager().GetDocuments().size();
    struct Case {
        const char* pszSwitch;
        const char* pszExpected;
    };
    constexpr const char* kUsage = "Usage: zontara [-Hidden] [-AutoStart] [-AutoQuit]";
    // -h and -H are no shortened -Hidden here: that would start a program nobody sees.
    for (const Case& c : {Case{"--help", kUsage}, Case{"-h", kUsage}, Case{"-H", kUsage},
                          Case{"-help", kUsage}, Case{"/HELP", kUsage}, Case{"/?", kUsage},
                          Case{"-?", kUsage}, Case{"--version", "zontara 0.1"}}) {
        SCOPED_TRACE(c.pszSwitch);
        const ProcessResult result = RunProgram({QString::fromLatin1(c.pszSwitch)});
        EXPECT_EQ(result.nExitCode, 0);
        EXPECT_EQ(result.strOutput.rfind(c.pszExpected, 0), 0u) << result.strOutput;
        EXPECT_EQ(result.strError, "");
    }
    mwtest::Pump();
    EXPECT_EQ(run.app().GetDocumentManager().GetDocuments().size(), nDocuments);
}

TEST(MainWindowInstances, ASecondStartHandsItsFileToTheRunningProgramAndSucceeds) {
    ProgramRun run;
    ASSERT_TRUE(run.Start());
    const std::filesystem::path file = run.folder() / "handed.ztr";
    std::filesystem::copy_file(mwtest::Example("hello.ztr"), file);

    const ProcessResult result = RunProgram({QString::fromStdString(file.string())});
    EXPECT_EQ(result.nExitCode, 0) << result.strError;
    EXPECT_NE(result.strError.find("zontara: Zontara is already running; \"" + file.string() +
                                   "\" was handed to it.\n"),
              std::string::npos)
        << result.strError;
    CDocumentManager& documents = run.app().GetDocumentManager();
    ASSERT_TRUE(PumpUntil([&] { return documents.FindDocument(file.string()) != nullptr; }));
    EXPECT_EQ(run.ActiveDocument(), documents.FindDocument(file.string()));
    EXPECT_EQ(run.app().GetRaiseCount(), 1);

    // Without a file the running program comes forward, and that too is a success.
    const ProcessResult raised = RunProgram({});
    EXPECT_EQ(raised.nExitCode, 0) << raised.strError;
    EXPECT_NE(raised.strError.find("zontara: Zontara is already running; it was brought forward."),
              std::string::npos)
        << raised.strError;
    EXPECT_EQ(run.app().GetRaiseCount(), 2);

    // A patch that was to be started is handed over all the same, but a script must not take
    // that for a run of it.
    const std::filesystem::path started = run.folder() / "to-start.ztr";
    std::filesystem::copy_file(mwtest::Example("hello.ztr"), started);
    const ProcessResult autoStart =
        RunProgram({QStringLiteral("-AutoStart"), QString::fromStdString(started.string())});
    EXPECT_EQ(autoStart.nExitCode, 2) << autoStart.strError;
    EXPECT_NE(autoStart.strError.find(
                  "zontara: -AutoStart starts nothing in a program that runs already.\n"),
              std::string::npos)
        << autoStart.strError;
    ASSERT_TRUE(PumpUntil([&] { return documents.FindDocument(started.string()) != nullptr; }));
}

TEST(MainWindowInstances, ASecondStartWhileTheProgramRunsHiddenSaysWhyItsFileIsNotOpened) {
    ProgramRun run({"-Hidden"});
    ASSERT_TRUE(run.Start());
    const std::filesystem::path file = run.folder() / "refused.ztr";
    std::filesystem::copy_file(mwtest::Example("hello.ztr"), file);
    const std::size_t nDocuments = run.app().GetDocumentManager().GetDocuments().size();

    const ProcessResult result = RunProgram({QString::fromStdString(file.string())});
    EXPECT_EQ(result.nExitCode, 1);
    EXPECT_NE(result.strError.find("zontara: Zontara is already running; \"" + file.string() +
                                   "\" was not handed to it: it runs hidden and opens no files "
                                   "from other starts.\n"),
              std::string::npos)
        << result.strError;
    EXPECT_NE(MessageLog(run).find("(Warning) Another start asked to open \"" + file.string() +
                                   "\": it runs hidden and opens no files from other starts."),
              std::string::npos)
        << MessageLog(run);
    mwtest::Pump();
    EXPECT_EQ(run.app().GetDocumentManager().GetDocuments().size(), nDocuments);
    EXPECT_EQ(run.app().GetDocumentManager().FindDocument(file.string()), nullptr);

    // Nor does a start without a file end silently.
    const ProcessResult plain = RunProgram({});
    EXPECT_EQ(plain.nExitCode, 1);
    EXPECT_NE(plain.strError.find("zontara: Zontara is already running, hidden; it is left alone "
                                  "and this start ends."),
              std::string::npos)
        << plain.strError;
    EXPECT_FALSE(run.frame().isVisible());
}

TEST(MainWindowInstances, APrintRunThatPrintedSucceeds) {
    ProgramRun run;  // a fresh profile and a folder; the print runs are started outside it
    const std::filesystem::path folder = run.folder() / "printing";
    std::filesystem::create_directories(folder);
    std::filesystem::copy_file(mwtest::Example("hello.ztr"), folder / "hello.ztr");
    const struct {
        QStringList arguments;
        int nExitCode;
    } cases[] = {
        {{"/p", "hello.ztr"}, 0},
        {{"/pt", "hello.ztr", "no-such-printer"}, 0},
        {{"/p", "missing.ztr"}, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments.join(' ').toStdString());
        std::filesystem::remove(folder / "hello.pdf");
        const ProcessResult result = RunProgram(c.arguments, folder);
        EXPECT_EQ(result.nExitCode, c.nExitCode) << result.strError;
        // Without a printer the pages go to a PDF named after the patch.
        EXPECT_EQ(std::filesystem::exists(folder / "hello.pdf"), c.nExitCode == 0);
    }
}

TEST(MainWindowInstances, ARequestTooLongForTheSocketIsRefusedAndTheProgramGoesOn) {
    ProgramRun run;
    ASSERT_TRUE(run.Start());
    const QString name = QString::fromStdString(run.app().GetSingleInstanceName());
    const std::size_t nLimit = CZontaraApp::kMaxRequestLength;
    const struct {
        const char* pszCase;
        QByteArray request;
    } cases[] = {
        {"a line that never ends", QByteArray(qsizetype(64 * nLimit), 'x')},
        {"a path far too long",
         QByteArray("open /") + QByteArray(qsizetype(4 * nLimit), 'p') + QByteArray("\n")},
    };
    const std::size_t nDocuments = run.app().GetDocumentManager().GetDocuments().size();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pszCase);
        QLocalSocket socket;
        socket.connectToServer(name);
        ASSERT_TRUE(socket.waitForConnected(5000));
        QByteArray answer;
        QObject::connect(&socket, &QLocalSocket::readyRead,
                         [&socket, &answer] { answer += socket.readAll(); });
        socket.write(c.request);
        ASSERT_TRUE(
            PumpUntil([&socket] { return socket.state() == QLocalSocket::UnconnectedState; }));
        EXPECT_EQ(answer.toStdString(),
                  "refused the request is longer than " + std::to_string(nLimit) + " bytes\n");
    }
    EXPECT_NE(MessageLog(run).find("(Warning) A request of another start was refused: the "
                                   "request is longer than " +
                                   std::to_string(nLimit) + " bytes."),
              std::string::npos);
    EXPECT_EQ(run.app().GetDocumentManager().GetDocuments().size(), nDocuments);

    // A request of the longest length taken is still answered as any other: the file it names
    // cannot be opened, and the running program says so.
    std::string strBox;
    mwtest::AnswerMessageBox(QMessageBox::Ok, &strBox);
    QLocalSocket socket;
    socket.connectToServer(name);
    ASSERT_TRUE(socket.waitForConnected(5000));
    const std::string strLongest(nLimit - std::strlen(CZontaraApp::kOpenRequest), 'q');
    socket.write(QByteArray(CZontaraApp::kOpenRequest) + strLongest.c_str() + "\nraise\n");
    QByteArray answer;
    ASSERT_TRUE(PumpUntil([&] {
        answer += socket.readAll();
        return answer.count('\n') == 2;
    }));
    EXPECT_EQ(answer.toStdString(), "ok\nok\n");
    EXPECT_EQ(run.app().GetRaiseCount(), 1);
    ASSERT_TRUE(PumpUntil([&] { return !strBox.empty(); }));
    EXPECT_NE(strBox.find(strLongest), std::string::npos);
}

struct BadFile {
    const char* pszName;
    // What the file holds: "" a missing file.
    std::string strContents;
    const char* pszReason;
};

std::vector<BadFile> BadFiles() {
    std::ifstream example(mwtest::Example("hello.ztr"), std::ios::binary);
    const std::string strPatch((std::istreambuf_iterator<char>(example)),
                               std::istreambuf_iterator<char>());
    return {{"missing.ztr", "", "Cannot open \""},
            {"notes.ztr", "these are notes, not a patch\n", "Cannot load \""},
            {"truncated.ztr", strPatch.substr(0, strPatch.size() / 2), "Cannot load \""}};
}

TEST(MainWindowInstances, AFileThatCannotBeOpenedAtStartIsReported) {
    for (const BadFile& bad : BadFiles()) {
        SCOPED_TRACE(bad.pszName);
        // The file is named as a user types it, in the current folder of the run; the report
        // names it in full, so the user sees where it was looked for.
        const std::string strName = bad.pszName;
        ProgramRun displayed({strName});
        const std::string strPath = (displayed.folder() / strName).string();
        if (!bad.strContents.empty()) {
            std::ofstream(strPath, std::ios::binary) << bad.strContents;
        }
        // With a display: a message box names the file and the reason, and the start ends.
        std::string strBox;
        mwtest::AnswerMessageBox(QMessageBox::Ok, &strBox);
        EXPECT_FALSE(displayed.Start());
        EXPECT_EQ(
            strBox.rfind(
                "The patch cannot be opened.\n\n" + std::string(bad.pszReason) + strPath + "\"", 0),
            0u)
            << strBox;
        displayed.Finish();

        // Hidden: the same reason on standard error and a failed exit.
        const ProcessResult result = RunProgram({QString::fromStdString(strName)});
        EXPECT_NE(result.nExitCode, 0);
        EXPECT_NE(result.strError.find("zontara: " + std::string(bad.pszReason) + strPath + "\""),
                  std::string::npos)
            << result.strError;
    }
}

}  // namespace
