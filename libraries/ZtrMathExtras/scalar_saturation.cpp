// The scalar blocks that act on a value against a "Threshold": Saturate clips it, ThreshCondition
// lets it through only when it meets a comparison with the threshold, and the older
// ThreshCondition can instead replace a failing value by the threshold. The output is the block's
// own copy of the input, so it carries the input's type.
#include <initializer_list>

#include "element_arithmetic.h"
#include "element_logic.h"
#include "element_saturation.h"
#include "math_block.h"
#include "math_clsids.h"

using namespace ztr::math;

namespace {

enum { kCondition = 0, kThreshold = 1, kSaturate = 2 };

// What the three blocks share: the condition that picks the face, the threshold, and the input's
// type read at Init.
template <class Block>
class CScalarThresholdBlock : public CZtrDeclaredBlock<Block> {
public:
    using CZtrDeclaredBlock<Block>::CZtrDeclaredBlock;

    HRESULT OnParamChanged(int ID) {
        if (ID == kCondition) {
            this->SetIcon(m_condition);
        }
        return S_OK;
    }

    STDMETHOD(Init)() override {
        if (!ReadScalarType(this, 0, &m_real)) {
            this->PrintError("Cannot access input initialization data\n");
            return E_FAIL;
        }
        return S_OK;
    }

    // What the three declarations share: the value's pins, the "Threshold" parameter, and the
    // "Condition" parameter with its items.
    static constexpr ZtrInputs<1> Inputs() { return {{ScalarInput("SCALAR_INPUT")}}; }
    static constexpr ZtrOutputs<1> Outputs() { return {{ScalarInPlaceOutput("SCALAR_OUTPUT")}}; }
    static constexpr ZtrParamDecl<Block> ThresholdParam() {
        return {kThreshold, "Threshold", ZTRP_DOUBLE_PARAM, &CScalarThresholdBlock::m_threshold,
                kMathExportedDesignRun};
    }
    static constexpr ZtrParamDecl<Block> ConditionParam(ZtrList<const char*> items) {
        return ZtrParamDecl<Block>(kCondition, "Condition", ZTRP_COMBO_PARAM,
                                   &CScalarThresholdBlock::m_condition, kMathDesignRun)
            .Options(items);
    }

protected:
    // The threshold as an integer value meets it: truncated toward zero.
    int IntThreshold() const { return TruncToInt(m_threshold); }

    int m_condition = 0;
    double m_threshold = 0.0;
    bool m_real = false;
};

// ---- Saturate ----------------------------------------------------------------------------------

class CScalarSaturate : public CScalarThresholdBlock<CScalarSaturate> {
public:
    static constexpr auto Declare() {
        return ZtrDeclare<CScalarSaturate>(
            MathMeta(
                {.clsid = &CLSID_MathScalarSaturate,
                 .name = "Saturate",
                 .company = "QARN_KELVORA",
                 .version = "2.2.2",
                 .libraries = "Math.Scalar",
                 .icons = ZtrIcons<28007, 28008, 28009, 28010>,
                 .description =
                     "Saturates the input value, if it is out of the specified range.\nThe "
                     "threshold is specified by means of the 'Threshold' parameter. The cases in "
                     "which the saturation is perfomed are specified by means of the 'Condition' "
                     "parameter, according to the following table.\n[   - the input value is "
                     "saturated when it is less than the threshold;\n]   - the input value is "
                     "saturated when it is bigger than the threashold;\n[ ] - the input value is "
                     "constrained in the range [-abs(Threashold) +abs(Threshold)]\n(-inf +inf) - "
                     "the input value is left unchanged."}),
            Inputs(), Outputs(),
            ZtrParams<CScalarSaturate, 2>{
                {ConditionParam(ZtrLabels<"[", "]", "[]", "(-inf +inf)">), ThresholdParam()}});
    }
    using CScalarThresholdBlock::CScalarThresholdBlock;

    // An invalid value goes on untouched; an undefined condition fails the pass.
    STDMETHOD(Execute)(DWORD, DWORD) override {
        return RunInPlacePass<IDTScalar>(this, false, [this](IDTScalar* x, IDTScalar*) {
            const int condition = m_condition;
            if (condition < kNotBelow || condition > kUnsaturated) {
                return E_FAIL;
            }
            if (m_real) {
                x->SetDoubleValue(Saturated(condition, DoubleOf(x), m_threshold));
            } else {
                x->SetIntValue(Saturated(condition, IntOf(x), IntThreshold()));
            }
            return S_OK;
        });
    }
};

// ---- ThreshCondition ---------------------------------------------------------------------------

// The tests of both ThreshCondition blocks, in their combo order.
enum ThresholdTest { kAt, kAbove, kAtOrAbove, kBelow, kAtOrBelow, kAwayFrom };

// Whether x passes the test against t. "Away from" is "above or below", so that a not-a-number
// value passes no test at all.
template <class T>
bool Passes(int test, T x, T t) {
    constexpr Comparison kComparisons[] = {kEqual, kGreater, kGreaterEqual, kLess, kLessEqual};
    if (test == kAwayFrom) {
        return x > t || x < t;
    }
    return test >= kAt && test < kAwayFrom && Compare(kComparisons[test], x, t);
}

// The pass of both ThreshCondition blocks: a value that passes goes on as it stands; one that
// fails is held back, or with `replace` goes on as the threshold. A value goes on with the valid
// flag its producer gave it: the block never passes an invalid input on as a valid value.
template <class Block>
class CThreshConditionBase : public CScalarThresholdBlock<Block> {
public:
    using CScalarThresholdBlock<Block>::CScalarThresholdBlock;

    // One face a test, in the combo's order.
    static constexpr ZtrList<DWORD> kIcons = ZtrIcons<22077, 22078, 22079, 22081, 22080, 28006>;

    static constexpr ZtrParamDecl<Block> TestParam() {
        return CScalarThresholdBlock<Block>::ConditionParam(
            ZtrLabels<"=", ">", ">=", "<", "<=", "!=">);
    }

protected:
    HRESULT Pass(bool replace) {
        bool passes = false;
        bool valid = false;
        {
            CZtrInputLock inputLock(this);
            IDTScalar* input = inputLock.Lock<IDTScalar>(0);
            if (input == nullptr) {
                return E_FAIL;
            }
            valid = IsValid(input);
            passes = this->m_real ? Passes(this->m_condition, DoubleOf(input), this->m_threshold)
                                  : Passes(this->m_condition, IntOf(input), this->IntThreshold());
        }
        if (!passes && !replace) {
            return S_OK;
        }
        CZtrOutputLock outputLock(this);
        IDTScalar* output = outputLock.Lock<IDTScalar>(0);
        if (output == nullptr) {
            return E_FAIL;
        }
        if (!passes) {
            if (this->m_real) {
                output->SetDoubleValue(this->m_threshold);
            } else {
                output->SetIntValue(this->IntThreshold());
            }
            output->SetValidFlag(valid ? TRUE : FALSE);
        }
        return S_OK;
    }
};

class CThreshCondition : public CThreshConditionBase<CThreshCondition> {
public:
    static constexpr auto Declare() {
        return ZtrDeclare<CThreshCondition>(
            MathMeta({.clsid = &CLSID_MathThreshCondition,
                      .name = "ThreshCondition",
                      .company = "QARN_KELVORA",
                      .version = "2.2.2",
                      .libraries = "Math.Scalar",
                      .icons = kIcons,
                      .description = "Blocks the input value when not matching a specified "
                                     "threshold condition."}),
            Inputs(), Outputs(), ZtrParams<CThreshCondition, 2>{{TestParam(), ThresholdParam()}});
    }

    using CThreshConditionBase::CThreshConditionBase;

    STDMETHOD(Execute)(DWORD, DWORD) override { return Pass(false); }
};

class CThreshConditionOld : public CThreshConditionBase<CThreshConditionOld> {
public:
    static constexpr auto Declare() {
        using P = ZtrParamDecl<CThreshConditionOld>;
        return ZtrDeclare<CThreshConditionOld>(
            MathMeta({.clsid = &CLSID_MathThreshConditionOld,
                      .name = "ThreshCondition",
                      .company = "QARN_KELVORA",
                      .version = "2.2.2",
                      .libraries = "Unsupported.Math.Scalar",
                      .icons = kIcons,
                      .description = "Saturate or block the input value when not matching a "
                                     "specified threshold condition."}),
            Inputs(), Outputs(),
            ZtrParams<CThreshConditionOld, 3>{
                {TestParam(), ThresholdParam(),
                 P(kSaturate, "Saturate", ZTRP_BOOLEAN_PARAM, &CThreshConditionOld::m_saturate,
                   kMathDesignRun | ZTRP_DISABLED_FLAG)}});
    }

    using CThreshConditionBase::CThreshConditionBase;

    // "Saturate" means nothing for "=": a value replaced by the threshold would equal it.
    HRESULT OnParamChanged(int ID) {
        if (ID == kCondition) {
            EnableParam(kSaturate, m_condition != kAt ? TRUE : FALSE);
        }
        return CThreshConditionBase::OnParamChanged(ID);
    }

    STDMETHOD(Execute)(DWORD, DWORD) override { return Pass(m_saturate && m_condition != kAt); }

private:
    bool m_saturate = false;
};

}  // namespace

ZTR_DECLARED_COMPONENT(MathScalarSaturate, CScalarSaturate);
ZTR_DECLARED_COMPONENT(MathThreshCondition, CThreshCondition);
ZTR_DECLARED_COMPONENT(MathThreshConditionOld, CThreshConditionOld);
