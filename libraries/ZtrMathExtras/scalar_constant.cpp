// The scalar Constant, kept for the patches that use it (the Generator does the same and more):
// "Value" every "Period" ("Constant") or each time anything arrives on "Sync-in"
// ("ConstantSyncIn"). And Description, which tells whether its input scalar is Real (1) or
// Integer (0).
#include "math_block.h"
#include "math_clsids.h"
#include "scalar_source.h"

namespace {

using ztr::math::kIntegerOutput;
using ztr::math::kRealOutput;

enum { kPeriodID, kValueID, kTypeID };

// What the two variants share; Sync-in declares its "Period" too, disabled, so that the ids are
// the same in both.
constexpr ZtrBlockMeta ConstantMeta(ZtrBlockMeta meta) {
    meta.company = "QARN_KELVORA";
    meta.version = "2.2.2";
    meta.libraries = "Unsupported.Math.Scalar.Input";
    meta.icons = ZtrIcons<22007>;
    return MathMeta(meta);
}

class CScalarConstant : public CZtrDeclaredBlock<CScalarConstant> {
public:
    static constexpr auto Declare() {
        return ZtrDeclareVariants(
            ZtrDeclare<CScalarConstant>(
                ConstantMeta({.clsid = &CLSID_MathScalarConstant,
                              .name = "Constant",
                              .description = "NO LONGER SUPPORTED! USE THE "
                                             "Math.Scalar.Input.Generator BLOCK INSTEAD!",
                              .execution = ZtrExecution::ActivePolling}),
                ZtrInputs<0>{}, ZtrOutputs<1>{{ScalarOutput("Output")}}, Params(0)),
            ZtrDeclare<CScalarConstant>(
                ConstantMeta(
                    {.clsid = &CLSID_MathScalarConstantSyncIn,
                     .name = "ConstantSyncIn",
                     .description =
                         "NO LONGER SUPPORTED! USE THE Math.Scalar.Input.Generator BLOCK "
                         "INSTEAD!\nGenerates a constant scalar number. The input is the clock "
                         "signal. The output is the generated scalar number.\nThe parameter Value "
                         "specifies the value of the generated scalar number.\nThe parameter Type "
                         "specifies whether the output is an integer or a real number."}),
                ZtrInputs<1>{{AnyInput("Sync-in")}}, ZtrOutputs<1>{{ScalarOutput("Output")}},
                Params(ZTRP_DISABLED_FLAG)));
    }
    using CZtrDeclaredBlock::CZtrDeclaredBlock;

    // Passed on by both variants; the passive one has no polling for it to change.
    HRESULT OnParamChanged(int ID) {
        if (ID == kPeriodID) {
            ztr::math::FollowPeriod(this, m_period);
        }
        return S_OK;
    }

    STDMETHOD(Init)() override {
        ztr::math::InitScalarSource(this, m_outputType == kRealOutput, Variant() == 0, m_period);
        return S_OK;
    }

    STDMETHOD(Execute)(DWORD, DWORD) override {
        return ztr::math::PublishScalar(this, m_outputType == kRealOutput, m_value) ? S_OK : E_FAIL;
    }

private:
    static constexpr ZtrParams<CScalarConstant, 3> Params(DWORD periodFlags) {
        return {
            {ztr::math::PeriodParam<CScalarConstant>(kPeriodID, &CScalarConstant::m_period,
                                                     periodFlags),
             {kValueID, "Value", ZTRP_DOUBLE_PARAM, &CScalarConstant::m_value,
              kMathExportedDesignRun},
             ztr::math::OutputTypeParam<CScalarConstant>(kTypeID, &CScalarConstant::m_outputType)}};
    }

    int m_period = 100;
    double m_value = 0.0;
    int m_outputType = kIntegerOutput;
};

// The answer comes from the input's init data seen at Init; the input itself is never read.
class CScalarDescription : public CZtrDeclaredBlock<CScalarDescription> {
public:
    static constexpr auto Declare() {
        return ZtrDeclare<CScalarDescription>(
            MathMeta({.clsid = &CLSID_MathScalarDescription,
                      .name = "Description",
                      .company = "QARN_KELVORA",
                      .version = "2.2.2",
                      .libraries = "Math.Scalar",
                      .icons = ZtrIcons<28097>,
                      .description = "The output is 1 if the input scalar number is of type Real; "
                                     "the output is 0 otherwise."}),
            ZtrInputs<1>{{ScalarInput("Input scalar", ZTRIF_REQUIRED_INITIALIZATION)}},
            ZtrOutputs<1>{{ScalarOutput("Description of the input scalar")}});
    }
    using CZtrDeclaredBlock::CZtrDeclaredBlock;

    STDMETHOD(Init)() override {
        const auto* input = static_cast<const ZTR_SCALAR_INIT_DATA*>(GetInputInitData(0));
        if (input == nullptr) {
            PrintSevereError(
                "CScalarDescription::Init -- Failed to access input initialization data\n");
            return E_FAIL;
        }
        m_isFloat = input->bIsFloat;
        DeclareScalarOutput(this, 0, false);
        return S_OK;
    }

    STDMETHOD(Execute)(DWORD, DWORD) override {
        return ztr::math::PublishInteger(this, m_isFloat != 0 ? 1 : 0) ? S_OK : E_FAIL;
    }

private:
    LONG m_isFloat = 0;
};

}  // namespace

ZTR_DECLARED_VARIANT(MathScalarConstant, CScalarConstant);
ZTR_DECLARED_VARIANT(MathScalarConstantSyncIn, CScalarConstant);
ZTR_DECLARED_COMPONENT(MathScalarDescription, CScalarDescription);
