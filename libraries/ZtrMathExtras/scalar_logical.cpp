// The scalar logical and bitwise blocks: BinaryOpLogical and UnaryOpLogical compare (1 when the
// condition holds, 0 when not), BinaryOpBitwise and UnaryOpBitwise combine or transform the bits
// of integers. The output is the block's own copy of input A, rewritten where it stands, so it
// keeps input A's type.
#include "element_arithmetic.h"
#include "element_logic.h"
#include "math_block.h"
#include "math_clsids.h"

using namespace ztr::math;

namespace {

constexpr const char* kNoInitData = "Unable to access input initialization data\n";
constexpr const char* kIntegerOnly = "Can only work on integer numbers\n";
constexpr const char* kUndefined = "Undefined operation\n";

// What the four blocks share: the operation that picks the face, input A's type read at Init.
template <class Block>
class CInPlaceScalarBlock : public CMathOperationBlock<Block> {
public:
    using CMathOperationBlock<Block>::CMathOperationBlock;

protected:
    using CMathOperationBlock<Block>::Report;
    using CMathOperationBlock<Block>::m_operation;

    // Reads input A's type; `severe` picks the level of the missing-data report.
    HRESULT ReadInputType(bool severe) {
        if (!ReadScalarType(this, 0, &m_real)) {
            Report(severe, kNoInitData);
            return E_FAIL;
        }
        return S_OK;
    }

    // The bitwise blocks' Init: input A must be of integers.
    HRESULT InitIntegerInput() {
        if (FAILED(ReadInputType(true))) {
            return E_FAIL;
        }
        if (m_real) {
            Report(true, kIntegerOnly);
            return E_FAIL;
        }
        return S_OK;
    }

    // The binary blocks' Check: input B must be of input A's type (`mismatch` reports another).
    // A patch that leaves input B unfed cannot start: the block runs only on both inputs.
    HRESULT CheckSecondType(bool severe, const char* mismatch) {
        bool secondReal = false;
        if (!ReadScalarType(this, 1, &secondReal)) {
            Report(severe, kNoInitData);
            return E_FAIL;
        }
        if (secondReal != m_real) {
            Report(severe, mismatch);
            return E_FAIL;
        }
        return S_OK;
    }

    bool m_real = false;
};

// ---- Logical -----------------------------------------------------------------------------------

class CScalarBinaryOpLogical : public CInPlaceScalarBlock<CScalarBinaryOpLogical> {
public:
    static constexpr auto Declare() {
        using P = ZtrParamDecl<CScalarBinaryOpLogical>;
        return ZtrDeclare<CScalarBinaryOpLogical>(
            MathMeta({.clsid = &CLSID_MathScalarBinaryOpLogical,
                      .name = "BinaryOpLogical",
                      .company = "QARN_KELVORA",
                      .version = "2.2.2",
                      .libraries = "Math.Scalar",
                      .icons = ZtrIcons<28068, 28069, 28070, 28071, 28072, 28073>,
                      .description = kBinaryOpLogicalDescription}),
            ZtrInputs<2>{
                {ScalarInput("Input A"), ScalarInput("Input B", ZTRIF_REQUIRED_EXECUTION)}},
            ZtrOutputs<1>{{ScalarInPlaceOutput("Output")}},
            ZtrParams<CScalarBinaryOpLogical, 1>{
                {P(0, "Operation", ZTRP_COMBO_PARAM, &CScalarBinaryOpLogical::m_operation,
                   kMathDesignRun)
                     .Options(ZtrLabels<"==", "!=", ">", ">=", "<", "<=">)}});
    }

    using CInPlaceScalarBlock::CInPlaceScalarBlock;

    STDMETHOD(Init)() override { return ReadInputType(false); }

    STDMETHOD(Check)() override {
        return CheckSecondType(false, "Input type mismatch (integer/double)\n");
    }

    STDMETHOD(Execute)(DWORD, DWORD) override {
        return RunInPlacePass<IDTScalar>(this, true, [this](IDTScalar* a, IDTScalar* b) {
            const int comparison = m_operation;
            if (comparison < kEqual || comparison > kLessEqual) {
                PrintError("%s", kUndefined);
            } else if (m_real) {
                a->SetDoubleValue(Compare(comparison, DoubleOf(a), DoubleOf(b)) ? 1.0 : 0.0);
            } else {
                a->SetIntValue(Compare(comparison, IntOf(a), IntOf(b)) ? 1 : 0);
            }
        });
    }
};

class CScalarUnaryOpLogical : public CInPlaceScalarBlock<CScalarUnaryOpLogical> {
public:
    static constexpr auto Declare() {
        using P = ZtrParamDecl<CScalarUnaryOpLogical>;
        return ZtrDeclare<CScalarUnaryOpLogical>(
            MathMeta({.clsid = &CLSID_MathScalarUnaryOpLogical,
                      .name = "UnaryOpLogical",
                      .company = "QARN_KELVORA",
                      .version = "2.2.2",
                      .libraries = "Math.Scalar",
                      .icons = ZtrIcons<28091, 28094, 28089, 28090, 28092, 28093, 28095>,
                      .description = "Perform a logical operation on the input scalar value "
                                     "against the parameter 'Value'.\nThe output scalar value is "
                                     "of the same type of the input.\nIt is different from zero "
                                     "when the specified condition is true, otherwise it is "
                                     "zero."}),
            ZtrInputs<1>{{ScalarInput("Input")}}, ZtrOutputs<1>{{ScalarInPlaceOutput("Output")}},
            ZtrParams<CScalarUnaryOpLogical, 2>{
                {P(0, "Operation", ZTRP_COMBO_PARAM, &CScalarUnaryOpLogical::m_operation,
                   kMathDesignRun)
                     .Options(ZtrLabels<"==", "!=", ">", ">=", "<", "<=", "Nop">),
                 P(1, "Value", ZTRP_DOUBLE_PARAM, &CScalarUnaryOpLogical::m_value,
                   kMathExportedDesignRun)}});
    }

    using CInPlaceScalarBlock::CInPlaceScalarBlock;

    STDMETHOD(Init)() override { return ReadInputType(true); }

    // "Nop" passes the value on as it came.
    STDMETHOD(Execute)(DWORD, DWORD) override {
        return RunInPlacePass<IDTScalar>(this, false, [this](IDTScalar* x, IDTScalar*) {
            const int comparison = m_operation;
            if (comparison == kNoComparison) {
                return;
            }
            if (comparison < kEqual || comparison > kNoComparison) {
                PrintError("%s", kUndefined);
            } else if (m_real) {
                x->SetDoubleValue(Compare(comparison, DoubleOf(x), m_value) ? 1.0 : 0.0);
            } else {
                x->SetIntValue(Compare(comparison, IntOf(x), TruncToInt(m_value)) ? 1 : 0);
            }
        });
    }

private:
    double m_value = 0.0;
};

// ---- Bitwise -----------------------------------------------------------------------------------

class CScalarBinaryOpBitwise : public CInPlaceScalarBlock<CScalarBinaryOpBitwise> {
public:
    static constexpr auto Declare() {
        using P = ZtrParamDecl<CScalarBinaryOpBitwise>;
        return ZtrDeclare<CScalarBinaryOpBitwise>(
            MathMeta({.clsid = &CLSID_MathScalarBinaryOpBitwise,
                      .name = "BinaryOpBitwise",
                      .company = "QARN_KELVORA",
                      .version = "2.2.2",
                      .libraries = "Math.Scalar",
                      .icons = ZtrIcons<28063, 28061, 28066, 28067, 28062, 28064, 28065>,
                      .description = "Binary operation on bits"}),
            ZtrInputs<2>{
                {ScalarInput("Input A"), ScalarInput("Input B", ZTRIF_REQUIRED_EXECUTION)}},
            ZtrOutputs<1>{{ScalarInPlaceOutput("Output")}},
            ZtrParams<CScalarBinaryOpBitwise, 1>{
                {P(0, "Operation", ZTRP_COMBO_PARAM, &CScalarBinaryOpBitwise::m_operation,
                   kMathDesignRun)
                     .Options(ZtrLabels<"Nop", "And", "Or", "Xor", "Nand", "Nor", "Not">)}});
    }

    using CInPlaceScalarBlock::CInPlaceScalarBlock;

    STDMETHOD(Init)() override { return InitIntegerInput(); }

    // Input A is integer (Init): an input B of another type is a real one.
    STDMETHOD(Check)() override { return CheckSecondType(true, kIntegerOnly); }

    // An undefined operation passes input A on as it came.
    STDMETHOD(Execute)(DWORD, DWORD) override {
        return RunInPlacePass<IDTScalar>(this, true, [this](IDTScalar* a, IDTScalar* b) {
            const int operation = m_operation;
            if (operation < kBNop || operation > kBNot) {
                PrintError("%s", kUndefined);
            }
            a->SetIntValue(BinaryBitwise(operation, IntOf(a), IntOf(b)));
        });
    }
};

class CScalarUnaryOpBitwise : public CInPlaceScalarBlock<CScalarUnaryOpBitwise> {
public:
    static constexpr auto Declare() {
        using P = ZtrParamDecl<CScalarUnaryOpBitwise>;
        return ZtrDeclare<CScalarUnaryOpBitwise>(
            MathMeta({.clsid = &CLSID_MathScalarUnaryOpBitwise,
                      .name = "UnaryOpBitwise",
                      .company = "QARN_KELVORA",
                      .version = "2.2.2",
                      .libraries = "Math.Scalar",
                      .icons = ZtrIcons<28076, 28074, 28079, 28080, 28078, 28075, 28077, 28081,
                                        28082, 28083, 28084, 28085, 28086, 28087, 28088>,
                      .description = "Unary operation on bits"}),
            ZtrInputs<1>{{ScalarInput("Input")}}, ZtrOutputs<1>{{ScalarInPlaceOutput("Output")}},
            ZtrParams<CScalarUnaryOpBitwise, 2>{
                {P(0, "Operation", ZTRP_COMBO_PARAM, &CScalarUnaryOpBitwise::m_operation,
                   kMathDesignRun)
                     .Options(ZtrLabels<"Nop", "And", "Or", "Xor", "Not", "Nand", "Nor", "1 count",
                                        "0 count", "Get bit", "Set bit", "Clear bit", "Left shift",
                                        "Right shift", "Swap endian">),
                 P(1, "Value", ZTRP_INTEGER_PARAM, &CScalarUnaryOpBitwise::m_value,
                   kMathExportedDesignRun)}});
    }

    using CInPlaceScalarBlock::CInPlaceScalarBlock;

    STDMETHOD(Init)() override { return InitIntegerInput(); }

    // An undefined operation passes the value on as it came.
    STDMETHOD(Execute)(DWORD, DWORD) override {
        return RunInPlacePass<IDTScalar>(this, false, [this](IDTScalar* x, IDTScalar*) {
            const int operation = m_operation;
            if (operation < kUNop || operation > kUSwapEndian) {
                PrintError("%s", kUndefined);
            }
            x->SetIntValue(UnaryBitwise(operation, IntOf(x), m_value));
        });
    }

private:
    int m_value = 0;
};

}  // namespace

ZTR_DECLARED_COMPONENT(MathScalarBinaryOpBitwise, CScalarBinaryOpBitwise);
ZTR_DECLARED_COMPONENT(MathScalarBinaryOpLogical, CScalarBinaryOpLogical);
ZTR_DECLARED_COMPONENT(MathScalarUnaryOpBitwise, CScalarUnaryOpBitwise);
ZTR_DECLARED_COMPONENT(MathScalarUnaryOpLogical, CScalarUnaryOpLogical);
