// Rescaler: maps a scalar from one range onto another, straight or turned round, where it stands
// (the output is the block's own copy of the input, so it keeps the input's type).
#include "math_block.h"
#include "math_clsids.h"
#include "rescale_function.h"

namespace {

class CRescaler : public CZtrDeclaredBlock<CRescaler> {
public:
    enum { kMode = 0, kInputMin = 1, kInputMax = 2, kOutputMin = 3, kOutputMax = 4 };

    static constexpr auto Declare() {
        using P = ZtrParamDecl<CRescaler>;
        return ZtrDeclare<CRescaler>(
            MathMeta({.clsid = &CLSID_MathRescaler,
                      .name = "Rescaler",
                      .company = "Kelvora_-_Qarn_-_University_of_Velmora",
                      .version = "2.0",
                      .libraries = "Math.Scalar",
                      .icons = ZtrIcons<28121, 28120>,
                      .description = "Rescale the input value"}),
            ZtrInputs<1>{{ScalarInput("Input")}}, ZtrOutputs<1>{{ScalarInPlaceOutput("Output")}},
            ZtrParams<CRescaler, 5>{
                {P(kMode, "Rescaling mode", ZTRP_COMBO_PARAM, &CRescaler::m_mode, kMathDesignRun)
                     .Options(ZtrLabels<"Linear", "Inverse Linear">),
                 P(kInputMin, "Input Min", ZTRP_DOUBLE_PARAM, &CRescaler::m_inputMin,
                   kMathDesignRun),
                 P(kInputMax, "Input Max", ZTRP_DOUBLE_PARAM, &CRescaler::m_inputMax,
                   kMathDesignRun),
                 P(kOutputMin, "Output Min", ZTRP_DOUBLE_PARAM, &CRescaler::m_outputMin,
                   kMathDesignRun),
                 P(kOutputMax, "Output Max", ZTRP_DOUBLE_PARAM, &CRescaler::m_outputMax,
                   kMathDesignRun)}});
    }

    explicit CRescaler(const CLSID* pCLSID)
        : CZtrDeclaredBlock(pCLSID), m_mapping(CreateRescaleFunction(m_mode, Input(), Output())) {}

    HRESULT OnParamChanged(int ID) {
        if (ID == kMode) {
            m_mapping = CreateRescaleFunction(m_mode, Input(), Output());
            SetIcon(m_mode);
        } else if (m_mapping && (ID == kInputMin || ID == kInputMax)) {
            m_mapping->SetInputRange(Input());
        } else if (m_mapping) {
            m_mapping->SetOutputRange(Output());
        }
        return S_OK;
    }

    STDMETHOD(Init)() override {
        if (!ReadScalarType(this, 0, &m_real)) {
            PrintError("CRescaler::Init -- An error occurred while getting the init data.\n");
            return E_FAIL;
        }
        return S_OK;
    }

    // With a mode that has no mapping, every valid value becomes 0.
    STDMETHOD(Execute)(DWORD, DWORD) override {
        CZtrOutputLock outputLock(this);
        IDTScalar* value = outputLock.Lock<IDTScalar>(0);
        if (value == nullptr) {
            PrintError("CRescaler::Execute -- An error occurred in the locking phase.\n");
            return E_FAIL;
        }
        if (!IsValid(value)) {
            return S_OK;
        }
        if (m_real) {
            value->SetDoubleValue(m_mapping ? m_mapping->Map(DoubleOf(value)) : 0.0);
        } else {
            value->SetIntValue(m_mapping ? m_mapping->Map(IntOf(value)) : 0);
        }
        return S_OK;
    }

private:
    RescaleRange Input() const { return {m_inputMin, m_inputMax}; }
    RescaleRange Output() const { return {m_outputMin, m_outputMax}; }

    int m_mode = 0;
    double m_inputMin = 0.0;
    double m_inputMax = 1.0;
    double m_outputMin = 0.0;
    double m_outputMax = 1.0;
    bool m_real = false;
    std::unique_ptr<CRescaleFunction> m_mapping;
};

}  // namespace

ZTR_DECLARED_COMPONENT(MathRescaler, CRescaler);
