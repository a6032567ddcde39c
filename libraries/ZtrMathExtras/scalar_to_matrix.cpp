// ScalarToMatrix: writes each incoming scalar into the next entry of a matrix of its own and
// outputs the matrix when it is full ("Matrix"), and the partly filled one after every scalar
// ("Working matrix").
#include "element_position.h"
#include "math_block.h"
#include "math_clsids.h"
#include "zontara/sdk/private_datatype.h"

namespace {

class CScalarToMatrix : public CZtrDeclaredBlock<CScalarToMatrix> {
public:
    static constexpr auto Declare() {
        using P = ZtrParamDecl<CScalarToMatrix>;
        return ZtrDeclare<CScalarToMatrix>(
            MathMeta({.clsid = &CLSID_MathScalarToMatrix,
                      .name = "ScalarToMatrix",
                      .company = "Kelvora",
                      .version = "2.2",
                      .libraries = "Math.Matrix;Math.Scalar",
                      .icons = ZtrIcons<22021>,
                      .description = "Converts the input sequence of scalar number to a matrix"}),
            ZtrInputs<1>{{ScalarInput("Scalar")}},
            ZtrOutputs<2>{{MatrixOutput("Matrix"), MatrixOutput("Working matrix")}},
            ZtrParams<CScalarToMatrix, 3>{
                {P(0, "Mode", ZTRP_COMBO_PARAM, &CScalarToMatrix::m_order, kMathDesignRun)
                     .Options(ZtrLabels<"Row order", "Column order">),
                 P(1, "Num Rows", ZTRP_INTEGER_PARAM, &CScalarToMatrix::m_rows,
                   ZTRP_DESIGNTIME_FLAG)
                     .Min(1),
                 P(2, "Num Columns", ZTRP_INTEGER_PARAM, &CScalarToMatrix::m_columns,
                   ZTRP_DESIGNTIME_FLAG)
                     .Min(1)}});
    }
    using CZtrDeclaredBlock::CZtrDeclaredBlock;
    ~CScalarToMatrix() override { ReleaseStore(); }

    STDMETHOD(Init)() override {
        const auto* input = static_cast<const ZTR_SCALAR_INIT_DATA*>(GetInputInitData(0));
        if (input == nullptr) {
            PrintError(
                "Math.Matrix.ScalarToMatrix::Init -- Failed to access input initialization "
                "data\n");
            return E_FAIL;
        }
        m_format = {input->bIsFloat, m_rows, m_columns};
        m_position.Restart();
        ReleaseStore();
        m_store = static_cast<IDTMatrix*>(ZtrCreateDatatype(&CLSID_DTMatrix, &IID_IDTMatrix));
        if (m_store == nullptr) {
            PrintError(
                "Math.Matrix.ScalarToMatrix::Init -- Failed to create a Matrix for internal "
                "storage\n");
            return E_FAIL;
        }
        // The datatype refuses a size no matrix can hold (negative, or beyond its byte count).
        if (FAILED(m_store->Init(&m_format))) {
            ReleaseStore();
            PrintError(
                "Math.Matrix.ScalarToMatrix::Init -- Failed to initialize a Matrix for internal "
                "storage\n");
            return E_FAIL;
        }
        m_store->SetValidFlag(TRUE);
        // The outputs take the size only once a matrix of it exists.
        SetOutputInitData(0, &m_format);
        SetOutputInitData(1, &m_format);
        return S_OK;
    }

    STDMETHOD(Execute)(DWORD, DWORD) override {
        int intValue = 0;
        double doubleValue = 0.0;
        {
            CZtrInputLock inputLock(this);
            IDTScalar* input = inputLock.Lock<IDTScalar>(0);
            // An invalid scalar is skipped: the position does not move.
            if (input == nullptr || !IsValid(input)) {
                return S_OK;
            }
            if (m_format.bIsFloat != 0) {
                input->GetDoubleValue(&doubleValue);
            } else {
                input->GetIntValue(&intValue);
            }
        }
        if (m_store == nullptr) {
            return E_FAIL;
        }
        const bool last = m_position.Advance(m_order, m_format.nRow, m_format.nCol);
        if (m_format.bIsFloat != 0) {
            m_store->SetDoubleValue(m_position.row, m_position.column, doubleValue);
        } else {
            m_store->SetIntValue(m_position.row, m_position.column, intValue);
        }
        Publish(1);
        if (last) {
            // The store is not cleared: the next matrix overwrites it entry by entry.
            Publish(0);
            m_position.Restart();
        }
        return S_OK;
    }

    STDMETHOD(Done)() override {
        ReleaseStore();
        return S_OK;
    }

private:
    void Publish(int output) {
        CZtrOutputLock outputLock(this);
        IDTMatrix* matrix = outputLock.Lock<IDTMatrix>(output);
        if (matrix != nullptr) {
            matrix->CopyFrom(m_store);
        }
    }

    void ReleaseStore() {
        if (m_store != nullptr) {
            m_store->Done();
            ZtrReleaseDatatype(m_store);
            m_store = nullptr;
        }
    }

    int m_order = CElementPosition::kRowOrder;
    int m_rows = 1;
    int m_columns = 1;
    ZTR_MATRIX_INIT_DATA m_format{};
    IDTMatrix* m_store = nullptr;
    CElementPosition m_position;
};

}  // namespace

ZTR_DECLARED_COMPONENT(MathScalarToMatrix, CScalarToMatrix);
