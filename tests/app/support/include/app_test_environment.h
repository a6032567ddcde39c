// A test program's environment for the shell: plug-in libraries registered in the test's
// registry and a widget application (headless unless the caller chose a platform) that lives
// until the last test has run.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "datatype_test_support.h"

class QApplication;

namespace apptest {

class ApplicationEnvironment : public dttest::RegisteredLibraries {
public:
    explicit ApplicationEnvironment(std::vector<std::string> libraryPaths);
    ~ApplicationEnvironment() override;
    void SetUp() override;
    void TearDown() override;

private:
    int m_argc = 1;
    char m_name[8] = "zontara";
    char* m_argv[2] = {m_name, nullptr};
    std::unique_ptr<QApplication> m_pApp;
};

}  // namespace apptest
