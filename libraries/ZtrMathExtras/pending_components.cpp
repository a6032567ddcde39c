// The components of the table whose blocks are not written yet, each kept at its place in the
// table. A block that is written replaces its line here by its own entry.
#include "math_block.h"
#include "math_clsids.h"

ZTR_PENDING_COMPONENT(MathConcatenateVectors, &CLSID_MathConcatenateVectors, "ConcatenateVectors",
                      "Qarn_-_University_of_Velmora", "2.3",
                      "Unsupported.Math.Matrix.VectorConcatenators");
ZTR_PENDING_COMPONENT(MathConcatenateVectorsSync, &CLSID_MathConcatenateVectorsSync,
                      "ConcatenateVectors_Sync", "Qarn_-_University_of_Velmora", "2.3",
                      "Unsupported.Math.Matrix.VectorConcatenators");
ZTR_PENDING_COMPONENT(MathVectorComposer2, &CLSID_MathVectorComposer2, "VectorComposer2",
                      "Qarn_-_University_of_Velmora", "2.3", "Math.Matrix.VectorConcatenators");
ZTR_PENDING_COMPONENT(MathVectorConcatenator2Sync, &CLSID_MathVectorConcatenator2Sync,
                      "VectorConcatenator2_Sync", "Qarn_-_University_of_Velmora", "2.3",
                      "Math.Matrix.VectorConcatenators");
ZTR_PENDING_COMPONENT(MathVectorConcatenator3, &CLSID_MathVectorConcatenator3,
                      "VectorConcatenator3", "Qarn_-_University_of_Velmora", "2.3",
                      "Math.Matrix.VectorConcatenators");
ZTR_PENDING_COMPONENT(MathVectorConcatenator3Sync, &CLSID_MathVectorConcatenator3Sync,
                      "VectorConcatenator3_Sync", "Qarn_-_University_of_Velmora", "2.3",
                      "Math.Matrix.VectorConcatenators");
ZTR_PENDING_COMPONENT(MathVectorConcatenator4, &CLSID_MathVectorConcatenator4,
                      "VectorConcatenator4", "Qarn_-_University_of_Velmora", "2.3",
                      "Math.Matrix.VectorConcatenators");
ZTR_PENDING_COMPONENT(MathVectorConcatenator4Sync, &CLSID_MathVectorConcatenator4Sync,
                      "VectorConcatenator4_Sync", "Qarn_-_University_of_Velmora", "2.3",
                      "Math.Matrix.VectorConcatenators");
ZTR_PENDING_COMPONENT(MathVectorDecomposer2, &CLSID_MathVectorDecomposer2, "VectorDecomposer2",
                      "Qarn_-_University_of_Velmora", "2.3", "Math.Matrix.VectorDecomposers");
ZTR_PENDING_COMPONENT(MathVectorDecomposer3, &CLSID_MathVectorDecomposer3, "VectorDecomposer3",
                      "Qarn_-_University_of_Velmora", "2.3", "Math.Matrix.VectorDecomposers");
ZTR_PENDING_COMPONENT(MathVectorDecomposer4, &CLSID_MathVectorDecomposer4, "VectorDecomposer4",
                      "Qarn_-_University_of_Velmora", "2.3", "Math.Matrix.VectorDecomposers");
ZTR_PENDING_COMPONENT(MathVectorDistance, &CLSID_MathVectorDistance, "VectorDistance",
                      "Kelvora - Qarn - University of Velmora", "1.0", "Math.Matrix");
ZTR_PENDING_COMPONENT(MathVectorSplitter, &CLSID_MathVectorSplitter, "VectorSplitter",
                      "Qarn_-_University_of_Velmora", "2.3", "Math.Matrix.VectorDecomposers");
