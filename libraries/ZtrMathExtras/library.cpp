// The library's start-up and its component table, one record per component in component-index
// order. Each line names an entry defined beside its block; a class that serves two components
// picks its variant from the id it is created with.
#include "platform/module.h"
#include "zontara/sdk/component_table.h"
#include "zontara/sdk/gui/install.h"
#include "zontara/sdk/sdk_startup.h"
#include "zontara/sdk/server_state.h"

const char* g_szLibName = "Math";

namespace {

__attribute__((constructor)) void LoadLibraryHook() {
    ZtrInstallSdkGui();
    ZtrInitSDK(ZTR_THIS_MODULE());
}

__attribute__((destructor)) void UnloadLibraryHook() {
    ZtrDoneSDK();
}

}  // namespace

// In component-index order, which patches and the registry keep: never reorder or remove a line.
// Eight names occur twice (a matrix and a scalar block, or two scalar blocks); the later line's
// registration owns the shared ProgID.
#define MATH_COMPONENTS(X)            \
    X(MathAlphaFilter)                \
    X(MathConstantFromFile)           \
    X(MathConstantFromFileSync)       \
    X(MathExtractWithIndex)           \
    X(MathMatrixInvalidHandler)       \
    X(MathLogToFile)                  \
    X(MathMatrixConcatenate)          \
    X(MathMatrixBinaryOp)             \
    X(MathMatrixBinaryOpBitwise)      \
    X(MathMatrixBinaryOpLogical)      \
    X(MathMatrixConstant)             \
    X(MathMatrixConstantSync)         \
    X(MathMatrixDescription)          \
    X(MathMatrixGenerator)            \
    X(MathMatrixGeneratorSync)        \
    X(MathMatrixLogToFile)            \
    X(MathMatrixItemsOperation)       \
    X(MathMatrixSaturate)             \
    X(MathMatrixToScalar)             \
    X(MathMatrixTranspose)            \
    X(MathMatrixUnaryOp)              \
    X(MathMatrixUnaryOpBitwise)       \
    X(MathMatrixUnaryOpLogical)       \
    X(MathMaxMin)                     \
    X(MathRandomGenerator)            \
    X(MathRandomGeneratorSync)        \
    X(MathRescaler)                   \
    X(MathRunningOperation)           \
    X(MathScalarBinaryOpBitwise)      \
    X(MathScalarBinaryOpLogical)      \
    X(MathScalarConstant)             \
    X(MathScalarConstantSyncIn)       \
    X(MathScalarDescription)          \
    X(MathScalarGenerator)            \
    X(MathScalarGeneratorSyncIn)      \
    X(MathScalarSaturate)             \
    X(MathScalarToMatrix)             \
    X(MathScalarUnaryOpBitwise)       \
    X(MathScalarUnaryOpLogical)       \
    X(MathThreshCondition)            \
    X(MathThreshConditionOld)         \
    X(MathConcatenateVectors)         \
    X(MathConcatenateVectorsSync)     \
    X(MathVectorComposer2)            \
    X(MathVectorConcatenator2Sync)    \
    X(MathVectorConcatenator3)        \
    X(MathVectorConcatenator3Sync)    \
    X(MathVectorConcatenator4)        \
    X(MathVectorConcatenator4Sync)    \
    X(MathVectorDecomposer2)          \
    X(MathVectorDecomposer3)          \
    X(MathVectorDecomposer4)          \
    X(MathVectorDistance)             \
    X(MathVectorSequenceFromFile)     \
    X(MathVectorSequenceFromFileSync) \
    X(MathVectorSplitter)

ZTR_COMPONENT_TABLE(MATH_COMPONENTS)
