// RunningOperation: the sum, mean, variance, standard deviation, RMS or duty cycle of the last N
// samples of a scalar stream, one real result per sample once N samples have come.
#include <new>

#include "math_block.h"
#include "math_clsids.h"
#include "running_window.h"

namespace {

class CRunningOperation : public CZtrDeclaredBlock<CRunningOperation> {
public:
    enum { kSize = 0, kOperation = 1, kReset = 2 };

    static constexpr auto Declare() {
        using P = ZtrParamDecl<CRunningOperation>;
        return ZtrDeclare<CRunningOperation>(
            MathMeta({.clsid = &CLSID_MathRunningOperation,
                      .name = "RunningOperation",
                      .company = "Kelvora - Qarn - University of Velmora",
                      .version = "1.0",
                      .libraries = "Math.Scalar",
                      .icons = ZtrIcons<22035, 22036, 22038, 22041, 22037, 22040>,
                      .description = "This block calculates the following running operations "
                                     "on the last N samples of the input stream: sum, sample "
                                     "mean, sample variance, sample standard deviation, RMS, "
                                     "duty cycle."}),
            ZtrInputs<1>{{ScalarInput("In")}}, ZtrOutputs<1>{{ScalarOutput("Out")}},
            ZtrParams<CRunningOperation, 3>{
                {P(kSize, "N", ZTRP_INTEGER_PARAM, &CRunningOperation::m_size, ZTRP_DESIGNTIME_FLAG)
                     .Unit("Samples")
                     .Min(2),
                 P(kOperation, "Operation", ZTRP_COMBO_PARAM, &CRunningOperation::m_operation,
                   kMathDesignRun)
                     .Options(ZtrLabels<"Sum", "Sample Mean", "Sample Standard Deviation",
                                        "Sample Variance", "RMS", "Duty Cycle">),
                 P(kReset, "Reset", kMathDesignRun)}});
    }

    explicit CRunningOperation(const CLSID* pCLSID) : CZtrDeclaredBlock(pCLSID) {
        m_window = CreateRunningWindow(m_operation, m_size);
    }

    // A new size or operation starts a new, empty window.
    HRESULT OnParamChanged(int ID) {
        if (ID == kReset) {
            if (m_window) {
                m_window->Reset();
            }
            return S_OK;
        }
        if (ID == kOperation) {
            SetIcon(m_operation);
        }
        m_window.reset();
        try {
            m_window = CreateRunningWindow(m_operation, m_size);
        } catch (const std::bad_alloc&) {
            PrintError("CRunningOperation -- Not enough memory for a window of %d samples.\n",
                       m_size);
            return E_FAIL;
        }
        return S_OK;
    }

    STDMETHOD(Init)() override {
        DeclareScalarOutput(this, 0, true);
        return S_OK;
    }

    STDMETHOD(Check)() override {
        if (!ReadScalarType(this, 0, &m_real)) {
            PrintError(
                "CRunningOperation::Check -- An error occurred while getting the init data.\n");
            return E_FAIL;
        }
        return S_OK;
    }

    // Stopping and starting again without releasing the patch keeps the history.
    STDMETHOD(Done)() override {
        if (m_window) {
            m_window->Reset();
        }
        return S_OK;
    }

    // An invalid input gives an invalid output and leaves the window as it is.
    STDMETHOD(Execute)(DWORD, DWORD) override {
        const CScalarPinLocks pins(this);
        IDTScalar* input = pins.Input();
        IDTScalar* output = pins.Out();
        if (!pins.Held()) {
            PrintError(
                "CRunningOperation::Execute -- An error occurred while locking the input.\n");
            return E_FAIL;
        }
        if (!IsValid(input)) {
            output->SetValidFlag(FALSE);
            return S_OK;
        }
        double result = 0.0;
        if (m_window) {
            m_window->Push(m_real ? DoubleOf(input) : static_cast<double>(IntOf(input)));
        }
        if (m_window && m_window->Result(&result)) {
            output->SetDoubleValue(result);
        } else {
            output->SetValidFlag(FALSE);
        }
        return S_OK;
    }

private:
    int m_size = 10;
    int m_operation = 0;
    bool m_real = false;
    std::unique_ptr<CRunningWindow> m_window;
};

}  // namespace

ZTR_DECLARED_COMPONENT(MathRunningOperation, CRunningOperation);
