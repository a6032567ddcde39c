// The matrix arithmetic blocks: BinaryOp combines two matrices (sums, differences, the matrix
// product and element-wise products and quotients), UnaryOp combines every entry of one matrix
// with the real parameter "Value". The result takes the entry type of the first input.
#pragma once

#include <vector>

#include "math_block.h"
#include "math_clsids.h"

class CMatrixBinaryOp : public CZtrDeclaredBlock<CMatrixBinaryOp> {
public:
    enum Operation { kAdd, kSub, kMolt, kElementsMolt, kElementsDiv, kInvSub, kElementsInvDiv };

    static constexpr auto Declare() {
        return ZtrDeclare<CMatrixBinaryOp>(
            MathMeta({.clsid = &CLSID_MathMatrixBinaryOp,
                      .name = "BinaryOp",
                      .company = "QARN_KELVORA",
                      .version = "2.2.2",
                      .libraries = "Math.Matrix",
                      .icons = ZtrIcons<28114, 28118, 22039, 28115, 22020, 28117, 28116>,
                      .description =
                          "Performs the selected operation involving the two input matrices."}),
            ZtrInputs<2>{{MatrixInput("Input 1"), MatrixInput("Input 2")}},
            ZtrOutputs<1>{{MatrixOutput("Output")}},
            ZtrParams<CMatrixBinaryOp, 1>{
                {ZtrParamDecl<CMatrixBinaryOp>(0, "Operation", ZTRP_COMBO_PARAM,
                                               &CMatrixBinaryOp::m_operation, ZTRP_DESIGNTIME_FLAG)
                     .Options(ZtrLabels<"Add", "Sub", "Molt", "Elements Molt", "Elements Div",
                                        "Inv Sub", "Elements Inv Div">)}});
    }

    using CZtrDeclaredBlock::CZtrDeclaredBlock;

    STDMETHOD(Init)() override;
    STDMETHOD(Execute)(DWORD dwFlags, DWORD dwParams) override;
    STDMETHOD(Done)() override;
    HRESULT OnParamChanged(int ID);

private:
    // The operation in input 1's entry type T; `converted` holds input 2's entries in T when its
    // type differs (else it is empty).
    template <class T>
    void Compute(IDTMatrix* first, IDTMatrix* second, IDTMatrix* output, std::vector<T>& converted);

    int m_operation = kAdd;
    ZTR_MATRIX_INIT_DATA m_first{};
    ZTR_MATRIX_INIT_DATA m_second{};
    ZTR_MATRIX_INIT_DATA m_output{};
    int m_outputCount = 0;
    bool m_realFirst = false;
    // Input 2's entries in input 1's type, when the two types differ (Init to Done).
    std::vector<double> m_secondAsDoubles;
    std::vector<int> m_secondAsInts;
};

class CMatrixUnaryOp : public CZtrDeclaredBlock<CMatrixUnaryOp> {
public:
    enum Operation { kAdd, kSub, kMul, kDiv, kInvSub, kInvDiv, kMax, kMin, kMod, kInvMod };

    static constexpr auto Declare() {
        return ZtrDeclare<CMatrixUnaryOp>(
            MathMeta(
                {.clsid = &CLSID_MathMatrixUnaryOp,
                 .name = "UnaryOp",
                 .company = "QARN_KELVORA",
                 .version = "2.2.2",
                 .libraries = "Math.Matrix",
                 .icons =
                     ZtrIcons<28051, 28052, 28053, 28054, 28056, 28055, 28057, 28058, 28059, 28060>,
                 .description = "Unary operation"}),
            ZtrInputs<1>{{MatrixInput("Input")}}, ZtrOutputs<1>{{MatrixInPlaceOutput("Output")}},
            ZtrParams<CMatrixUnaryOp, 2>{
                {ZtrParamDecl<CMatrixUnaryOp>(0, "Operation", ZTRP_COMBO_PARAM,
                                              &CMatrixUnaryOp::m_operation, kMathDesignRun)
                     .Options(ZtrLabels<"Add", "Sub", "Mul", "Div", "Inv Sub", "Inv Div", "Max",
                                        "Min", "Mod", "Inv Mod">),
                 ZtrParamDecl<CMatrixUnaryOp>(1, "Value", ZTRP_DOUBLE_PARAM,
                                              &CMatrixUnaryOp::m_value, kMathExportedDesignRun)}});
    }

    using CZtrDeclaredBlock::CZtrDeclaredBlock;

    STDMETHOD(Init)() override;
    STDMETHOD(Execute)(DWORD dwFlags, DWORD dwParams) override;
    HRESULT OnParamChanged(int ID);

private:
    // False when the pass divided by a zero parameter (the output is then invalid).
    bool ApplyToInts(int* entries, int count);
    bool ApplyToDoubles(double* entries, int count);

    int m_operation = kAdd;
    double m_value = 0.0;
    ZTR_MATRIX_INIT_DATA m_input{};
};

// The element kernels of BinaryOp, over n entries (out may not alias a or b). False for an
// operation that is not element-wise.
namespace ztr::math {
bool BinaryElements(int operation, const double* a, const double* b, double* out, int n);
bool BinaryElements(int operation, const int* a, const int* b, int* out, int n);
// out (rows x inner times inner x columns) = a b. Real sums are in the order the vectorised
// product finds fastest, so they can differ from a plain loop's in the last bits; integer sums wrap
// at 32 bits.
void MatrixProduct(const double* a, const double* b, double* out, int rows, int inner, int columns);
void MatrixProduct(const int* a, const int* b, int* out, int rows, int inner, int columns);
}  // namespace ztr::math
