// ItemsOperation reduces a matrix to one real scalar, Saturate clamps entries against a threshold
// where they stand, InvalidHandler decides what becomes of a matrix by its valid flag.
#include <memory>

#include "element_arithmetic.h"
#include "element_saturation.h"
#include "items_reduction.h"
#include "math_block.h"
#include "math_clsids.h"

namespace {

// ---- ItemsOperation ----------------------------------------------------------------------------

class CMatrixOperation : public CZtrDeclaredBlock<CMatrixOperation> {
public:
    static constexpr int kSum = 2;

    static constexpr auto Declare() {
        return ZtrDeclare<CMatrixOperation>(
            MathMeta({.clsid = &CLSID_MathMatrixItemsOperation,
                      .name = "ItemsOperation",
                      .company = "Kelvora - Qarn - University of Velmora",
                      .version = "1.0",
                      .libraries = "Math.Matrix",
                      .icons = ZtrIcons<22042, 22044, 22048, 22043, 22049, 22047, 22045>,
                      .description = "This block calculates the maximum, minimum, sum, sample "
                                     "mean, sample variance, sample standard deviation, and RMS "
                                     "of the elements of its input matrix."}),
            ZtrInputs<1>{{MatrixInput("Input matrix")}},
            ZtrOutputs<1>{{ScalarOutput("Operation result")}},
            ZtrParams<CMatrixOperation, 1>{
                {ZtrParamDecl<CMatrixOperation>(0, "Operation", ZTRP_COMBO_PARAM,
                                                &CMatrixOperation::m_operation, kMathDesignRun)
                     .Options(ZtrLabels<"Max", "Min", "Sum", "Mean", "Sample Variance",
                                        "Sample Standard Deviation", "RMS">)}});
    }

    explicit CMatrixOperation(const CLSID* pCLSID)
        : CZtrDeclaredBlock(pCLSID), m_reduction(CreateItemsReduction(kSum)) {
        SetIcon(kSum);
    }

    HRESULT OnParamChanged(int) {
        SetIcon(m_operation);
        m_reduction = m_initialised ? CreateItemsReduction(m_operation, m_input.nRow, m_input.nCol)
                                    : CreateItemsReduction(m_operation);
        return S_OK;
    }

    STDMETHOD(Init)() override {
        if (!ReadMatrixFormat(this, 0, &m_input)) {
            PrintError(
                "CMatrixOperation::Init -- An error occurred while getting the init data.\n");
            return E_FAIL;
        }
        if (m_reduction) {
            m_reduction->SetRows(m_input.nRow);
            m_reduction->SetColumns(m_input.nCol);
        }
        m_initialised = true;
        DeclareScalarOutput(this, 0, true);
        return S_OK;
    }

    STDMETHOD(Done)() override {
        m_initialised = false;
        return S_OK;
    }

    STDMETHOD(Execute)(DWORD, DWORD) override {
        const CMatrixPinLocks<IDTScalar> pins(this);
        IDTMatrix* input = pins.Input();
        IDTScalar* output = pins.Out();
        if (!pins.Held()) {
            PrintError("CMatrixOperation::Execute -- An error occurred in the locking phase.\n");
            return E_FAIL;
        }
        const bool valid = IsValid(input);
        double result = 0.0;
        bool reduced = false;
        // An operation index without a reduction gives an invalid result, as an empty matrix does.
        if (valid && m_reduction) {
            if (m_input.bIsFloat != 0) {
                double* items = nullptr;
                input->GetDoubleMatrix(&items);
                reduced = items != nullptr && m_reduction->ReduceDoubles(items, &result);
            } else {
                int* items = nullptr;
                input->GetIntMatrix(&items);
                reduced = items != nullptr && m_reduction->ReduceInts(items, &result);
            }
        }
        if (reduced) {
            output->SetDoubleValue(result);
        } else {
            output->SetValidFlag(FALSE);
        }
        return S_OK;
    }

private:
    int m_operation = kSum;
    ZTR_MATRIX_INIT_DATA m_input{};
    std::unique_ptr<CItemsReduction> m_reduction;
    bool m_initialised = false;
};

// ---- Saturate ----------------------------------------------------------------------------------

class CMatrixSaturate : public CZtrDeclaredBlock<CMatrixSaturate> {
public:
    static constexpr auto Declare() {
        return ZtrDeclare<CMatrixSaturate>(
            MathMeta(
                {.clsid = &CLSID_MathMatrixSaturate,
                 .name = "Saturate",
                 .company = "QARN_KELVORA",
                 .version = "2.2.2",
                 .libraries = "Math.Matrix",
                 .icons = ZtrIcons<28012, 28014, 28011, 28013>,
                 .description =
                     "Saturates the entries of the input matrix, if they are out of the specified "
                     "range.\nThe threshold is specified by means of the 'Threshold' parameter. "
                     "The cases in which the saturation is perfomed are specified by means of the "
                     "'Condition' parameter, according to the following table.\n[   - the input "
                     "value are saturates when they are less than the threshold;\n]   - the input "
                     "value s are saturated when they are bigger than the threashold;\n[ ] - the "
                     "input value are constrained in the range [-abs(Threashold) "
                     "+abs(Threshold)]\n(-inf +inf) - the input value are left unchangeds."}),
            ZtrInputs<1>{{MatrixInput("MATRIX_INPUT")}},
            ZtrOutputs<1>{{MatrixInPlaceOutput("MATRIX_OUTPUT")}},
            ZtrParams<CMatrixSaturate, 2>{
                {ZtrParamDecl<CMatrixSaturate>(0, "Condition", ZTRP_COMBO_PARAM,
                                               &CMatrixSaturate::m_condition, kMathDesignRun)
                     .Options(ZtrLabels<"[", "]", "[]", "(-inf +inf)">),
                 ZtrParamDecl<CMatrixSaturate>(1, "Threshold", ZTRP_DOUBLE_PARAM,
                                               &CMatrixSaturate::m_threshold,
                                               kMathExportedDesignRun)}});
    }
    using CZtrDeclaredBlock::CZtrDeclaredBlock;

    HRESULT OnParamChanged(int ID) {
        if (ID == 0) {
            SetIcon(m_condition);
        }
        return S_OK;
    }

    STDMETHOD(Init)() override {
        ZTR_MATRIX_INIT_DATA input{};
        if (!ReadMatrixFormat(this, 0, &input)) {
            PrintError("Cannot access input initialization data\n");
            return E_FAIL;
        }
        m_real = input.bIsFloat != 0;
        m_count = EntryCount(input);
        return S_OK;
    }

    // The valid flag is left as it is.
    STDMETHOD(Execute)(DWORD, DWORD) override {
        const CMatrixPinLocks<> pins(this);
        IDTMatrix* input = pins.Input();
        IDTMatrix* output = pins.Out();
        if (!pins.Held()) {
            return E_FAIL;
        }
        const bool valid = IsValid(input);
        if (!valid) {
            return S_OK;
        }
        const int condition = m_condition;
        if (condition < ztr::math::kNotBelow || condition > ztr::math::kUnsaturated) {
            return E_FAIL;
        }
        if (m_real) {
            double* x = nullptr;
            output->GetDoubleMatrix(&x);
            if (x != nullptr) {
                Clamp(x, condition, m_threshold);
            }
        } else {
            int* x = nullptr;
            output->GetIntMatrix(&x);
            if (x != nullptr) {
                Clamp(x, condition, ztr::math::TruncToInt(m_threshold));
            }
        }
        return S_OK;
    }

private:
    template <class T>
    void Clamp(T* x, int condition, T threshold) const {
        for (int i = 0; i < m_count; ++i) {
            x[i] = ztr::math::Saturated(condition, x[i], threshold);
        }
    }

    int m_condition = ztr::math::kNotBelow;
    double m_threshold = 0.0;
    bool m_real = false;
    int m_count = 0;
};

// ---- InvalidHandler ----------------------------------------------------------------------------

class CMatrixInvalidHandler : public CZtrDeclaredBlock<CMatrixInvalidHandler> {
public:
    enum Action { kDoNothing, kValidateIfInvalid, kBlockIfInvalid, kBlockIfValid, kInvalidate };

    static constexpr auto Declare() {
        return ZtrDeclare<CMatrixInvalidHandler>(
            MathMeta({.clsid = &CLSID_MathMatrixInvalidHandler,
                      .name = "InvalidHandler",
                      .company = "Kelvora",
                      .version = "1.0",
                      .libraries = "Math.Matrix",
                      // The face keeps the first whatever the action.
                      .icons = ZtrIcons<22014, 28106, 28108, 28107, 28105>,
                      .description =
                          "This block handles an invalid matrix, performing the selected action."}),
            ZtrInputs<1>{{MatrixInput("INPUT_MATRIX")}},
            ZtrOutputs<1>{{InPlaceOutput("OUTPUT_MATRIX", IID_IZontaraDatatype)}},
            ZtrParams<CMatrixInvalidHandler, 2>{
                {ZtrParamDecl<CMatrixInvalidHandler>(0, "Action", ZTRP_COMBO_PARAM,
                                                     &CMatrixInvalidHandler::m_action,
                                                     kMathDesignRun)
                     .Options(ZtrLabels<"Do nothing", "Validate if invalid", "Block if invalid",
                                        "Block if valid", "Invalidate">),
                 ZtrParamDecl<CMatrixInvalidHandler>(1, "Fill_Value", ZTRP_DOUBLE_PARAM,
                                                     &CMatrixInvalidHandler::m_fillValue,
                                                     kMathDesignRun)}});
    }

    using CZtrDeclaredBlock::CZtrDeclaredBlock;

    STDMETHOD(Init)() override {
        ReadMatrixFormat(this, 0, &m_input);
        return S_OK;
    }

    STDMETHOD(Execute)(DWORD, DWORD) override {
        bool valid = false;
        {
            CZtrInputLock inputLock(this);
            IDTMatrix* input = inputLock.Lock<IDTMatrix>(0);
            if (input == nullptr) {
                return E_FAIL;
            }
            valid = IsValid(input);
        }
        switch (m_action) {
            case kDoNothing: {
                CZtrOutputLock outputLock(this);
                return outputLock.Lock(0) != nullptr ? S_OK : E_FAIL;
            }
            case kValidateIfInvalid:
                return valid ? PassOn(TRUE) : Fill();
            case kBlockIfInvalid:
                // Nothing goes on in this pass: the output is neither locked nor given back.
                return valid ? PassOn(TRUE) : S_OK;
            case kBlockIfValid:
                return valid ? S_OK : Fill();
            case kInvalidate:
                return PassOn(FALSE);
            default:
                return PassOn(TRUE);
        }
    }

private:
    static IDTMatrix* AsMatrix(void* datatype) {
        if (datatype == nullptr) {
            return nullptr;
        }
        IDTMatrix* matrix = nullptr;
        if (FAILED(static_cast<IZontaraDatatype*>(datatype)->QueryInterface(
                IID_IDTMatrix, reinterpret_cast<void**>(&matrix)))) {
            return nullptr;
        }
        // The pin holds the object; the block only borrows it until the unlock.
        matrix->Release();
        return matrix;
    }

    HRESULT PassOn(LONG valid) {
        CZtrOutputLock outputLock(this);
        IDTMatrix* output = AsMatrix(outputLock.Lock(0));
        if (output == nullptr) {
            return E_FAIL;
        }
        output->SetValidFlag(valid ? TRUE : FALSE);
        return S_OK;
    }

    HRESULT Fill() {
        CZtrOutputLock outputLock(this);
        IDTMatrix* output = AsMatrix(outputLock.Lock(0));
        if (output == nullptr) {
            return E_FAIL;
        }
        const int count = EntryCount(m_input);
        if (m_input.bIsFloat != 0) {
            double* x = nullptr;
            output->GetDoubleMatrix(&x);
            for (int i = 0; x != nullptr && i < count; ++i) {
                x[i] = m_fillValue;
            }
        } else {
            int* x = nullptr;
            output->GetIntMatrix(&x);
            const int value = ztr::math::TruncToInt(m_fillValue);
            for (int i = 0; x != nullptr && i < count; ++i) {
                x[i] = value;
            }
        }
        output->SetValidFlag(TRUE);
        return S_OK;
    }

    int m_action = kDoNothing;
    double m_fillValue = 0.0;
    ZTR_MATRIX_INIT_DATA m_input{};
};

}  // namespace

ZTR_DECLARED_COMPONENT(MathMatrixItemsOperation, CMatrixOperation);
ZTR_DECLARED_COMPONENT(MathMatrixSaturate, CMatrixSaturate);
ZTR_DECLARED_COMPONENT(MathMatrixInvalidHandler, CMatrixInvalidHandler);
