// The components of the table whose blocks are not written yet, each kept at its place in the
// table. A block that is written replaces its line here by its own entry.
#include "math_block.h"
#include "math_clsids.h"

ZTR_PENDING_COMPONENT(MathAlphaFilter, &CLSID_MathAlphaFilter, "AlphaFilter",
                      "Kelvora - Qarn - University of Velmora", "1.0", "Math.Scalar");
ZTR_PENDING_COMPONENT(MathMatrixGenerator, &CLSID_MathMatrixGenerator, "Generator", "QARN_KELVORA",
                      "2.2.2", "Input.Math.Matrix;Math.Matrix.Input");
ZTR_PENDING_COMPONENT(MathMatrixGeneratorSync, &CLSID_MathMatrixGeneratorSync, "GeneratorSync",
                      "QARN_KELVORA", "2.2.2", "Input.Math.Matrix;Math.Matrix.Input");
ZTR_PENDING_COMPONENT(MathMaxMin, &CLSID_MathMaxMin, "MaxMin",
                      "Kelvora - Qarn - University of Velmora", "1.0", "Math.Scalar");
ZTR_PENDING_COMPONENT(MathRandomGenerator, &CLSID_MathRandomGenerator, "RandomGenerator",
                      "Kelvora - Qarn - University of Velmora", "1.0",
                      "Math.Scalar.Input;Input.Math.Scalar");
ZTR_PENDING_COMPONENT(MathRandomGeneratorSync, &CLSID_MathRandomGeneratorSync,
                      "RandomGeneratorSync", "Kelvora - Qarn - University of Velmora", "1.0",
                      "Math.Scalar.Input;Input.Math.Scalar");
ZTR_PENDING_COMPONENT(MathRescaler, &CLSID_MathRescaler, "Rescaler",
                      "Kelvora_-_Qarn_-_University_of_Velmora", "2.0", "Math.Scalar");
ZTR_PENDING_COMPONENT(MathRunningOperation, &CLSID_MathRunningOperation, "RunningOperation",
                      "Kelvora - Qarn - University of Velmora", "1.0", "Math.Scalar");
ZTR_PENDING_COMPONENT(MathScalarBinaryOpBitwise, &CLSID_MathScalarBinaryOpBitwise,
                      "BinaryOpBitwise", "QARN_KELVORA", "2.2.2", "Math.Scalar");
ZTR_PENDING_COMPONENT(MathScalarBinaryOpLogical, &CLSID_MathScalarBinaryOpLogical,
                      "BinaryOpLogical", "QARN_KELVORA", "2.2.2", "Math.Scalar");
ZTR_PENDING_COMPONENT(MathScalarConstant, &CLSID_MathScalarConstant, "Constant", "QARN_KELVORA",
                      "2.2.2", "Unsupported.Math.Scalar.Input");
ZTR_PENDING_COMPONENT(MathScalarConstantSyncIn, &CLSID_MathScalarConstantSyncIn, "ConstantSyncIn",
                      "QARN_KELVORA", "2.2.2", "Unsupported.Math.Scalar.Input");
ZTR_PENDING_COMPONENT(MathScalarDescription, &CLSID_MathScalarDescription, "Description",
                      "QARN_KELVORA", "2.2.2", "Math.Scalar");
ZTR_PENDING_COMPONENT(MathScalarGenerator, &CLSID_MathScalarGenerator, "Generator", "QARN_KELVORA",
                      "2.2.2", "Input.Math.Scalar;Math.Scalar.Input");
ZTR_PENDING_COMPONENT(MathScalarGeneratorSyncIn, &CLSID_MathScalarGeneratorSyncIn,
                      "GeneratorSyncIn", "QARN_KELVORA", "2.2.2",
                      "Input.Math.Scalar;Math.Scalar.Input");
ZTR_PENDING_COMPONENT(MathScalarSaturate, &CLSID_MathScalarSaturate, "Saturate", "QARN_KELVORA",
                      "2.2.2", "Math.Scalar");
ZTR_PENDING_COMPONENT(MathScalarUnaryOpBitwise, &CLSID_MathScalarUnaryOpBitwise, "UnaryOpBitwise",
                      "QARN_KELVORA", "2.2.2", "Math.Scalar");
ZTR_PENDING_COMPONENT(MathScalarUnaryOpLogical, &CLSID_MathScalarUnaryOpLogical, "UnaryOpLogical",
                      "QARN_KELVORA", "2.2.2", "Math.Scalar");
ZTR_PENDING_COMPONENT(MathThreshCondition, &CLSID_MathThreshCondition, "ThreshCondition",
                      "QARN_KELVORA", "2.2.2", "Math.Scalar");
ZTR_PENDING_COMPONENT(MathThreshConditionOld, &CLSID_MathThreshConditionOld, "ThreshCondition",
                      "QARN_KELVORA", "2.2.2", "Unsupported.Math.Scalar");
