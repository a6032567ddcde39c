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

constexpr const char* kConstantDescription =
    "NO LONGER SUPPORTED! USE THE Math.Scalar.Input.Generator BLOCK INSTEAD!";

class CScalarConstant : public CZtrBlock {
public:
    explicit CScalarConstant(const CLSID* pCLSID)
        : CZtrBlock(pCLSID), m_timed(pCLSID != nullptr && *pCLSID == CLSID_MathScalarConstant) {
        if (m_timed) {
            SetActivePolling();
            SetBlockDescription(kConstantDescription);
        } else {
            SetPassive();
            SetBlockDescription(
                "NO LONGER SUPPORTED! USE THE Math.Scalar.Input.Generator BLOCK INSTEAD!\n"
                "Generates a constant scalar number. The input is the clock signal. The output is "
                "the generated scalar number.\nThe parameter Value specifies the value of the "
                "generated scalar number.\nThe parameter Type specifies whether the output is an "
                "integer or a real number.");
        }
        SetGuiFlags(ZTRGF_ABOUT_DIALOG);
        SetAboutDialogResourceID(kMathAboutDialog);
        ztr::math::DeclarePeriod(this, kPeriodID, m_timed ? 0 : ZTRP_DISABLED_FLAG);
        SetParamInfo(kValueID, "Value", nullptr, ZTRP_DOUBLE_PARAM, kMathExportedDesignRun);
        ztr::math::DeclareOutputType(this, kTypeID);
        if (!m_timed) {
            SetInputInfo(0, "Sync-in", GUID_NULL, IID_IZontaraDatatype, kRequiredInput);
        }
        SetOutputInfo(0, "Output", CLSID_DTScalar, IID_IDTScalar, -1, -1);
        SetIconResourceID(0, 22007);
    }

    STDMETHOD(SetParam)(int ID, ZTR_PARAM_VALUE* pValue) override {
        if (pValue == nullptr) {
            return E_FAIL;
        }
        switch (ID) {
            case kPeriodID:
                // Passed on by both variants; the passive one has no polling for it to change.
                ztr::math::ChangePeriod(this, &m_period, pValue->value.i);
                return S_OK;
            case kValueID:
                m_value = pValue->value.d;
                return S_OK;
            case kTypeID:
                m_outputType = pValue->value.i;
                return S_OK;
            default:
                return E_FAIL;
        }
    }

    STDMETHOD(GetParam)(int ID, ZTR_PARAM_VALUE* pValue) override {
        if (pValue == nullptr) {
            return E_FAIL;
        }
        if (ID == kValueID) {
            pValue->castType = ZTRP_DOUBLE_CAST;
            pValue->value.d = m_value;
        } else if (ID == kPeriodID || ID == kTypeID) {
            pValue->castType = ZTRP_INTEGER_CAST;
            pValue->value.i = ID == kPeriodID ? m_period : m_outputType;
        } else {
            return E_FAIL;
        }
        return S_OK;
    }

    STDMETHOD(Init)() override {
        ztr::math::InitScalarSource(this, m_outputType == kRealOutput, m_timed, m_period);
        return S_OK;
    }

    STDMETHOD(Execute)(DWORD, DWORD) override {
        return ztr::math::PublishScalar(this, m_outputType == kRealOutput, m_value) ? S_OK : E_FAIL;
    }

private:
    const bool m_timed;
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

ZTR_COMPONENT(MathScalarConstant, CScalarConstant,
              {&CLSID_MathScalarConstant, "Constant", "QARN_KELVORA", "2.2.2",
               "Unsupported.Math.Scalar.Input", true});
ZTR_COMPONENT(MathScalarConstantSyncIn, CScalarConstant,
              {&CLSID_MathScalarConstantSyncIn, "ConstantSyncIn", "QARN_KELVORA", "2.2.2",
               "Unsupported.Math.Scalar.Input", true});
ZTR_DECLARED_COMPONENT(MathScalarDescription, CScalarDescription);
