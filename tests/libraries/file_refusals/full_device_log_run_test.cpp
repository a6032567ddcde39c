// A log written to /dev/full, which opens but takes no write, run by the real program hidden as a
// script runs it (-AutoStart -AutoQuit): the lock fails with the log block's message and the
// program ends by itself with the failure status, where it used to report "Patch started." and
// run for ever with nothing logged. Both LogToFile blocks, the generic one on strings and the
// extra math one on scalars.
#include <gtest/gtest.h>

#include <QtCore/QProcess>
#include <QtCore/QProcessEnvironment>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "datatype_test_support.h"
#include "example_builder.h"
#include "generic_clsids.h"
#include "math_clsids.h"
#include "editor_manager.h"
#include "zontara/app/editor/patch_file.h"
#include "zontara/app/editor/patch_view.h"
#include "zontara/core/manager.h"

namespace {

[[maybe_unused]] auto* const g_environment = ::testing::AddGlobalTestEnvironment(
    new dttest::RegisteredLibraries({ZTR_GENERIC_DATATYPE_PATH, ZTR_MATH_DATATYPE_PATH,
                                     ZTR_GENERIC_LIBRARY_PATH, ZTR_MATH_EXTRAS_LIBRARY_PATH}));

constexpr int kLogFileName = 0;  // "Filename" of the generic block, "file_name" of the math one

class FullDeviceLogRunTest : public ::testing::Test, public enginefakes::EditorManager {
protected:
    FullDeviceLogRunTest() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "full-device-log-XXXXXX").string();
        EXPECT_NE(mkdtemp(pattern.data()), nullptr);
        m_folder = pattern;
    }
    ~FullDeviceLogRunTest() override {
        std::error_code error;
        std::filesystem::remove_all(m_folder, error);
    }

    std::filesystem::path m_folder;
};

TEST_F(FullDeviceLogRunTest, AHiddenRunLoggingToDevFullFailsItsLockAndEnds) {
    const struct {
        const char* name;
        const CLSID* source;
        const CLSID* log;
        std::vector<std::string> lines;  // of the block's message, as the log shows them
    } cases[] = {
        {"generic",
         &CLSID_GenericGenerator,
         &CLSID_GenericLogToFile,
         {"String.Output.StringToFile::Init -- Failed to open file /dev/full"}},
        {"math",
         &CLSID_MathScalarGenerator,
         &CLSID_MathLogToFile,
         {"Error attempting to write to log file /dev/full.", "No space left on device"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string patch = (m_folder / (std::string(c.name) + ".ztr")).string();
        {
            CPatchView view;
            ztr::examples::ExampleBuilder builder(manager, view);
            CBlockView* source = builder.Block(*c.source, "values", POINT{80, 100});
            CBlockView* log =
                builder.Block(*c.log, "to /dev/full", POINT{260, 100},
                              {{kLogFileName, CParamValue(std::string("/dev/full"))}});
            builder.Link(source, 0, log, 0);
            ASSERT_FALSE(builder.Failed()) << builder.GetError();
            std::string error;
            ASSERT_TRUE(ztr::SavePatchFile(patch, view, &error)) << error;
        }

        QProcess process;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("QT_QPA_PLATFORM", "offscreen");
        process.setProcessEnvironment(environment);
        process.start(ZTR_ZONTARA_PATH,
                      {"-Hidden", "-AutoStart", "-AutoQuit", QString::fromStdString(patch)});
        ASSERT_TRUE(process.waitForStarted(10000));
        const bool ended = process.waitForFinished(30000);
        if (!ended) {
            process.kill();
            process.waitForFinished(5000);
        }
        const std::string errors = process.readAllStandardError().toStdString();
        ASSERT_TRUE(ended) << "the run did not end\n" << errors.substr(0, 4000);
        EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(process.exitCode(), 2) << errors;
        for (const std::string& line : c.lines) {
            EXPECT_NE(errors.find(line), std::string::npos) << line << "\nnot in\n" << errors;
        }
        EXPECT_NE(errors.find("Patch initialization FAILED!"), std::string::npos) << errors;
        EXPECT_EQ(errors.find("Patch started."), std::string::npos) << errors;
    }
}

}  // namespace
