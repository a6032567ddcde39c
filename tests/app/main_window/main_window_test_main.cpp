// The generic block and datatype libraries registered once in the test's registry, and a widget
// application on the offscreen platform for the main window.
#include "app_test_environment.h"

namespace {

[[maybe_unused]] auto* const g_environment =
    ::testing::AddGlobalTestEnvironment(new apptest::ApplicationEnvironment(
        {ZTR_MATH_DATATYPE_PATH, ZTR_GENERIC_DATATYPE_PATH, ZTR_GENERIC_LIBRARY_PATH}));

}  // namespace
