// The test program's set-up: the generic and math datatype libraries and the generic block
// library registered into the test's own registry, COM started, and the block library's class
// factory at hand for creating any of its components (registered or not).
#pragma once

#include <string>

#include "datatype_test_support.h"
#include "platform/guid.h"
#include "zontara/block.h"

namespace gentest {

using dttest::Bytes;
using dttest::Ptr;

// Add once per test program:
//   ::testing::AddGlobalTestEnvironment(gentest::MakeEnvironment());
::testing::Environment* MakeEnvironment();

// A new block of the library, created through its exported class factory with the component's
// class id (so that the class picks its variant from it); fails the test when it cannot.
Ptr<IZontaraBlockEx> CreateBlock(REFCLSID clsid);

// An object of a registered datatype, initialised with initData (NULL init data when empty).
Ptr<IZontaraDatatype> CreateDatatype(REFCLSID clsid, const Bytes& initData = {});

// The handle of the block library, loaded for the test program's life.
void* LibraryHandle();

}  // namespace gentest
