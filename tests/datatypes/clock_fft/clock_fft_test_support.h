// Helpers of the clock and FFT buffer tests: the shared datatype test helpers, with both libraries
// registered once per test program.
#pragma once

#include "datatype_test_support.h"
#include "zontara/contract_ids.h"

namespace clockffttest {

using namespace dttest;

}  // namespace clockffttest
