// A library made by ztr-newlib as a user makes one: two blocks (a polling source with a parameter
// of each kind and a scalar output, and a passive printer of that scalar), their stubs filled in,
// built with CMake against this build tree (warnings as errors), registered by its own build, put
// into a patch through the catalog, and run hidden by the real program: both blocks execute and
// the patch's parameter value reaches the block.
#include <gtest/gtest.h>

#include <QtCore/QProcess>
#include <QtCore/QProcessEnvironment>
#include <QtCore/QStringList>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "datatype_test_support.h"
#include "example_builder.h"
#include "platform/com.h"
#include "zontara/app/editor/patch_file.h"
#include "zontara/app/editor/patch_view.h"
#include "zontara/core/manager.h"
#include "zontara/core/message_sink.h"

namespace {

namespace fs = std::filesystem;

std::vector<std::string> DatatypePlugins() {
    std::vector<std::string> paths;
    std::stringstream all(ZTR_DATATYPE_PLUGINS);
    for (std::string path; std::getline(all, path, '|');) {
        paths.push_back(path);
    }
    return paths;
}

[[maybe_unused]] auto* const g_environment =
    ::testing::AddGlobalTestEnvironment(new dttest::RegisteredLibraries(DatatypePlugins()));

struct CRun {
    int status = -1;
    std::string output;
};

CRun RunProgram(const QString& program, const QStringList& args, int timeoutMs = 240000) {
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, args);
    CRun run;
    if (!process.waitForStarted(10000)) {
        run.output = "cannot start " + program.toStdString();
        return run;
    }
    process.waitForFinished(timeoutMs);
    run.output = process.readAll().toStdString();
    if (process.state() != QProcess::NotRunning) {
        process.kill();
        process.waitForFinished(5000);
        run.output += "\n(timed out)";
        return run;
    }
    run.status = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    return run;
}

std::string ReadText(const fs::path& path) {
    std::ifstream in(path);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// What the developer writes in place of a stub's to-do line.
void FillStub(const fs::path& path, const std::string& todo, const std::string& code) {
    std::string text = ReadText(path);
    const std::size_t at = text.find(todo);
    ASSERT_NE(at, std::string::npos) << path << " has no \"" << todo << "\"";
    text.replace(at, todo.size(), code);
    std::ofstream(path) << text;
}

// The class id from ztr-newlib's last line "block NAME {clsid}".
CLSID ClassIdIn(const std::string& output) {
    CLSID clsid = CLSID_NULL;
    const std::size_t brace = output.rfind('{');
    if (brace != std::string::npos) {
        CLSIDFromString(output.substr(brace, 38).c_str(), &clsid);
    }
    return clsid;
}

class MessageLog : public IMessageSink {
public:
    void WriteLines(std::string_view lines) override { text.append(lines); }
    void SelectBlock(DWORD_PTR) override {}
    void Flash() override {}
    std::string text;
};

std::size_t Count(const std::string& text, const std::string& what) {
    std::size_t count = 0;
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) {
        ++count;
    }
    return count;
}

// A fresh folder, removed with the object whatever the test's outcome.
struct CTempFolder {
    CTempFolder() {
        char pattern[] = "/tmp/newlib-run-XXXXXX";
        if (::mkdtemp(pattern) != nullptr) {
            path = pattern;
        }
    }
    ~CTempFolder() {
        std::error_code ignored;
        fs::remove_all(path, ignored);
    }
    fs::path path;
};

TEST(NewLibBuildRunTest, GeneratedBlocksBuildRegisterAndRunInAPatch) {
    const CTempFolder temporary;
    ASSERT_FALSE(temporary.path.empty());
    const fs::path& root = temporary.path;
    const fs::path library = root / "TestBlocks";

    const CRun ticker = RunProgram(ZTR_NEWLIB_PATH, {"--block",
                                                     "Ticker",
                                                     "--polling",
                                                     "--company",
                                                     "Test Lab",
                                                     "--description",
                                                     "Counts by \"Step\" and says so.",
                                                     "--param",
                                                     "Integer:Step=2",
                                                     "--min",
                                                     "1",
                                                     "--max",
                                                     "100",
                                                     "--param",
                                                     "Double:Gain=0.5",
                                                     "--param",
                                                     "Boolean:Enabled=1",
                                                     "--param",
                                                     "String:Greeting=hello",
                                                     "--param",
                                                     "FileName:LogFile",
                                                     "--param",
                                                     "Combo:Mode=1",
                                                     "--labels",
                                                     "Slow,Fast",
                                                     "--param",
                                                     "Command:Reset",
                                                     "--output",
                                                     "Value:Scalar",
                                                     QString::fromStdString(library.string())});
    ASSERT_EQ(ticker.status, 0) << ticker.output;
    const CRun printer =
        RunProgram(ZTR_NEWLIB_PATH, {"--block", "Printer", "--company", "Test Lab", "--input",
                                     "Value:Scalar", QString::fromStdString(library.string())});
    ASSERT_EQ(printer.status, 0) << printer.output;
    const CLSID tickerClass = ClassIdIn(ticker.output);
    const CLSID printerClass = ClassIdIn(printer.output);
    ASSERT_NE(tickerClass, CLSID_NULL) << ticker.output;
    ASSERT_NE(printerClass, CLSID_NULL) << printer.output;

    FillStub(library / "Ticker.cpp", "#include \"Ticker.h\"",
             "#include \"Ticker.h\"\n#include \"zontara/datatypes/math.h\"");
    FillStub(library / "Ticker.h", "private:\n", "private:\n    int m_count = 0;\n");
    FillStub(library / "Ticker.cpp", "// TODO: prepare the run (output formats, buffers, devices).",
             "ZTR_SCALAR_INIT_DATA format{};\n    SetOutputInitData(ZTROUT_VALUE, &format);\n"
             "    SetPollingTime(50);");
    FillStub(library / "Ticker.cpp", "// TODO: the block's work on each pass.",
             "std::string greeting;\n    int step = 0;\n    {\n"
             "        ztr::sdk::CParamLockGuard guard(ParamLock());\n"
             "        greeting = m_Greeting;\n        step = m_Step;\n    }\n"
             "    auto* scalar = static_cast<IDTScalar*>(LockOutput(ZTROUT_VALUE));\n"
             "    if (scalar == nullptr) {\n        return E_FAIL;\n    }\n"
             "    m_count += step;\n    scalar->SetIntValue(m_count);\n"
             "    UnlockOutput(ZTROUT_VALUE);\n"
             "    PrintMessage(\"Ticker %s %d\\n\", greeting.c_str(), m_count);");
    FillStub(library / "Printer.cpp", "#include \"Printer.h\"",
             "#include \"Printer.h\"\n#include \"zontara/datatypes/math.h\"");
    FillStub(library / "Printer.cpp", "// TODO: the block's work on each pass.",
             "auto* scalar = static_cast<IDTScalar*>(LockInput(ZTRIN_VALUE));\n"
             "    if (scalar == nullptr) {\n        return E_FAIL;\n    }\n"
             "    int value = 0;\n    scalar->GetIntValue(&value);\n"
             "    UnlockInput(ZTRIN_VALUE);\n    PrintMessage(\"Printer got %d\\n\", value);");

    const QString build = QString::fromStdString((library / "build").string());
    const CRun configured = RunProgram(
        ZTR_CMAKE_COMMAND,
        {"-S", QString::fromStdString(library.string()), "-B", build, "-G", ZTR_CMAKE_GENERATOR,
         "-DCMAKE_MAKE_PROGRAM=" ZTR_CMAKE_MAKE_PROGRAM, "-DCMAKE_CXX_COMPILER=" ZTR_CXX_COMPILER,
         "-DCMAKE_CXX_FLAGS=-Wall -Wextra -Werror"});
    ASSERT_EQ(configured.status, 0) << configured.output;
    // The build registers the library into this test's registry (ZONTARA_REGISTRY).
    const CRun built = RunProgram(ZTR_CMAKE_COMMAND, {"--build", build});
    ASSERT_EQ(built.status, 0) << built.output;
    ASSERT_TRUE(fs::exists(library / "build" / "TestBlocks.so"));

    const std::string patch = (root / "counting.ztr").string();
    {
        MessageLog log;
        CManager manager;
        ASSERT_TRUE(manager.Initialize(&log)) << log.text;
        CPatchView::SetApplicationManager(&manager);
        std::string error;
        {
            CPatchView view;
            ztr::examples::ExampleBuilder builder(manager, view);
            CBlockView* source = builder.Block(
                tickerClass, "ticker", POINT{80, 80},
                {{3, CParamValue(std::string("from the patch"))}, {0, CParamValue(5)}});
            CBlockView* sink = builder.Block(printerClass, "printer", POINT{240, 80});
            builder.Link(source, 0, sink, 0);
            error = builder.GetError();
            if (error.empty() && !ztr::SavePatchFile(patch, view, &error) && error.empty()) {
                error = "cannot save the patch";
            }
        }
        CPatchView::SetApplicationManager(nullptr);
        manager.Uninitialize();
        ASSERT_TRUE(error.empty()) << error << "\n" << log.text;
    }

    QProcess zontara;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("QT_QPA_PLATFORM", "offscreen");
    zontara.setProcessEnvironment(environment);
    zontara.start(ZTR_ZONTARA_PATH, {"-Hidden", "-AutoStart", QString::fromStdString(patch)});
    ASSERT_TRUE(zontara.waitForStarted(10000));
    std::string log;
    const auto started = std::chrono::steady_clock::now();
    while (Count(log, "Printer got") < 3 && zontara.state() == QProcess::Running &&
           std::chrono::steady_clock::now() - started < std::chrono::seconds(60)) {
        zontara.waitForReadyRead(100);
        log += zontara.readAllStandardError().toStdString();
    }
    zontara.terminate();
    const bool ended = zontara.waitForFinished(20000);
    if (!ended) {
        zontara.kill();
        zontara.waitForFinished(5000);
    }
    log += zontara.readAllStandardError().toStdString();
    ASSERT_TRUE(ended) << log;
    EXPECT_EQ(zontara.exitCode(), 0) << log;
    // The patch's step of 5, not the declared default of 2, and its greeting.
    EXPECT_NE(log.find("Ticker from the patch 5"), std::string::npos) << log;
    EXPECT_NE(log.find("Ticker from the patch 10"), std::string::npos) << log;
    EXPECT_NE(log.find("Printer got 5"), std::string::npos) << log;
    EXPECT_NE(log.find("Printer got 10"), std::string::npos) << log;
    EXPECT_EQ(log.find("(Error)"), std::string::npos) << log;
}

}  // namespace
