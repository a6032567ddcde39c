// The GUI application of a test program whose tests show widgets: made before the first test and
// ended after the last, before the program's static objects go (Qt's own, which the test
// library's input devices hold, must outlive it). Add once per test program:
//   ::testing::AddGlobalTestEnvironment(new mathtest::GuiEnvironment);
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <memory>

namespace mathtest {

class GuiEnvironment : public ::testing::Environment {
public:
    void SetUp() override { m_app = std::make_unique<QApplication>(m_argc, m_argv); }
    void TearDown() override { m_app.reset(); }

private:
    int m_argc = 1;
    char m_name[16] = "gui-test";
    char* m_argv[2] = {m_name, nullptr};
    std::unique_ptr<QApplication> m_app;
};

}  // namespace mathtest
