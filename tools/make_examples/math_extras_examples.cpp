#include "math_extras_examples.h"

#include "example_builder.h"
#include "generic_clsids.h"
#include "math_clsids.h"
#include "math_ids.h"

namespace ztr::examples {

namespace {

// Parameter IDs of the blocks used below.
constexpr int kRows = 0;         // matrix Constant, ConstantSync, GeneratorSync
constexpr int kColumns = 1;      //
constexpr int kValue = 3;        //
constexpr int kPeriod = 4;       // matrix Constant
constexpr int kOperation = 0;    // BinaryOp, UnaryOp, ItemsOperation
constexpr int kAdd = 0;          //   BinaryOp's sum
constexpr int kMolt = 2;         //   BinaryOp's matrix product
constexpr int kUnaryValue = 1;   // UnaryOp
constexpr int kSum = 2;          //   ItemsOperation's sum
constexpr int kInformation = 0;  // GetDescription: 0 rows
constexpr int kPrefix = 0;       // Concatenate (generic)
constexpr int kPostfix = 1;      //
constexpr int kFromIntBase = 2;  // FromScalar
constexpr int kLogFile = 0;      // MatrixLogToFile
constexpr int kLogMode = 1;      //
constexpr int kOverwrite = 1;    //   its "Overwrite" choice
constexpr int kLogHeader = 3;    //
constexpr int kLogFooter = 4;    //

// And of the scalar example's blocks.
constexpr int kBangPeriod = 0;     // PeriodicBang
constexpr int kTimingType = 0;     // TimingInfo
constexpr int kTimingCounter = 3;  //   its "Counter" choice
constexpr int kWindow = 0;         // RunningOperation "N" (its "Operation" stays "Sum")
constexpr int kCondition = 0;      // ThreshCondition
constexpr int kAtMost = 4;         //   its "<="
constexpr int kThreshold = 1;      //
constexpr int kLeftShift = 12;     // UnaryOpBitwise's "Left shift"
constexpr int kShiftBy = 1;        // UnaryOpBitwise "Value"
constexpr int kInputMax = 2;       // Rescaler (Linear, from 0 and onto 0 by default)
constexpr int kOutputMax = 4;      //

CParamValue Int(int nValue) {
    return CParamValue(nValue);
}

CParamValue Real(double dValue) {
    return CParamValue(dValue);
}

CParamValue Text(const char* pszText) {
    return CParamValue(std::string(pszText));
}

// The value's text after a prefix, to the message log.
void LogLine(ExampleBuilder& b, CBlockView* pSource, const char* pszPrefix, int y) {
    CBlockView* pText = b.Block(CLSID_GenericFromScalar, "as text", POINT{540, y});
    CBlockView* pLine = b.Block(CLSID_GenericConcatenate, "line", POINT{660, y},
                                {{kPrefix, Text(pszPrefix)}, {kPostfix, Text("")}});
    CBlockView* pLog = b.Block(CLSID_GenericStringToMessageBar, "to the log", POINT{780, y});
    b.Link(pSource, 0, pText, 0);
    b.Link(pText, 0, pLine, 0);
    b.Link(pLine, 0, pLog, 0);
}

}  // namespace

void BuildMatrices(ExampleBuilder& b) {
    b.Label(RECT{20, 10, 700, 60},
            "Matrices: multiplies a 2x3 matrix of 1.5 by a 3x2 matrix of 2, adds the matrix "
            "typed into the generator, adds 1 to every entry and writes the sum of the entries "
            "(40 until you type) to the message log twice a second, and each matrix to "
            "matrices.txt and a display.");
    CBlockView* pFirst =
        b.Block(CLSID_MathMatrixConstant, "2x3 of 1.5", POINT{60, 100},
                {{kRows, Int(2)}, {kColumns, Int(3)}, {kValue, Real(1.5)}, {kPeriod, Int(500)}});
    CBlockView* pSecond = b.Block(CLSID_MathMatrixConstantSync, "3x2 of 2", POINT{60, 220},
                                  {{kRows, Int(3)}, {kColumns, Int(2)}, {kValue, Real(2.0)}});
    CBlockView* pProduct =
        b.Block(CLSID_MathMatrixBinaryOp, "product", POINT{180, 160}, {{kOperation, Int(kMolt)}});
    CBlockView* pTyped = b.Block(CLSID_MathMatrixGeneratorSync, "typed 2x2", POINT{180, 280},
                                 {{kRows, Int(2)}, {kColumns, Int(2)}});
    CBlockView* pAdded =
        b.Block(CLSID_MathMatrixBinaryOp, "plus typed", POINT{300, 100}, {{kOperation, Int(kAdd)}});
    CBlockView* pDisplay = b.Block(CLSID_MatrixDisplay, "display", POINT{540, 40});
    CBlockView* pOffset = b.Block(CLSID_MathMatrixUnaryOp, "plus 1", POINT{300, 160},
                                  {{kOperation, Int(0)}, {kUnaryValue, Real(1.0)}});
    CBlockView* pSum = b.Block(CLSID_MathMatrixItemsOperation, "sum of the entries",
                               POINT{420, 160}, {{kOperation, Int(kSum)}});
    CBlockView* pSumText = b.Block(CLSID_GenericFromScalar, "as text", POINT{540, 160});
    CBlockView* pSumLine = b.Block(CLSID_GenericConcatenate, "sum line", POINT{660, 160},
                                   {{kPrefix, Text("sum of the entries: ")}, {kPostfix, Text("")}});
    CBlockView* pSumLog = b.Block(CLSID_GenericStringToMessageBar, "to the log", POINT{780, 160});
    CBlockView* pRows =
        b.Block(CLSID_MathMatrixDescription, "rows", POINT{300, 280}, {{kInformation, Int(0)}});
    CBlockView* pRowsText =
        b.Block(CLSID_GenericFromScalar, "rows as text", POINT{420, 280}, {{kFromIntBase, Int(0)}});
    CBlockView* pRowsLine =
        b.Block(CLSID_GenericConcatenate, "rows line", POINT{540, 280},
                {{kPrefix, Text("rows of the product: ")}, {kPostfix, Text("")}});
    CBlockView* pRowsLog =
        b.Block(CLSID_GenericStringToMessageBar, "to the log too", POINT{660, 280});
    CBlockView* pLog = b.Block(CLSID_MathMatrixLogToFile, "log file", POINT{420, 40},
                               {{kLogFile, Text("matrices.txt")},
                                {kLogMode, Int(kOverwrite)},
                                {kLogHeader, Int(1)},
                                {kLogFooter, Int(1)}});
    b.Link(pFirst, 0, pSecond, 0);
    b.Link(pFirst, 0, pProduct, 0);
    b.Link(pSecond, 0, pProduct, 1);
    b.Link(pFirst, 0, pTyped, 0);
    b.Link(pProduct, 0, pAdded, 0);
    b.Link(pTyped, 0, pAdded, 1);
    b.Link(pAdded, 0, pOffset, 0);
    b.Link(pOffset, 0, pDisplay, 0);
    b.Link(pOffset, 0, pSum, 0);
    b.Link(pOffset, 0, pLog, 0);
    b.Link(pSum, 0, pSumText, 0);
    b.Link(pSumText, 0, pSumLine, 0);
    b.Link(pSumLine, 0, pSumLog, 0);
    b.Link(pProduct, 0, pRows, 0);
    b.Link(pRows, 0, pRowsText, 0);
    b.Link(pRowsText, 0, pRowsLine, 0);
    b.Link(pRowsLine, 0, pRowsLog, 0);
    b.Label(RECT{20, 340, 700, 370},
            "The second matrix is made again at every new first matrix: ConstantSync runs on "
            "its \"Sync in\" input, and so does the generator. Type entries into the "
            "generator's editor (its block dialog) and press Enter: the sum follows.");
}

void BuildScalars(ExampleBuilder& b) {
    b.Label(RECT{20, 10, 700, 60},
            "Scalars: counts four times a second and writes the sum of the last three counts to "
            "the message log; the counts up to 4, shifted left by 4 bits and rescaled from 0..64 "
            "onto 0..1000, are logged too: 250, 500, 750, 1000, and nothing after.");
    CBlockView* pBang = b.Block(CLSID_GenericPeriodicBang, "every 250 ms", POINT{60, 100},
                                {{kBangPeriod, Int(250)}});
    CBlockView* pCount = b.Block(CLSID_GenericTimingInfo, "count the bangs", POINT{180, 100},
                                 {{kTimingType, Int(kTimingCounter)}});
    CBlockView* pSum = b.Block(CLSID_MathRunningOperation, "sum of the last three", POINT{300, 100},
                               {{kWindow, Int(3)}});
    LogLine(b, pSum, "sum of the last three counts: ", 100);
    CBlockView* pFirstFour = b.Block(CLSID_MathThreshCondition, "up to 4", POINT{180, 220},
                                     {{kCondition, Int(kAtMost)}, {kThreshold, Real(4.0)}});
    CBlockView* pShift = b.Block(CLSID_MathScalarUnaryOpBitwise, "times 16", POINT{300, 220},
                                 {{kOperation, Int(kLeftShift)}, {kShiftBy, Int(4)}});
    CBlockView* pRescale = b.Block(CLSID_MathRescaler, "0..64 onto 0..1000", POINT{420, 220},
                                   {{kInputMax, Real(64.0)}, {kOutputMax, Real(1000.0)}});
    LogLine(b, pRescale, "rescaled: ", 220);
    b.Link(pBang, 0, pCount, 0);
    b.Link(pCount, 0, pSum, 0);
    b.Link(pCount, 0, pFirstFour, 0);
    b.Link(pFirstFour, 0, pShift, 0);
    b.Link(pShift, 0, pRescale, 0);
    b.Label(RECT{140, 280, 700, 310},
            "ThreshCondition holds every count above 4 back: the blocks after it do not run.");
}

void BuildVectors(ExampleBuilder& b) {
    // Parameter IDs of the blocks used here beside those above.
    constexpr int kBangPeriod = 0;  // PeriodicBang
    constexpr int kTimingType = 0;  // TimingInfo
    constexpr int kCounter = 3;     //   its "Counter" choice
    constexpr int kFormula = 0;     // UnaryGenericFunction
    constexpr int kRowVector = 0;   // VectorConcatenator2_Sync
    constexpr int kDegree = 0;      // VectorDistance
    constexpr int kSplitPoint = 0;  // VectorSplitter
    const auto line = [&](const char* prefix, POINT at) {
        CBlockView* pText =
            b.Block(CLSID_GenericFromScalar, "as text", at, {{kFromIntBase, Int(0)}});
        CBlockView* pLine = b.Block(CLSID_GenericConcatenate, prefix, POINT{at.x + 120, at.y},
                                    {{kPrefix, Text(prefix)}, {kPostfix, Text("")}});
        CBlockView* pLog =
            b.Block(CLSID_GenericStringToMessageBar, "to the log", POINT{at.x + 240, at.y});
        b.Link(pText, 0, pLine, 0);
        b.Link(pLine, 0, pLog, 0);
        return pText;
    };
    b.Label(
        RECT{20, 10, 760, 60},
        "Vectors: counts four times a second and makes the points p = (n, n^2) and q = (n^2, "
        "n); prints their distance (Degree 1: 2(n^2 - n)), joins them into (n, n^2, n^2, n), "
        "splits that after two items and prints the first item of the second part, q's x (n^2).");
    CBlockView* pBang = b.Block(CLSID_GenericPeriodicBang, "every 250 ms", POINT{60, 100},
                                {{kBangPeriod, Int(250)}});
    CBlockView* pCount = b.Block(CLSID_GenericTimingInfo, "count n", POINT{180, 100},
                                 {{kTimingType, Int(kCounter)}});
    CBlockView* pSquare = b.Block(CLSID_UnaryGenericFunction, "n squared", POINT{180, 200},
                                  {{kFormula, Text("x^2")}});
    CBlockView* pPoint = b.Block(CLSID_MathVectorConcatenator2Sync, "p = (n, n^2)", POINT{300, 100},
                                 {{kRowVector, Int(1)}});
    CBlockView* pMirror = b.Block(CLSID_MathVectorConcatenator2Sync, "q = (n^2, n)",
                                  POINT{300, 200}, {{kRowVector, Int(1)}});
    CBlockView* pDistance =
        b.Block(CLSID_MathVectorDistance, "distance", POINT{420, 100}, {{kDegree, Int(1)}});
    CBlockView* pJoined = b.Block(CLSID_MathConcatenateVectorsSync, "(p, q)", POINT{420, 200});
    CBlockView* pSplit =
        b.Block(CLSID_MathVectorSplitter, "after two", POINT{540, 200}, {{kSplitPoint, Int(2)}});
    CBlockView* pItems = b.Block(CLSID_MathVectorDecomposer2, "items of q", POINT{660, 200});
    b.Link(pBang, 0, pCount, 0);
    b.Link(pCount, 0, pSquare, 0);
    b.Link(pCount, 0, pPoint, 0);
    b.Link(pSquare, 0, pPoint, 1);
    b.Link(pSquare, 0, pMirror, 0);
    b.Link(pCount, 0, pMirror, 1);
    b.Link(pPoint, 0, pDistance, 0);
    b.Link(pMirror, 0, pDistance, 1);
    b.Link(pPoint, 0, pJoined, 0);
    b.Link(pMirror, 0, pJoined, 1);
    b.Link(pJoined, 0, pSplit, 0);
    b.Link(pSplit, 1, pItems, 0);
    b.Link(pDistance, 0, line("distance: ", POINT{540, 100}), 0);
    b.Link(pItems, 0, line("x of q: ", POINT{780, 200}), 0);
    // VectorComposer2 wakes on either input, on a scheduler of its own: each count gives a pass
    // (two when n and n^2 arrive apart), the last one with both new values.
    CBlockView* pPair = b.Block(CLSID_MathVectorComposer2, "(n, n^2) on its own", POINT{300, 300});
    CBlockView* pPairItems = b.Block(CLSID_MathVectorDecomposer2, "items", POINT{420, 300});
    b.Link(pCount, 0, pPair, 0);
    b.Link(pSquare, 0, pPair, 1);
    b.Link(pPair, 0, pPairItems, 0);
    b.Link(pPairItems, 1, line("n^2: ", POINT{540, 300}), 0);
}

}  // namespace ztr::examples
