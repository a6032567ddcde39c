#include "clock_fft_test_support.h"

namespace clockffttest {

namespace {

[[maybe_unused]] const auto* const kEnvironment = ::testing::AddGlobalTestEnvironment(
    new RegisteredLibraries({ZTR_CLOCK_DATATYPE_PATH, ZTR_SOUND_ANALYSIS_DATATYPE_PATH}));

}  // namespace

}  // namespace clockffttest
