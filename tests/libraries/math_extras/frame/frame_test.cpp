// What the extra math library's table holds beyond the identities the library frame test pins: the
// ProgIDs that two lines share, and the blocks that one class serves for two lines.
#include <gtest/gtest.h>

#include <string>

#include "library_exports.h"
#include "math_clsids.h"
#include "math_host.h"
#include "platform/guid.h"
#include "zontara/sdk/plugin_exports.h"

namespace {

const ::testing::Environment* const kEnvironment =
    ::testing::AddGlobalTestEnvironment(mathtest::MakeEnvironment());

// Two registered lines of one name and company share one ProgID key, which names the line
// registered later; both class keys keep their own entries.
TEST(MathExtrasLibrary, ASharedProgIdNamesTheLaterRegisteredLine) {
    void* library = mathtest::LibraryHandle();
    const auto count = tabletest::Export<ZTR_PFN_GetNumOfComponents>(library, "GetNumOfComponents");
    const auto clsidAt = tabletest::Export<ZTR_PFN_GetCLSID>(library, "GetCLSID");
    const auto progIdAt = tabletest::Export<ZTR_PFN_GetText>(library, "GetProgID");
    const auto registered = [&](int i) { return dttest::KeyExists(dttest::ClassKey(*clsidAt(i))); };
    for (int i = 0; i < count(); ++i) {
        if (!registered(i))
            continue;
        const std::string progId = progIdAt(i);
        int owner = i;
        for (int later = i + 1; later < count(); ++later) {
            if (registered(later) && progIdAt(later) == progId)
                owner = later;
        }
        SCOPED_TRACE(progId);
        EXPECT_EQ(dttest::Text(progId + "\\CLSID"), ztr::GuidToString(*clsidAt(owner)));
        EXPECT_EQ(dttest::Text(dttest::ClassKey(*clsidAt(i)) + "\\ProgID"), progId);
    }
}

// One class serves "Constant" and "ConstantSync": a polling source with a period, and a passive
// block driven by an input of any datatype.
TEST(MathExtrasLibrary, ConstantAndConstantSyncAreTwoVariantsOfOneClass) {
    mathtest::MathHost timed(CLSID_MathMatrixConstant);
    mathtest::MathHost sync(CLSID_MathMatrixConstantSync);
    ZTR_BLOCK_INFO* t = timed.Info();
    ZTR_BLOCK_INFO* s = sync.Info();
    EXPECT_EQ(t->dwExecutionFlags, 2u);
    EXPECT_EQ(t->dwSchedulerFlags, 1u);
    EXPECT_EQ(t->iNumInputs, 0);
    ASSERT_EQ(t->iNumParams, 5);
    EXPECT_STREQ(t->pParam[4].pchName, "Period");
    EXPECT_STREQ(t->pParam[4].pchUnit, "ms");
    EXPECT_EQ(s->dwExecutionFlags, 4u);
    EXPECT_EQ(s->dwSchedulerFlags, 2u);
    ASSERT_EQ(s->iNumInputs, 1);
    EXPECT_STREQ(s->pInput[0].pchName, "Sync in");
    EXPECT_EQ(s->pInput[0].clsidDataType, GUID_NULL);
    EXPECT_EQ(s->pInput[0].iidDataType, IID_IZontaraDatatype);
    EXPECT_EQ(s->iNumParams, 4);
    EXPECT_EQ(sync.SetInt(4, 50), E_FAIL);
}

}  // namespace
