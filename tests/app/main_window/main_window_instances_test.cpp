// A later `zontara FILE` hands its file to the running program; a file that cannot be opened at
// start is reported where the user looks: a message box with a display, standard error without.
#include <QtCore/QProcess>
#include <QtCore/QProcessEnvironment>
#include <QtWidgets/QMessageBox>

#include <filesystem>
#include <fstream>

#include "main_window_support.h"
#include "zontara/app/shell/document_manager.h"
#include "zontara/app/shell/zontara_doc.h"

namespace {

using mwtest::ProgramRun;
using mwtest::PumpUntil;

// The program started as a process of its own, without a display (it then runs hidden).
struct ProcessResult {
    int nExitCode = -1;
    std::string strError;
};

ProcessResult RunProgram(const QStringList& arguments, const std::function<bool()>& pump = {}) {
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    process.setProcessEnvironment(environment);
    process.start(QStringLiteral(ZTR_ZONTARA_PATH), arguments);
    EXPECT_TRUE(process.waitForStarted(10000));
    // The events of this process are handled while the other one talks to it.
    EXPECT_TRUE(PumpUntil([&process] { return process.state() == QProcess::NotRunning; }));
    ProcessResult result;
    result.nExitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    result.strError = process.readAllStandardError().toStdString();
    return result;
}

TEST(MainWindowInstances, ASecondStartHandsItsFileToTheRunningProgram) {
    ProgramRun run;
    ASSERT_TRUE(run.Start());
    const std::filesystem::path file = run.folder() / "handed.ztr";
    std::filesystem::copy_file(mwtest::Example("hello.ztr"), file);

    RunProgram({QString::fromStdString(file.string())});
    CDocumentManager& documents = run.app().GetDocumentManager();
    ASSERT_TRUE(PumpUntil([&] { return documents.FindDocument(file.string()) != nullptr; }));
    EXPECT_EQ(run.ActiveDocument(), documents.FindDocument(file.string()));
    EXPECT_EQ(run.app().GetRaiseCount(), 1);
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
        // The file is named as a user types it, in the current folder of the run.
        const std::string strPath = bad.pszName;
        ProgramRun displayed({strPath});
        if (!bad.strContents.empty()) {
            std::ofstream(displayed.folder() / strPath, std::ios::binary) << bad.strContents;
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
        const ProcessResult result = RunProgram({QString::fromStdString(strPath)});
        EXPECT_NE(result.nExitCode, 0);
        EXPECT_NE(result.strError.find("zontara: " + std::string(bad.pszReason) + strPath + "\""),
                  std::string::npos)
            << result.strError;
    }
}

}  // namespace
