#include "app_test_environment.h"

#include <QtWidgets/QApplication>

#include <cstdlib>

namespace apptest {

ApplicationEnvironment::ApplicationEnvironment(std::vector<std::string> libraryPaths)
    : RegisteredLibraries(std::move(libraryPaths)) {}

ApplicationEnvironment::~ApplicationEnvironment() = default;

void ApplicationEnvironment::SetUp() {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    m_pApp = std::make_unique<QApplication>(m_argc, m_argv);
    // The program ends when its main frame's close goes through, not when a window hides.
    QApplication::setQuitOnLastWindowClosed(false);
    RegisteredLibraries::SetUp();
}

void ApplicationEnvironment::TearDown() {
    RegisteredLibraries::TearDown();
    m_pApp.reset();
}

}  // namespace apptest
