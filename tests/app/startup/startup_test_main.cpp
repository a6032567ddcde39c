// The sample block library registered once in the test's registry, and a widget application on
// the offscreen platform for the main frame.
#include "app_test_environment.h"
#include "startup_test_support.h"

namespace {

class StartupEnvironment : public apptest::ApplicationEnvironment {
public:
    StartupEnvironment() : ApplicationEnvironment({ZTR_SAMPLE_LIBRARY_PATH}) {}
    void TearDown() override {
        startuptest::RemoveTempFiles();
        ApplicationEnvironment::TearDown();
    }
};

[[maybe_unused]] auto* const g_environment =
    ::testing::AddGlobalTestEnvironment(new StartupEnvironment);

}  // namespace
