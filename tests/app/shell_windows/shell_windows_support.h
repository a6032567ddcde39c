// The program started as a user starts it on the example patch, for the tests of its windows.
#pragma once

#include <gtest/gtest.h>

#include <QtWidgets/QApplication>

#include <memory>

#include "zontara/app/shell/app_settings.h"
#include "zontara/app/shell/main_frame.h"
#include "zontara/app/shell/zontara_app.h"

namespace shelltest {

inline void Pump(int nTimes = 10) {
    for (int i = 0; i < nTimes; ++i) {
        QApplication::processEvents();
    }
}

class RunningProgram : public testing::Test {
protected:
    void SetUp() override {
        CAppSettings::InitProfileKey();
        CAppSettings::ClearAllSettings();
        app = std::make_unique<CZontaraApp>(std::vector<std::string>{"zontara", ZTR_EXAMPLE_PATCH});
        ASSERT_TRUE(app->InitApplication());
        ASSERT_TRUE(app->InitInstance());
        frame = app->GetMainFrame();
        ASSERT_NE(frame, nullptr);
        frame->resize(1100, 720);
        Pump();
        ASSERT_NE(app->GetActiveView(), nullptr);
    }
    void TearDown() override {
        if (app != nullptr) {
            app->ExitInstance();
            app.reset();
        }
    }

    std::unique_ptr<CZontaraApp> app;
    CMainFrame* frame = nullptr;
};

}  // namespace shelltest
