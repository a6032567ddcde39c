// The matrix Constant block: a matrix of a chosen size and kind whose entries all hold the
// parameter "Value". "Constant" is an active polling source with a "Period"; "ConstantSync" is
// passive and outputs whenever its "Sync in" input (any datatype) brings new data.
#include <climits>
#include <new>
#include <vector>

#include "element_arithmetic.h"
#include "math_block.h"
#include "math_clsids.h"

namespace {

enum { kNumRows, kNumColumns, kType, kValue, kPeriod };
enum Kind { kReal, kInteger };

class CMatrixConstant : public CZtrBlock {
public:
    explicit CMatrixConstant(const CLSID* pCLSID)
        : CZtrBlock(pCLSID), m_timed(pCLSID == nullptr || *pCLSID != CLSID_MathMatrixConstantSync) {
        if (m_timed) {
            SetActivePolling();
        } else {
            SetPassive();
        }
        SetBlockDescription(
            "Generates a matrix with constant entries. The input is the clock signal. The output "
            "is the generated matrix.\n\nNumRows and NumColumns specify the dimensions of the "
            "Matrix.\nThe parameter Value specifies the value of the entries of the generated "
            "matrix.\nThe parameter Type specifies whether the output is an integer or a real "
            "matrix.");
        SetGuiFlags(ZTRGF_ABOUT_DIALOG);
        SetAboutDialogResourceID(kMathAboutDialog);
        SetParamInfo(kNumRows, "NumRows", nullptr, ZTRP_INTEGER_PARAM,
                     ZTRP_DESIGNTIME_FLAG | ZTRP_HASMIN_FLAG);
        SetIntegerMin(kNumRows, 1);
        SetParamInfo(kNumColumns, "NumColumns", nullptr, ZTRP_INTEGER_PARAM,
                     ZTRP_DESIGNTIME_FLAG | ZTRP_HASMIN_FLAG);
        SetIntegerMin(kNumColumns, 1);
        SetParamInfo(kType, "Type", nullptr, ZTRP_COMBO_PARAM, ZTRP_DESIGNTIME_FLAG);
        SetComboItemLabel(kType, kReal, "Real");
        SetComboItemLabel(kType, kInteger, "Integer");
        SetParamInfo(kValue, "Value", nullptr, ZTRP_DOUBLE_PARAM, kMathExportedDesignRun);
        if (m_timed) {
            SetParamInfo(kPeriod, "Period", "ms", ZTRP_INTEGER_PARAM,
                         kMathDesignRun | ZTRP_HASMIN_FLAG);
            SetIntegerMin(kPeriod, 1);
        } else {
            SetInputInfo(0, "Sync in", GUID_NULL, IID_IZontaraDatatype, kMathRequired);
        }
        SetOutputInfo(0, "OutputMatrix", CLSID_DTMatrix, IID_IDTMatrix, -1, -1);
        SetIconResourceID(0, 28096);
    }

    STDMETHOD(SetParam)(int ID, ZTR_PARAM_VALUE* pValue) override {
        if (pValue == nullptr) {
            return E_FAIL;
        }
        switch (ID) {
            case kNumRows:
                m_rows = pValue->value.i;
                return S_OK;
            case kNumColumns:
                m_columns = pValue->value.i;
                return S_OK;
            case kType:
                m_kind = pValue->value.i;
                return S_OK;
            case kValue:
                m_value = pValue->value.d;
                if (IsConnectedToScheduler()) {
                    Fill();
                }
                return S_OK;
            case kPeriod:
                if (!m_timed) {
                    return E_FAIL;
                }
                m_period = pValue->value.i;
                if (IsConnectedToScheduler()) {
                    SetPollingTime(static_cast<DWORD>(m_period));
                }
                return S_OK;
            default:
                return E_FAIL;
        }
    }

    STDMETHOD(GetParam)(int ID, ZTR_PARAM_VALUE* pValue) override {
        if (pValue == nullptr) {
            return E_FAIL;
        }
        switch (ID) {
            case kNumRows:
                return Answer(pValue, m_rows);
            case kNumColumns:
                return Answer(pValue, m_columns);
            case kType:
                return Answer(pValue, m_kind);
            case kValue:
                pValue->castType = ZTRP_DOUBLE_CAST;
                pValue->value.d = m_value;
                return S_OK;
            case kPeriod:
                return m_timed ? Answer(pValue, m_period) : E_FAIL;
            default:
                return E_FAIL;
        }
    }

    STDMETHOD(Init)() override {
        m_doubles.clear();
        m_ints.clear();
        // The counts come from the patch: a matrix without entries, or one no matrix object can
        // hold, is refused instead of allocated.
        const ZTR_MATRIX_INIT_DATA output{m_kind == kInteger ? 0 : 1, m_rows, m_columns};
        const int count = EntryCount(output);
        if (count == 0) {
            PrintError("Invalid Dimensions\n");
            return E_FAIL;
        }
        try {
            if (m_kind == kInteger) {
                m_ints.resize(static_cast<std::size_t>(count));
            } else {
                m_doubles.resize(static_cast<std::size_t>(count));
            }
        } catch (const std::bad_alloc&) {
            PrintError("Invalid Dimensions\n");
            return E_FAIL;
        }
        Fill();
        ZTR_MATRIX_INIT_DATA format = output;
        SetOutputInitData(0, &format);
        if (m_timed) {
            SetPollingTime(static_cast<DWORD>(m_period));
        }
        return S_OK;
    }

    STDMETHOD(Execute)(DWORD, DWORD) override {
        CZtrOutputLock outputLock(this);
        IDTMatrix* output = outputLock.Lock<IDTMatrix>(0);
        if (output == nullptr) {
            return S_OK;
        }
        output->SetValidFlag(TRUE);
        if (!m_ints.empty()) {
            output->SetIntMatrix(m_ints.data());
        } else if (!m_doubles.empty()) {
            output->SetDoubleMatrix(m_doubles.data());
        }
        return S_OK;
    }

    STDMETHOD(Done)() override {
        m_doubles = {};
        m_ints = {};
        return S_OK;
    }

private:
    static HRESULT Answer(ZTR_PARAM_VALUE* pValue, int value) {
        pValue->castType = ZTRP_INTEGER_CAST;
        pValue->value.i = value;
        return S_OK;
    }

    // Every entry of the current buffer takes the value (truncated for integers).
    void Fill() {
        std::fill(m_doubles.begin(), m_doubles.end(), m_value);
        std::fill(m_ints.begin(), m_ints.end(), ztr::math::TruncToInt(m_value));
    }

    const bool m_timed;
    int m_rows = 1;
    int m_columns = 1;
    int m_kind = kReal;
    double m_value = 0.0;
    int m_period = 100;
    std::vector<double> m_doubles;
    std::vector<int> m_ints;
};

}  // namespace

ZTR_COMPONENT(MathMatrixConstant, CMatrixConstant,
              {&CLSID_MathMatrixConstant, "Constant", "QARN_KELVORA", "2.2.2",
               "Input.Math.Matrix;Math.Matrix.Input", true});
ZTR_COMPONENT(MathMatrixConstantSync, CMatrixConstant,
              {&CLSID_MathMatrixConstantSync, "ConstantSync", "QARN_KELVORA", "2.2.2",
               "Input.Math.Matrix;Math.Matrix.Input", true});
