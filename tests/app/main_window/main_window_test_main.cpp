// The generic block and datatype libraries registered once in the test's registry, and a widget
// application on the offscreen platform for the main window.
#include <QtWidgets/QApplication>

#include <memory>

#include "datatype_test_support.h"

namespace {

class MainWindowEnvironment : public dttest::RegisteredLibraries {
public:
    MainWindowEnvironment()
        : RegisteredLibraries(
              {ZTR_MATH_DATATYPE_PATH, ZTR_GENERIC_DATATYPE_PATH, ZTR_GENERIC_LIBRARY_PATH}) {}
    void SetUp() override {
        m_pApp = std::make_unique<QApplication>(m_argc, m_argv);
        QApplication::setQuitOnLastWindowClosed(false);
        RegisteredLibraries::SetUp();
    }
    void TearDown() override {
        RegisteredLibraries::TearDown();
        m_pApp.reset();
    }

private:
    int m_argc = 1;
    char m_name[8] = "zontara";
    char* m_argv[2] = {m_name, nullptr};
    std::unique_ptr<QApplication> m_pApp;
};

[[maybe_unused]] auto* const g_environment =
    ::testing::AddGlobalTestEnvironment(new MainWindowEnvironment);

}  // namespace
