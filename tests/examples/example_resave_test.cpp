// Every shipped example opened in the real program's main window on an X server of the test's
// own, under a block font other than the one the examples were written with (fontconfig gives
// DejaVu Serif for Tahoma), and saved unchanged with Save: each file keeps its bytes. A block
// without an icon is as wide as its label, and the links from it start at its output pins, so
// the file written on one display comes back the same from any other. A picture of one such
// patch is left in the build tree.
#include <QtCore/QDir>
#include <QtGui/QFontInfo>
#include <QtWidgets/QApplication>
#include <QtWidgets/QMessageBox>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "app_test_environment.h"
#include "example_plugins.h"
#include "main_window_support.h"
#include "virtual_x_server.h"
#include "zontara/app/editor/block_view.h"
#include "zontara/app/shell/command_ids.h"
#include "zontara/app/shell/main_frame.h"
#include "zontara/app/shell/zontara_doc.h"

namespace {

using mwtest::ProgramRun;
using mwtest::Trigger;

constexpr const char* kOtherFamily = "DejaVu Serif";

// The X server and the font setting, made before the application that reads both.
class OtherDisplayEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        m_folder = std::filesystem::temp_directory_path() /
                   ("ztr-example-resave-" + std::to_string(::getpid()));
        std::filesystem::create_directories(m_folder);
        const std::filesystem::path config = m_folder / "fonts.conf";
        std::ofstream(config)
            << "<?xml version=\"1.0\"?>\n"
               "<!DOCTYPE fontconfig SYSTEM \"urn:fontconfig:fonts.dtd\">\n"
               "<fontconfig>\n"
               "  <include ignore_missing=\"yes\">/etc/fonts/fonts.conf</include>\n"
               "  <match target=\"pattern\">\n"
               "    <test name=\"family\"><string>Tahoma</string></test>\n"
               "    <edit name=\"family\" mode=\"prepend\" binding=\"strong\">"
               "<string>"
            << kOtherFamily
            << "</string></edit>\n"
               "  </match>\n"
               "</fontconfig>\n";
        setenv("FONTCONFIG_FILE", config.c_str(), 1);
        m_server = std::make_unique<iotest::VirtualXServer>("1280x1024x24");
        ASSERT_EQ(m_server->Failure(), "");
        setenv("QT_QPA_PLATFORM", "xcb", 1);
    }
    void TearDown() override {
        m_server.reset();
        std::error_code error;
        std::filesystem::remove_all(m_folder, error);
    }

private:
    std::filesystem::path m_folder;
    std::unique_ptr<iotest::VirtualXServer> m_server;
};

// Registered first: the application of the next environment connects to its display.
[[maybe_unused]] auto* const g_display =
    ::testing::AddGlobalTestEnvironment(new OtherDisplayEnvironment);

[[maybe_unused]] auto* const g_environment = ::testing::AddGlobalTestEnvironment(
    new apptest::ApplicationEnvironment(examplestest::ExamplePlugins()));

std::vector<char> Bytes(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

std::vector<std::string> ShippedPatches() {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(ZTR_EXAMPLES_DIR)) {
        if (entry.path().extension() == ".ztr")
            names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

TEST(ExampleResave, EveryExampleSavedUnchangedUnderAnotherFontKeepsItsBytes) {
    ASSERT_EQ(QApplication::platformName().toStdString(), "xcb");
    // The display draws blocks in another face than the one the examples were written with.
    ASSERT_EQ(QFontInfo(ztr::BlockFont()).family().toStdString(), kOtherFamily);

    ProgramRun run;
    ASSERT_TRUE(run.Start());
    CMainFrame& frame = run.frame();
    frame.showMaximized();
    const std::filesystem::path folder = run.folder() / "examples";
    std::filesystem::copy(ZTR_EXAMPLES_DIR, folder, std::filesystem::copy_options::recursive);

    const std::vector<std::string> patches = ShippedPatches();
    ASSERT_GT(patches.size(), 40u);
    std::vector<std::string> changed;
    for (const std::string& name : patches) {
        SCOPED_TRACE(name);
        const std::filesystem::path path = folder / name;
        ASSERT_TRUE(run.app().OpenDocumentFile(path.c_str()));
        CZontaraDoc* pDocument = run.ActiveDocument();
        ASSERT_NE(pDocument, nullptr);
        ASSERT_EQ(pDocument->GetPathName(), path.string());
        mwtest::Pump();  // the notices the blocks posted as they loaded
        if (name == "tracking.ztr") {
            ASSERT_TRUE(QDir().mkpath(QStringLiteral(ZTR_SCREENSHOT_DIR)));
            EXPECT_TRUE(frame.grab().save(QStringLiteral(ZTR_SCREENSHOT_DIR) +
                                          "/example_resave_tracking.png"));
        }
        std::filesystem::resize_file(path, 0);
        ASSERT_TRUE(Trigger(frame, kCmdFileSave));
        if (Bytes(path) != Bytes(std::filesystem::path(ZTR_EXAMPLES_DIR) / name))
            changed.push_back(name);
        // A block that reports a value of its own after the save marks the patch changed
        // again; Close then asks, and the patch is left as saved.
        if (pDocument->IsModified())
            mwtest::AnswerMessageBox(QMessageBox::No);
        ASSERT_TRUE(Trigger(frame, kCmdFileClose));
    }
    EXPECT_EQ(changed, std::vector<std::string>{});
}

}  // namespace
