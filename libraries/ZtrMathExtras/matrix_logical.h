// The matrix logical and bitwise blocks: BinaryOpLogical and UnaryOpLogical compare entries (1
// where the condition holds, 0 where not), BinaryOpBitwise and UnaryOpBitwise combine or
// transform the bits of integer entries. The output is the block's own copy of input A, rewritten
// entry by entry, so it keeps input A's size and entry type.
#pragma once

#include "math_block.h"
#include "math_clsids.h"

// What the four blocks share: the input format read at Init and the pass over the entries.
template <class Block>
class CInPlaceMatrixBlock : public CMathOperationBlock<Block> {
public:
    using CMathOperationBlock<Block>::CMathOperationBlock;

protected:
    // Reads input A's format; `severe` picks the level of the missing-data report.
    bool ReadInputFormat(bool severe);
    // Input A's format, which must be of integers (the bitwise blocks' Init).
    HRESULT InitIntegerInput();
    // Input B's format against input A's (the binary blocks' Check): `typeMismatch` reports
    // another entry type.
    HRESULT CheckSecond(bool severe, const char* typeMismatch);
    // Locks the inputs and the output and, when every input is valid, marks the output valid and
    // hands apply(output, input B or NULL). Inputs are released before the output.
    template <class Apply>
    HRESULT RunPass(bool binary, Apply apply);

    using CMathOperationBlock<Block>::Report;
    using CMathOperationBlock<Block>::m_operation;
    ZTR_MATRIX_INIT_DATA m_input{};
    int m_count = 0;
};

class CMatrixBinaryOpLogical : public CInPlaceMatrixBlock<CMatrixBinaryOpLogical> {
public:
    static constexpr auto Declare() {
        return ZtrDeclare<CMatrixBinaryOpLogical>(
            MathMeta({.clsid = &CLSID_MathMatrixBinaryOpLogical,
                      .name = "BinaryOpLogical",
                      .company = "QARN_KELVORA",
                      .version = "2.2.2",
                      .libraries = "Math.Matrix",
                      .icons = ZtrIcons<28022, 28023, 28024, 28025, 28027, 28026>,
                      .description = kBinaryOpLogicalDescription}),
            ZtrInputs<2>{
                {MatrixInput("Input A"), MatrixInput("Input B", ZTRIF_REQUIRED_EXECUTION)}},
            ZtrOutputs<1>{{MatrixInPlaceOutput("Output")}},
            ZtrParams<CMatrixBinaryOpLogical, 1>{
                {ZtrParamDecl<CMatrixBinaryOpLogical>(0, "Operation", ZTRP_COMBO_PARAM,
                                                      &CMatrixBinaryOpLogical::m_operation,
                                                      kMathDesignRun)
                     .Options(ZtrLabels<"==", "!=", ">", ">=", "<", "<=">)}});
    }

    using CInPlaceMatrixBlock::CInPlaceMatrixBlock;
    STDMETHOD(Init)() override;
    STDMETHOD(Check)() override;
    STDMETHOD(Execute)(DWORD dwFlags, DWORD dwParams) override;
};

class CMatrixUnaryOpLogical : public CInPlaceMatrixBlock<CMatrixUnaryOpLogical> {
public:
    static constexpr auto Declare() {
        return ZtrDeclare<CMatrixUnaryOpLogical>(
            MathMeta(
                {.clsid = &CLSID_MathMatrixUnaryOpLogical,
                 .name = "UnaryOpLogical",
                 .company = "QARN_KELVORA",
                 .version = "2.2.2",
                 .libraries = "Math.Matrix",
                 .icons = ZtrIcons<28045, 28049, 28043, 28044, 28046, 28048, 28050>,
                 .description =
                     "Performs a unary logical operation on the input matrix.\nThe resulting "
                     "matrix is of the same type as the input matrix.\nA condition is checked for "
                     "each entry of the input. According to the type of check performed the "
                     "parameter 'Val' may be needed. The corresponding output entry is zero if "
                     "the condition is false, otherwise its value is different from zero.\nThe "
                     "type of condition checked is specified by means of the 'Condition' combo "
                     "parameter.\nIf, for instance, the choosen condition is '==', then the "
                     "output entries are different from zero where the corresponding input "
                     "entries are equal (==) to the parameter 'Val'."}),
            ZtrInputs<1>{{MatrixInput("Input")}}, ZtrOutputs<1>{{MatrixInPlaceOutput("Output")}},
            ZtrParams<CMatrixUnaryOpLogical, 2>{
                {ZtrParamDecl<CMatrixUnaryOpLogical>(0, "Operation", ZTRP_COMBO_PARAM,
                                                     &CMatrixUnaryOpLogical::m_operation,
                                                     kMathDesignRun)
                     .Options(ZtrLabels<"==", "!=", ">", ">=", "<", "<=", "Nop">),
                 ZtrParamDecl<CMatrixUnaryOpLogical>(1, "Value", ZTRP_DOUBLE_PARAM,
                                                     &CMatrixUnaryOpLogical::m_value,
                                                     kMathExportedDesignRun)}});
    }

    using CInPlaceMatrixBlock::CInPlaceMatrixBlock;
    STDMETHOD(Init)() override;
    STDMETHOD(Execute)(DWORD dwFlags, DWORD dwParams) override;

private:
    double m_value = 0.0;
};

class CMatrixBinaryOpBitwise : public CInPlaceMatrixBlock<CMatrixBinaryOpBitwise> {
public:
    static constexpr auto Declare() {
        return ZtrDeclare<CMatrixBinaryOpBitwise>(
            MathMeta({.clsid = &CLSID_MathMatrixBinaryOpBitwise,
                      .name = "BinaryOpBitwise",
                      .company = "QARN_KELVORA",
                      .version = "2.2.2",
                      .libraries = "Math.Matrix",
                      .icons = ZtrIcons<28015, 28016, 28017, 28018, 28019, 28021, 28020>,
                      .description =
                          "Performs a binary bitwise operation on the input matrices.\nOnly "
                          "integer matrices are allowed as input, and the two matrices must have "
                          "the same dimensions.\nEach entry of the output matrix is the result of "
                          "the bitwise operation (specified by means of the 'Operation' "
                          "parameter) of the corresponding input entries."}),
            ZtrInputs<2>{
                {MatrixInput("Input A"), MatrixInput("Input B", ZTRIF_REQUIRED_EXECUTION)}},
            ZtrOutputs<1>{{MatrixInPlaceOutput("Output")}},
            ZtrParams<CMatrixBinaryOpBitwise, 1>{
                {ZtrParamDecl<CMatrixBinaryOpBitwise>(0, "Operation", ZTRP_COMBO_PARAM,
                                                      &CMatrixBinaryOpBitwise::m_operation,
                                                      kMathDesignRun)
                     .Options(ZtrLabels<"Nop", "And", "Or", "Xor", "Nand", "Nor", "Not">)}});
    }

    using CInPlaceMatrixBlock::CInPlaceMatrixBlock;
    STDMETHOD(Init)() override;
    STDMETHOD(Check)() override;
    STDMETHOD(Execute)(DWORD dwFlags, DWORD dwParams) override;
};

class CMatrixUnaryOpBitwise : public CInPlaceMatrixBlock<CMatrixUnaryOpBitwise> {
public:
    static constexpr auto Declare() {
        return ZtrDeclare<CMatrixUnaryOpBitwise>(
            MathMeta({.clsid = &CLSID_MathMatrixUnaryOpBitwise,
                      .name = "UnaryOpBitwise",
                      .company = "QARN_KELVORA",
                      .version = "2.2.2",
                      .libraries = "Math.Matrix",
                      .icons = ZtrIcons<28029, 28028, 28031, 28033, 28034, 28030, 28032, 28035,
                                        28036, 28037, 28038, 28039, 28040, 28041, 28042>,
                      .description =
                          "Performs a unary bitwise operation on the input matrix.\nThe input "
                          "matrix must have integer entries.\nA bitwise operation is performed "
                          "for each entry of the input. According to the type of requeste "
                          "operation the parameter 'Val' may be needed. The corresponding output "
                          "entry is the result of the bitwise operation."}),
            ZtrInputs<1>{{MatrixInput("Input")}}, ZtrOutputs<1>{{MatrixInPlaceOutput("Output")}},
            ZtrParams<CMatrixUnaryOpBitwise, 2>{
                {ZtrParamDecl<CMatrixUnaryOpBitwise>(0, "Operation", ZTRP_COMBO_PARAM,
                                                     &CMatrixUnaryOpBitwise::m_operation,
                                                     kMathDesignRun)
                     .Options(ZtrLabels<"Nop", "And", "Or", "Xor", "Not", "Nand", "Nor", "1 count",
                                        "0 count", "Get bit", "Set bit", "Clear bit", "Left shift",
                                        "Right shift", "Swap endian">),
                 ZtrParamDecl<CMatrixUnaryOpBitwise>(1, "Value", ZTRP_INTEGER_PARAM,
                                                     &CMatrixUnaryOpBitwise::m_value,
                                                     kMathExportedDesignRun)}});
    }

    using CInPlaceMatrixBlock::CInPlaceMatrixBlock;
    STDMETHOD(Init)() override;
    STDMETHOD(Execute)(DWORD dwFlags, DWORD dwParams) override;

private:
    int m_value = 0;
};
