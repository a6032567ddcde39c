// The extra math library as a whole: its 56-line component table (identity of every line, at its
// index), which lines its self-registration writes, the ProgIDs that two lines share, and the
// blocks that one class serves for two lines.
#include <gtest/gtest.h>

#include <string>

#include "library_table_checks.h"
#include "math_clsids.h"
#include "math_host.h"
#include "platform/guid.h"
#include "zontara/sdk/plugin_exports.h"

namespace {

const ::testing::Environment* const kEnvironment =
    ::testing::AddGlobalTestEnvironment(mathtest::MakeEnvironment());

struct Component {
    const char* name;
    const char* clsid;
    const char* company;
    const char* version;
    const char* libraries;
    // Written by the self-registration and made by the class factory: the blocks that work.
    bool available;
};

// In component-index order.
const Component kComponents[] = {
    {"AlphaFilter", "{A5E18FEF-3868-4C51-A341-005EDBC46B26}",
     "Kelvora - Qarn - University of Velmora", "1.0", "Math.Scalar", true},
    {"ConstantFromFile", "{A87A6D16-2F37-11D5-8F57-0050DAE04133}", "Qarn_-_University_of_Velmora",
     "2.3", "Math.Matrix.Input;Input.Math.Matrix", true},
    {"ConstantFromFile_Sync", "{AD3852E1-5489-11D5-8131-C0F0F514CA75}",
     "Qarn_-_University_of_Velmora", "2.3", "Math.Matrix.Input;Input.Math.Matrix", true},
    {"ExtractWithIndex", "{B74A0ED6-5CCE-11D5-90CE-ADC3C9513536}",
     "Kelvora - Qarn - University of Velmora", "1.0", "Math.Matrix", true},
    {"InvalidHandler", "{CA89FDDC-7FD5-4934-AD14-931C63E01D15}", "Kelvora", "1.0", "Math.Matrix",
     true},
    {"LogToFile", "{A668D9CB-BC36-4958-A750-8142372EF3E5}", "Kelvora", "1.0",
     "Math.Scalar.Output;Output.Math.Scalar", true},
    {"Concatenate", "{82D66A28-0160-41A3-A9BD-9BC6F19F0A7B}", "KELVORA_QARN", "1.0", "Math.Matrix",
     true},
    {"BinaryOp", "{14B5A038-F0DC-43F6-AF12-377EDBEDA339}", "QARN_KELVORA", "2.2.2", "Math.Matrix",
     true},
    {"BinaryOpBitwise", "{040E6DA3-BF12-4B52-8B3F-4B900D54C82F}", "QARN_KELVORA", "2.2.2",
     "Math.Matrix", true},
    {"BinaryOpLogical", "{7F0521F0-7B26-4BC5-AFBA-5AB8DB69D98B}", "QARN_KELVORA", "2.2.2",
     "Math.Matrix", true},
    {"Constant", "{5AA878D9-117C-46B3-823D-9CBD2D9F7D6E}", "QARN_KELVORA", "2.2.2",
     "Input.Math.Matrix;Math.Matrix.Input", true},
    {"ConstantSync", "{7F066896-988D-451E-8D23-4B7DD1B0CA2D}", "QARN_KELVORA", "2.2.2",
     "Input.Math.Matrix;Math.Matrix.Input", true},
    {"GetDescription", "{C8670BA2-2F40-4929-89D6-897036502F0D}", "QARN_KELVORA", "2.2.2",
     "Math.Matrix", true},
    {"Generator", "{E1B26E83-F3B8-4BBE-9DEE-C455088E61FA}", "QARN_KELVORA", "2.2.2",
     "Input.Math.Matrix;Math.Matrix.Input", true},
    {"GeneratorSync", "{7CE8C80C-E305-47CE-8EE8-CF88BE589E31}", "QARN_KELVORA", "2.2.2",
     "Input.Math.Matrix;Math.Matrix.Input", true},
    {"MatrixLogToFile", "{DF97D517-DA8F-4EBC-8C41-10BA08DD74CB}", "Kelvora", "1.0",
     "Math.Matrix.Output;Output.Math.Matrix", true},
    {"ItemsOperation", "{E03696C1-D6BB-11D5-8131-BA3B4B8D540F}",
     "Kelvora - Qarn - University of Velmora", "1.0", "Math.Matrix", true},
    {"Saturate", "{338A9884-1A9B-42F0-B94A-2E7D56D837D7}", "QARN_KELVORA", "2.2.2", "Math.Matrix",
     true},
    {"MatrixToScalar", "{606EF440-15ED-44DE-9BA1-207BC0421055}", "Kelvora", "2.2",
     "Math.Matrix;Math.Scalar", true},
    {"Transpose", "{85B409C0-3F12-443A-89D1-63A68C9A1CE9}", "QARN_KELVORA", "2.2.2", "Math.Matrix",
     true},
    {"UnaryOp", "{5BA73745-585F-4C64-9810-CF8F26F26D58}", "QARN_KELVORA", "2.2.2", "Math.Matrix",
     true},
    {"UnaryOpBitwise", "{04523D76-E57E-4393-98D3-F0A683FFB9A4}", "QARN_KELVORA", "2.2.2",
     "Math.Matrix", true},
    {"UnaryOpLogical", "{0DDBD08E-55E7-45F7-BDAA-8C0E607133A0}", "QARN_KELVORA", "2.2.2",
     "Math.Matrix", true},
    {"MaxMin", "{D085D5C8-DB30-47FC-9B3B-4CB2F93FC103}", "Kelvora - Qarn - University of Velmora",
     "1.0", "Math.Scalar", true},
    {"RandomGenerator", "{101CF043-B04D-11D5-8131-8C647CD13772}",
     "Kelvora - Qarn - University of Velmora", "1.0", "Math.Scalar.Input;Input.Math.Scalar", true},
    {"RandomGeneratorSync", "{101CF044-B04D-11D5-8131-8C647CD13772}",
     "Kelvora - Qarn - University of Velmora", "1.0", "Math.Scalar.Input;Input.Math.Scalar", true},
    {"Rescaler", "{2928D7F9-370B-4D8D-B8F0-FE831210053C}", "Kelvora_-_Qarn_-_University_of_Velmora",
     "2.0", "Math.Scalar", true},
    {"RunningOperation", "{97773341-CF81-11D5-8131-DA2B64F51A77}",
     "Kelvora - Qarn - University of Velmora", "1.0", "Math.Scalar", true},
    {"BinaryOpBitwise", "{DC39DD67-CB45-4D5D-B11B-333B79D44AA3}", "QARN_KELVORA", "2.2.2",
     "Math.Scalar", true},
    {"BinaryOpLogical", "{C4EE30EA-B27E-4C92-A74D-5DE39E04C58A}", "QARN_KELVORA", "2.2.2",
     "Math.Scalar", true},
    {"Constant", "{79325E06-0EDA-46E2-A846-91AE306F628D}", "QARN_KELVORA", "2.2.2",
     "Unsupported.Math.Scalar.Input", true},
    {"ConstantSyncIn", "{DA8E4716-38E8-4DC3-8119-94D181376ED6}", "QARN_KELVORA", "2.2.2",
     "Unsupported.Math.Scalar.Input", true},
    {"Description", "{849964CF-C02B-4882-9C7E-133F79EB8B53}", "QARN_KELVORA", "2.2.2",
     "Math.Scalar", true},
    {"Generator", "{FB77189C-C9BD-43DA-83F8-A164438B8A85}", "QARN_KELVORA", "2.2.2",
     "Input.Math.Scalar;Math.Scalar.Input", true},
    {"GeneratorSyncIn", "{9352473A-4204-4201-B638-33F5010F0381}", "QARN_KELVORA", "2.2.2",
     "Input.Math.Scalar;Math.Scalar.Input", true},
    {"Saturate", "{4B3E2CC3-2F13-4D3A-8CF2-75655762A903}", "QARN_KELVORA", "2.2.2", "Math.Scalar",
     true},
    {"ScalarToMatrix", "{F28B6D5C-AFF7-4FB4-ABD6-F4385FF55EE2}", "Kelvora", "2.2",
     "Math.Matrix;Math.Scalar", true},
    {"UnaryOpBitwise", "{53F17F9A-BE97-40B9-BEC2-76E690F915D3}", "QARN_KELVORA", "2.2.2",
     "Math.Scalar", true},
    {"UnaryOpLogical", "{57DED361-6151-461A-A57F-978ACCB1F76B}", "QARN_KELVORA", "2.2.2",
     "Math.Scalar", true},
    {"ThreshCondition", "{EC8CABCD-BE03-45F6-847C-509C2DDD562D}", "QARN_KELVORA", "2.2.2",
     "Math.Scalar", true},
    {"ThreshCondition", "{64B0CECE-52F9-45A2-947C-1B0E3E4969F3}", "QARN_KELVORA", "2.2.2",
     "Unsupported.Math.Scalar", true},
    {"ConcatenateVectors", "{4E090702-53B8-11D5-8131-E61A33C4137E}", "Qarn_-_University_of_Velmora",
     "2.3", "Unsupported.Math.Matrix.VectorConcatenators", true},
    {"ConcatenateVectors_Sync", "{C02621A5-547C-11D5-8131-C0F0F514CA75}",
     "Qarn_-_University_of_Velmora", "2.3", "Unsupported.Math.Matrix.VectorConcatenators", true},
    {"VectorComposer2", "{0AA1F9E1-53AE-11D5-8131-E61A33C4137E}", "Qarn_-_University_of_Velmora",
     "2.3", "Math.Matrix.VectorConcatenators", true},
    {"VectorConcatenator2_Sync", "{C02621A1-547C-11D5-8131-C0F0F514CA75}",
     "Qarn_-_University_of_Velmora", "2.3", "Math.Matrix.VectorConcatenators", true},
    {"VectorConcatenator3", "{0AA1F9E2-53AE-11D5-8131-E61A33C4137E}",
     "Qarn_-_University_of_Velmora", "2.3", "Math.Matrix.VectorConcatenators", true},
    {"VectorConcatenator3_Sync", "{C02621A2-547C-11D5-8131-C0F0F514CA75}",
     "Qarn_-_University_of_Velmora", "2.3", "Math.Matrix.VectorConcatenators", true},
    {"VectorConcatenator4", "{4E090701-53B8-11D5-8131-E61A33C4137E}",
     "Qarn_-_University_of_Velmora", "2.3", "Math.Matrix.VectorConcatenators", true},
    {"VectorConcatenator4_Sync", "{C02621A3-547C-11D5-8131-C0F0F514CA75}",
     "Qarn_-_University_of_Velmora", "2.3", "Math.Matrix.VectorConcatenators", true},
    {"VectorDecomposer2", "{420E1777-21C0-41EA-878D-DD7AF726CC12}", "Qarn_-_University_of_Velmora",
     "2.3", "Math.Matrix.VectorDecomposers", true},
    {"VectorDecomposer3", "{D970B602-4DF9-4D6A-9068-0282576E1F6D}", "Qarn_-_University_of_Velmora",
     "2.3", "Math.Matrix.VectorDecomposers", true},
    {"VectorDecomposer4", "{32CC7B16-018E-4527-A49C-6FA154C21986}", "Qarn_-_University_of_Velmora",
     "2.3", "Math.Matrix.VectorDecomposers", true},
    {"VectorDistance", "{3FBC48F6-4B18-11D5-8131-E1D648E2FC6D}",
     "Kelvora - Qarn - University of Velmora", "1.0", "Math.Matrix", true},
    {"VectorSequenceFromFile", "{C3346161-2F40-11D5-8F57-0050DAE04133}",
     "Qarn_-_University_of_Velmora", "2.3", "Math.Matrix.Input;Input.Math.Matrix", true},
    {"VectorSequenceFromFile_Sync", "{99D08801-552C-11D5-8131-AE252DB51575}",
     "Qarn_-_University_of_Velmora", "2.3", "Math.Matrix.Input;Input.Math.Matrix", true},
    {"VectorSplitter", "{C90BB978-BC6E-4E82-A880-75CDBCD47820}", "Qarn_-_University_of_Velmora",
     "2.3", "Math.Matrix.VectorDecomposers", true},
};

CLSID ClassOf(const Component& c) {
    return tabletest::ClassOf(c);
}

std::string ProgIdOf(const Component& c) {
    return tabletest::ProgIdOf(c, "Math");
}

TEST(MathExtrasLibrary, ExportsEveryLineOfTheTableAtItsIndex) {
    tabletest::ExpectExportsEveryLineAtItsIndex<Component>(mathtest::LibraryHandle(), kComponents,
                                                           "Math");
    const auto getClsid =
        tabletest::Export<ZTR_PFN_GetCLSID>(mathtest::LibraryHandle(), "GetCLSID");
    EXPECT_EQ(*getClsid(7), CLSID_MathMatrixBinaryOp);
}

// The catalog shows what the registration wrote: the blocks that work, each under its own class
// key; a line whose block is not written yet is neither registered nor made by the factory.
TEST(MathExtrasLibrary, RegistersAndMakesOnlyTheBlocksThatWork) {
    for (const Component& c : kComponents) {
        SCOPED_TRACE(c.name);
        tabletest::ExpectClassKey(c, c.available);
        mathtest::Ptr<IZontaraBlockEx> block;
        const HRESULT created = mathtest::TryCreateBlock(ClassOf(c), &block);
        if (c.available) {
            EXPECT_EQ(created, S_OK);
            EXPECT_EQ(dttest::Text(dttest::ClassKey(ClassOf(c)) + "\\ZtrLibraries"), c.libraries);
        } else {
            EXPECT_EQ(created, CLASS_E_CLASSNOTAVAILABLE);
            EXPECT_FALSE(block);
        }
    }
}

// Two registered lines of one name and company share one ProgID key, which names the line
// registered later; both class keys keep their own entries.
TEST(MathExtrasLibrary, ASharedProgIdNamesTheLaterRegisteredLine) {
    for (const Component& c : kComponents) {
        if (!c.available)
            continue;
        const Component* owner = &c;
        for (const Component& other : kComponents) {
            if (other.available && ProgIdOf(other) == ProgIdOf(c))
                owner = &other;
        }
        SCOPED_TRACE(c.name);
        EXPECT_EQ(dttest::Text(ProgIdOf(c) + "\\CLSID"), ztr::GuidToString(ClassOf(*owner)));
        EXPECT_EQ(dttest::Text(dttest::ClassKey(ClassOf(c)) + "\\ProgID"), ProgIdOf(c));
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
