// The math library's start-up and its component table.
//
// The table keeps the library's component order (BinaryOp, ConstOp, ScalarDisplay, MatrixDisplay,
// MatrixGenerator, GraphDisplay, SetMatrixEntry, GetMatrixEntry, ScalarConv, MatrixConv,
// MatrixExtract, LinearRescale, UnaryGenericFunction, BinaryGenericFunction, ThreshCrossing,
// InvalidHandler), which patches and the registry depend on.
#include "zontara/oldsdk/library.h"
#include "arithmetic_blocks.h"
#include "conditioning_blocks.h"
#include "formula_blocks.h"
#include "graph_display.h"
#include "math_ids.h"
#include "matrix_blocks.h"
#include "matrix_display.h"
#include "platform/module.h"
#include "scalar_display.h"
#include "zontara/oldsdk/component_table.h"

namespace {

struct CMathApp {
    CMathApp() { ZtrOldInitInstance(ZTR_THIS_MODULE(), LIBID_ZtrMath); }
} theApp;

}  // namespace

const ZTR_COMPONENT_ENTRY g_ComponentTable[] = {
    ZtrOldComponentOf<CBinaryOp>(),
    ZtrOldComponentOf<CConstOp>(),
    ZtrOldComponentOf<CScalarDisplay>(),
    ZtrOldComponentOf<CMatrixDisplay>(),
    ZtrOldComponentOf<CMatrixGenerator>(),
    ZtrOldComponentOf<CGraphDisplay>(),
    ZtrOldComponentOf<CSetMatrixEntry>(),
    ZtrOldComponentOf<CGetMatrixEntry>(),
    ZtrOldComponentOf<CScalarConversion>(),
    ZtrOldComponentOf<CMatrixConv>(),
    ZtrOldComponentOf<CMatrixExtract>(),
    ZtrOldComponentOf<CLinearRescale>(),
    ZtrOldComponentOf<CUnaryGenericFunction>(),
    ZtrOldComponentOf<CBinaryGenericFunction>(),
    ZtrOldComponentOf<CThreshCrossing>(),
    ZtrOldComponentOf<CInvalidHandler>(),
};
const int g_nComponents = sizeof(g_ComponentTable) / sizeof(g_ComponentTable[0]);
