// The components of the table whose blocks are not written yet. Each keeps its place in the
// table (its component index and its identity) but is neither registered by the library's
// self-registration nor made by the class factory, so the host never offers a block that does
// not work. A block that is written replaces its line here by its own entry.
#include "math_block.h"
#include "math_clsids.h"

namespace {

// The class factory's answer for a component that exists only as a table line.
HRESULT CreatePendingComponent(IUnknown** ppNewComponent, const CLSID* /*pCLSID*/) {
    *ppNewComponent = nullptr;
    return CLASS_E_CLASSNOTAVAILABLE;
}

}  // namespace

#define MATH_PENDING(entry, ...)                                                            \
    extern const ZtrComponentEntry ZTR_COMPONENT_ENTRY_NAME(entry);                         \
    constinit const ZtrComponentEntry ZTR_COMPONENT_ENTRY_NAME(entry) = ZtrComponentEntry { \
        ZtrComponentMeta __VA_ARGS__, &CreatePendingComponent                               \
    }

MATH_PENDING(MathAlphaFilter,
             {&CLSID_MathAlphaFilter, "AlphaFilter", "Kelvora - Qarn - University of Velmora",
              "1.0", "Math.Scalar", false});
MATH_PENDING(MathMatrixGenerator, {&CLSID_MathMatrixGenerator, "Generator", "QARN_KELVORA", "2.2.2",
                                   "Input.Math.Matrix;Math.Matrix.Input", false});
MATH_PENDING(MathMatrixGeneratorSync,
             {&CLSID_MathMatrixGeneratorSync, "GeneratorSync", "QARN_KELVORA", "2.2.2",
              "Input.Math.Matrix;Math.Matrix.Input", false});
MATH_PENDING(MathMaxMin, {&CLSID_MathMaxMin, "MaxMin", "Kelvora - Qarn - University of Velmora",
                          "1.0", "Math.Scalar", false});
MATH_PENDING(MathRandomGenerator, {&CLSID_MathRandomGenerator, "RandomGenerator",
                                   "Kelvora - Qarn - University of Velmora", "1.0",
                                   "Math.Scalar.Input;Input.Math.Scalar", false});
MATH_PENDING(MathRandomGeneratorSync, {&CLSID_MathRandomGeneratorSync, "RandomGeneratorSync",
                                       "Kelvora - Qarn - University of Velmora", "1.0",
                                       "Math.Scalar.Input;Input.Math.Scalar", false});
MATH_PENDING(MathRescaler, {&CLSID_MathRescaler, "Rescaler",
                            "Kelvora_-_Qarn_-_University_of_Velmora", "2.0", "Math.Scalar", false});
MATH_PENDING(MathRunningOperation,
             {&CLSID_MathRunningOperation, "RunningOperation",
              "Kelvora - Qarn - University of Velmora", "1.0", "Math.Scalar", false});
MATH_PENDING(MathScalarBinaryOpBitwise, {&CLSID_MathScalarBinaryOpBitwise, "BinaryOpBitwise",
                                         "QARN_KELVORA", "2.2.2", "Math.Scalar", false});
MATH_PENDING(MathScalarBinaryOpLogical, {&CLSID_MathScalarBinaryOpLogical, "BinaryOpLogical",
                                         "QARN_KELVORA", "2.2.2", "Math.Scalar", false});
MATH_PENDING(MathScalarConstant, {&CLSID_MathScalarConstant, "Constant", "QARN_KELVORA", "2.2.2",
                                  "Unsupported.Math.Scalar.Input", false});
MATH_PENDING(MathScalarConstantSyncIn,
             {&CLSID_MathScalarConstantSyncIn, "ConstantSyncIn", "QARN_KELVORA", "2.2.2",
              "Unsupported.Math.Scalar.Input", false});
MATH_PENDING(MathScalarDescription, {&CLSID_MathScalarDescription, "Description", "QARN_KELVORA",
                                     "2.2.2", "Math.Scalar", false});
MATH_PENDING(MathScalarGenerator, {&CLSID_MathScalarGenerator, "Generator", "QARN_KELVORA", "2.2.2",
                                   "Input.Math.Scalar;Math.Scalar.Input", false});
MATH_PENDING(MathScalarGeneratorSyncIn,
             {&CLSID_MathScalarGeneratorSyncIn, "GeneratorSyncIn", "QARN_KELVORA", "2.2.2",
              "Input.Math.Scalar;Math.Scalar.Input", false});
MATH_PENDING(MathScalarSaturate, {&CLSID_MathScalarSaturate, "Saturate", "QARN_KELVORA", "2.2.2",
                                  "Math.Scalar", false});
MATH_PENDING(MathScalarUnaryOpBitwise, {&CLSID_MathScalarUnaryOpBitwise, "UnaryOpBitwise",
                                        "QARN_KELVORA", "2.2.2", "Math.Scalar", false});
MATH_PENDING(MathScalarUnaryOpLogical, {&CLSID_MathScalarUnaryOpLogical, "UnaryOpLogical",
                                        "QARN_KELVORA", "2.2.2", "Math.Scalar", false});
MATH_PENDING(MathThreshCondition, {&CLSID_MathThreshCondition, "ThreshCondition", "QARN_KELVORA",
                                   "2.2.2", "Math.Scalar", false});
MATH_PENDING(MathThreshConditionOld, {&CLSID_MathThreshConditionOld, "ThreshCondition",
                                      "QARN_KELVORA", "2.2.2", "Unsupported.Math.Scalar", false});
MATH_PENDING(MathConcatenateVectors,
             {&CLSID_MathConcatenateVectors, "ConcatenateVectors", "Qarn_-_University_of_Velmora",
              "2.3", "Unsupported.Math.Matrix.VectorConcatenators", false});
MATH_PENDING(MathConcatenateVectorsSync,
             {&CLSID_MathConcatenateVectorsSync, "ConcatenateVectors_Sync",
              "Qarn_-_University_of_Velmora", "2.3", "Unsupported.Math.Matrix.VectorConcatenators",
              false});
MATH_PENDING(MathVectorComposer2,
             {&CLSID_MathVectorComposer2, "VectorComposer2", "Qarn_-_University_of_Velmora", "2.3",
              "Math.Matrix.VectorConcatenators", false});
MATH_PENDING(MathVectorConcatenator2Sync,
             {&CLSID_MathVectorConcatenator2Sync, "VectorConcatenator2_Sync",
              "Qarn_-_University_of_Velmora", "2.3", "Math.Matrix.VectorConcatenators", false});
MATH_PENDING(MathVectorConcatenator3,
             {&CLSID_MathVectorConcatenator3, "VectorConcatenator3", "Qarn_-_University_of_Velmora",
              "2.3", "Math.Matrix.VectorConcatenators", false});
MATH_PENDING(MathVectorConcatenator3Sync,
             {&CLSID_MathVectorConcatenator3Sync, "VectorConcatenator3_Sync",
              "Qarn_-_University_of_Velmora", "2.3", "Math.Matrix.VectorConcatenators", false});
MATH_PENDING(MathVectorConcatenator4,
             {&CLSID_MathVectorConcatenator4, "VectorConcatenator4", "Qarn_-_University_of_Velmora",
              "2.3", "Math.Matrix.VectorConcatenators", false});
MATH_PENDING(MathVectorConcatenator4Sync,
             {&CLSID_MathVectorConcatenator4Sync, "VectorConcatenator4_Sync",
              "Qarn_-_University_of_Velmora", "2.3", "Math.Matrix.VectorConcatenators", false});
MATH_PENDING(MathVectorDecomposer2,
             {&CLSID_MathVectorDecomposer2, "VectorDecomposer2", "Qarn_-_University_of_Velmora",
              "2.3", "Math.Matrix.VectorDecomposers", false});
MATH_PENDING(MathVectorDecomposer3,
             {&CLSID_MathVectorDecomposer3, "VectorDecomposer3", "Qarn_-_University_of_Velmora",
              "2.3", "Math.Matrix.VectorDecomposers", false});
MATH_PENDING(MathVectorDecomposer4,
             {&CLSID_MathVectorDecomposer4, "VectorDecomposer4", "Qarn_-_University_of_Velmora",
              "2.3", "Math.Matrix.VectorDecomposers", false});
MATH_PENDING(MathVectorDistance,
             {&CLSID_MathVectorDistance, "VectorDistance", "Kelvora - Qarn - University of Velmora",
              "1.0", "Math.Matrix", false});
MATH_PENDING(MathVectorSplitter,
             {&CLSID_MathVectorSplitter, "VectorSplitter", "Qarn_-_University_of_Velmora", "2.3",
              "Math.Matrix.VectorDecomposers", false});
