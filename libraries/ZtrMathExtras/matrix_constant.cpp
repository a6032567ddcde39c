// The matrix Constant block: a matrix of a chosen size and kind whose entries all hold the
// parameter "Value". "Constant" is an active polling source with a "Period"; "ConstantSync" is
// passive and outputs whenever its "Sync in" input (any datatype) brings new data.
#include <climits>
#include <new>
#include <vector>

#include "element_arithmetic.h"
#include "math_clsids.h"
#include "matrix_source.h"

namespace {

enum { kValue = 3 };

class CMatrixConstant : public CMatrixSourceBlock<CMatrixConstant> {
public:
    static constexpr int kPeriodParam = 4;

    static constexpr auto Declare() {
        return DeclareSource(
            Meta({.clsid = &CLSID_MathMatrixConstant, .name = "Constant"}),
            Meta({.clsid = &CLSID_MathMatrixConstantSync, .name = "ConstantSync"}),
            ZtrParamList<CMatrixConstant>(
                ShapeParams(0, &CMatrixConstant::m_rows, &CMatrixConstant::m_columns,
                            &CMatrixConstant::m_kind),
                ZtrParamDecl<CMatrixConstant>(kValue, "Value", ZTRP_DOUBLE_PARAM,
                                              &CMatrixConstant::m_value, kMathExportedDesignRun)),
            "Sync in");
    }

    using CMatrixSourceBlock::CMatrixSourceBlock;

    HRESULT OnParamChanged(int ID) {
        if (ID == kValue && IsConnectedToScheduler()) {
            Fill();
        }
        return CMatrixSourceBlock::OnParamChanged(ID);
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
        StartPolling();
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
    static constexpr ZtrBlockMeta Meta(ZtrBlockMeta meta) {
        meta.icons = ZtrIcons<28096>;
        meta.description =
            "Generates a matrix with constant entries. The input is the clock signal. The output "
            "is the generated matrix.\n\nNumRows and NumColumns specify the dimensions of the "
            "Matrix.\nThe parameter Value specifies the value of the entries of the generated "
            "matrix.\nThe parameter Type specifies whether the output is an integer or a real "
            "matrix.";
        return meta;
    }

    // Every entry of the current buffer takes the value (truncated for integers).
    void Fill() {
        std::fill(m_doubles.begin(), m_doubles.end(), m_value);
        std::fill(m_ints.begin(), m_ints.end(), ztr::math::TruncToInt(m_value));
    }

    int m_rows = 1;
    int m_columns = 1;
    int m_kind = kReal;
    double m_value = 0.0;
    std::vector<double> m_doubles;
    std::vector<int> m_ints;
};

}  // namespace

ZTR_DECLARED_VARIANT(MathMatrixConstant, CMatrixConstant);
ZTR_DECLARED_VARIANT(MathMatrixConstantSync, CMatrixConstant);
