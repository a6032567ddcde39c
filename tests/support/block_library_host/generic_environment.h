// The test program's set-up: its datatype libraries and its block library registered into the
// test's own registry, COM started, and the block library's class factory at hand for creating
// any of its components (registered or not).
#pragma once

#include <string>
#include <vector>

#include "datatype_test_support.h"
#include "platform/guid.h"
#include "zontara/block.h"

namespace gentest {

using dttest::Bytes;
using dttest::Ptr;

// The set-up registering `registered` in order and creating blocks from `blockLibrary`.
::testing::Environment* MakeEnvironment(std::vector<std::string> registered,
                                        std::string blockLibrary);

#ifdef ZTR_TEST_BLOCK_LIBRARY_PATH
// The set-up of the libraries the test program's support target names. Add once per program:
//   ::testing::AddGlobalTestEnvironment(gentest::MakeEnvironment());
inline ::testing::Environment* MakeEnvironment() {
    return MakeEnvironment({ZTR_TEST_REGISTERED_PATHS}, ZTR_TEST_BLOCK_LIBRARY_PATH);
}
#endif

// A new block of the library, created through its exported class factory with the component's
// class id (so that the class picks its variant from it); fails the test when it cannot.
Ptr<IZontaraBlockEx> CreateBlock(REFCLSID clsid);

// An object of a registered datatype, initialised with initData (NULL init data when empty).
Ptr<IZontaraDatatype> CreateDatatype(REFCLSID clsid, const Bytes& initData = {});

// The handle of the block library, loaded for the test program's life once the set-up is made.
void* LibraryHandle();

}  // namespace gentest
