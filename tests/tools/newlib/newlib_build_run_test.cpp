// A library made by ztr-newlib as a user makes one: two blocks (a polling source with a parameter
// of each kind and a scalar output, and a passive printer of that scalar), a datatype of its own
// and a block whose input and output carry it, their stubs filled in, built with CMake against
// this build tree (warnings as errors), registered by its own build, put into a patch through the
// catalog, and run hidden by the real program: the blocks execute, the patch's parameter value
// reaches its block, and the counts of one relay reach the next through the new datatype.
#include <gtest/gtest.h>

#include <QtCore/QProcess>
#include <QtCore/QProcessEnvironment>
#include <QtCore/QStringList>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "datatype_test_support.h"
#include "example_builder.h"
#include "library_build.h"
#include "platform/com.h"
#include "tool_files.h"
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

using tooltest::ClassIdIn;
using tooltest::CRun;
using tooltest::FillStub;
using tooltest::RunProgram;

// The largest N of the log's "<what> N" lines, -1 when there is none.
int LargestAfter(const std::string& log, const std::string& what) {
    int largest = -1;
    for (std::size_t at = log.find(what); at != std::string::npos; at = log.find(what, at + 1)) {
        largest = std::max(largest, std::atoi(log.c_str() + at + what.size()));
    }
    return largest;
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

// Gives the class declared in `header` a count of its own, from 0.
void AddCount(const fs::path& header) {
    FillStub(header, "private:\n", "private:\n    int m_count = 0;\n");
}

// Fills a polling block's Init: output `output` gets init data of type `initData`, and the block
// is polled every 50 ms.
void FillPollingInit(const fs::path& source, const std::string& initData,
                     const std::string& output) {
    FillStub(source, "// TODO: prepare the run (output formats, buffers, devices).",
             initData + " format{};\n    SetOutputInitData(" + output +
                 ", &format);\n    SetPollingTime(50);");
}

TEST(NewLibBuildRunTest, GeneratedBlocksAndDatatypeBuildRegisterAndRunInAPatch) {
    const tooltest::CTempFolder temporary("newlib-test");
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
    // The datatype, and a block that names it before the library is built.
    const CRun tally = RunProgram(ZTR_NEWLIB_PATH, {"--datatype", "Tally", "--company", "Test Lab",
                                                    QString::fromStdString(library.string())});
    ASSERT_EQ(tally.status, 0) << tally.output;
    const CRun relay =
        RunProgram(ZTR_NEWLIB_PATH,
                   {"--block", "Relay", "--polling", "--company", "Test Lab", "--input", "In:Tally",
                    "--output", "Out:Tally", QString::fromStdString(library.string())});
    ASSERT_EQ(relay.status, 0) << relay.output;
    ASSERT_NE(ClassIdIn(tally.output), CLSID_NULL) << tally.output;
    const CLSID relayClass = ClassIdIn(relay.output);
    ASSERT_NE(relayClass, CLSID_NULL) << relay.output;

    FillStub(library / "Ticker.cpp", "#include \"Ticker.h\"",
             "#include \"Ticker.h\"\n#include \"zontara/datatypes/math.h\"");
    AddCount(library / "Ticker.h");
    FillPollingInit(library / "Ticker.cpp", "ZTR_SCALAR_INIT_DATA", "ZTROUT_VALUE");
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

    // The datatype's value: a count, serialised as four bytes so that copies carry it.
    FillStub(library / "TestBlocks.h", "    // Add here the datatype custom member functions\n",
             "    STDMETHOD_(int, GetCount)() PURE;\n    STDMETHOD(SetCount)(int count) PURE;\n");
    FillStub(library / "Tally.h", "    // IDTTally Methods\n",
             "    STDMETHOD_(int, GetCount)() override;\n"
             "    STDMETHOD(SetCount)(int count) override;\n");
    AddCount(library / "Tally.h");
    FillStub(library / "Tally.cpp", "// IDTTally Methods\n",
             "STDMETHODIMP_(int) CDTTally::GetCount() {\n    return m_count;\n}\n\n"
             "STDMETHODIMP CDTTally::SetCount(int count) {\n    m_count = count;\n"
             "    return S_OK;\n}\n");
    FillStub(library / "Tally.cpp", "    *pdwSize = 0;", "    *pdwSize = sizeof m_count;");
    FillStub(library / "Tally.cpp", "CDTTally::Serialize(void* /*pStream*/) {",
             "CDTTally::Serialize(void* pStream) {\n"
             "    std::memcpy(pStream, &m_count, sizeof m_count);");
    FillStub(library / "Tally.cpp", "CDTTally::Unserialize(DWORD dwSize, void* /*pStream*/) {",
             "CDTTally::Unserialize(DWORD dwSize, void* pStream) {\n"
             "    if (dwSize == sizeof m_count) {\n"
             "        std::memcpy(&m_count, pStream, sizeof m_count);\n"
             "        return S_OK;\n    }");
    // A relay counts by itself when nothing feeds it, else passes on what it is given.
    FillStub(library / "Relay.h", "0| ZTRIF_REQUIRED_INITIALIZATION}", "0}");
    AddCount(library / "Relay.h");
    FillPollingInit(library / "Relay.cpp", "ZTR_TALLY_INIT_DATA", "ZTROUT_OUT");
    FillStub(
        library / "Relay.cpp", "// TODO: the block's work on each pass.",
        "int count = 0;\n"
        "    if (auto* in = static_cast<IDTTally*>(LockInput(ZTRIN_IN)); in != nullptr) {\n"
        "        count = in->GetCount();\n        UnlockInput(ZTRIN_IN);\n"
        "        PrintMessage(\"Relay got %d\\n\", count);\n"
        "    } else {\n        count = ++m_count;\n    }\n"
        "    if (auto* out = static_cast<IDTTally*>(LockOutput(ZTROUT_OUT)); out != nullptr) {\n"
        "        out->SetCount(count);\n        UnlockOutput(ZTROUT_OUT);\n    }");

    const CRun configured = tooltest::ConfigureLibrary(library, library / "build");
    ASSERT_EQ(configured.status, 0) << configured.output;
    // The build registers the library into this test's registry (ZONTARA_REGISTRY).
    const CRun built = tooltest::BuildLibrary(library / "build");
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
            CBlockView* first = builder.Block(relayClass, "first relay", POINT{80, 200});
            CBlockView* second = builder.Block(relayClass, "second relay", POINT{240, 200});
            builder.Link(first, 0, second, 0);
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
    while ((Count(log, "Printer got") < 3 || LargestAfter(log, "Relay got ") < 3) &&
           zontara.state() == QProcess::Running &&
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
    // The first relay's count, through the datatype's object and its copies, at the second.
    EXPECT_GE(LargestAfter(log, "Relay got "), 3) << log;
    EXPECT_EQ(log.find("(Error)"), std::string::npos) << log;
}

}  // namespace
