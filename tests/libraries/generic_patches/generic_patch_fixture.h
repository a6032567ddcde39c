// What the generic patch tests share: the generic block library and the datatype libraries
// registered for the test program, and a patch fixture that adds the library's blocks through the
// catalog by class id, sets their design-time parameters and links their pins.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "patch_test_support.h"
#include "platform/guid.h"
#include "zontara/core/param_value.h"

namespace genpatch {

// A design-time parameter of a block: its ID and its value.
using Param = std::pair<int, CParamValue>;

constexpr DWORD kRequired = ZTRIF_REQUIRED_INITIALIZATION | ZTRIF_REQUIRED_EXECUTION;

class GenericPatchTest : public patchtest::PatchTest {
protected:
    // The catalog's block of the class, added under the name with the parameters set in order;
    // NULL (test failed) when the catalog does not list the class.
    CBlockInstance* AddGeneric(REFCLSID clsid, const std::string& name,
                               const std::vector<Param>& params = {});
    // An active test block writing 1, 2, 3 ... on its output, one per pass.
    CBlockInstance* AddSource(const std::string& name);
    // A passive test block with one scalar input, run when a new value arrives, that records it.
    CBlockInstance* AddSink(const std::string& name);
    // Output nOutput of the producer into input nInput of the consumer.
    void LinkPins(CBlockInstance* pProducer, int nOutput, CBlockInstance* pConsumer, int nInput);
    // The values a sink received, in order.
    static std::vector<double> Received(const CBlockInstance* pSink);
    // Locks and starts the patch; false (test failed) when either refuses.
    bool Run();
    // Stops and unlocks the patch.
    void Halt();

    // A new empty patch in place of the current one, which must be unlocked.
    void NewPatch();

    // A path in a fresh folder of this test's own (removed when the test ends).
    std::string TempPath(const std::string& name) const;
    static std::string ReadFile(const std::string& path);

    GenericPatchTest();
    ~GenericPatchTest() override;

private:
    std::string m_tempFolder;
};

}  // namespace genpatch
