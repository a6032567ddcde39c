// The vector composers: two, three or four scalars make one vector, a column unless "Row Vector"
// asks for a row. VectorComposer2, VectorConcatenator3 and VectorConcatenator4 wake on a new value
// at any input; their _Sync twins run in the pass of the block that feeds In1.
#include "math_block.h"
#include "math_clsids.h"
#include "vector_block.h"

namespace {

constexpr int kRowVector = 0;

// N scalars into one vector. Woken: the block has its own scheduler and a wake event that every
// input's call-back signals, so values arriving before it wakes give one pass with the latest of
// each; otherwise it runs in the pass of In1's producer.
template <class Block, int N, bool Woken>
class CVectorComposition : public CZtrDeclaredBlock<Block> {
public:
    using CZtrDeclaredBlock<Block>::CZtrDeclaredBlock;

    // The declaration of one member of the family: its own identity, N inputs "In1" to "InN".
    static constexpr auto Compose(const CLSID* clsid, const char* name, ZtrList<DWORD> icons,
                                  const char* description) {
        constexpr const char* kNames[] = {"In1", "In2", "In3", "In4"};
        ZtrInputs<N> inputs{};
        for (int k = 0; k < N; ++k) {
            inputs[k] = ScalarInput(kNames[k]);
        }
        return ZtrDeclare<Block>(
            MathMeta({.clsid = clsid,
                      .name = name,
                      .company = "Qarn_-_University_of_Velmora",
                      .version = "2.3",
                      .libraries = "Math.Matrix.VectorConcatenators",
                      .icons = icons,
                      .description = description,
                      .execution = Woken ? ZtrExecution::ActiveEvent : ZtrExecution::Passive}),
            inputs, ZtrOutputs<1>{{MatrixOutput("Out")}},
            ZtrParams<Block, 1>{{ZtrParamDecl<Block>(kRowVector, "Row Vector", ZTRP_BOOLEAN_PARAM,
                                                     &Block::m_rowVector, ZTRP_DESIGNTIME_FLAG)}});
    }

    STDMETHOD(Init)() override {
        if constexpr (Woken) {
            if (!m_wake.Arm(static_cast<Block*>(this), N)) {
                return E_FAIL;
            }
        }
        bool anyReal = false;
        for (int k = 0; k < N; ++k) {
            const auto* input = static_cast<const ZTR_SCALAR_INIT_DATA*>(this->GetInputInitData(k));
            if (input == nullptr) {
                return E_FAIL;
            }
            m_inputReal[k] = input->bIsFloat != 0;
            anyReal = anyReal || m_inputReal[k];
        }
        m_outputReal = anyReal;
        m_row = m_rowVector != 0;
        ZTR_MATRIX_INIT_DATA output = VectorFormat(m_outputReal, m_row, N);
        this->SetOutputInitData(0, &output);
        return S_OK;
    }

    STDMETHOD(Execute)(DWORD, DWORD) override {
        const CVectorPins<IDTScalar, N, IDTMatrix, 1> pins(this);
        if (!pins.Held()) {
            return E_FAIL;
        }
        if (!pins.CarryValidity()) {
            return S_OK;
        }
        IDTMatrix* output = pins.Output(0);
        for (int k = 0; k < N; ++k) {
            IDTScalar* input = pins.Input(k);
            const int row = m_row ? 0 : k;
            const int column = m_row ? k : 0;
            if (m_inputReal[k]) {
                double value = 0.0;
                input->GetDoubleValue(&value);
                output->SetDoubleValue(row, column, value);
            } else if (m_outputReal) {
                int value = 0;
                input->GetIntValue(&value);
                output->SetDoubleValue(row, column, static_cast<double>(value));
            } else {
                int value = 0;
                input->GetIntValue(&value);
                output->SetIntValue(row, column, value);
            }
        }
        return S_OK;
    }

    STDMETHOD(Done)() override {
        m_wake.Close();
        return S_OK;
    }

    // Not owner drawn: nothing to paint.
    STDMETHOD(OnPaint)(HDC, RECT) override { return S_OK; }

    CVectorWake& Wake() { return m_wake; }

    // "Row Vector", taken at the next Init.
    int m_rowVector = 0;

private:
    // The shape and item types of the run, fixed at Init.
    bool m_row = false;
    bool m_inputReal[N] = {};
    bool m_outputReal = false;
    CVectorWake m_wake;
};

constexpr const char* kTwoItems = "The block composes two scalars in a vector with two items.";
constexpr const char* kThreeItems = "The block composes three scalars in a vector with three items";
constexpr const char* kFourItems = "The block composes four scalars in a vector with four items";

class CVectorComposer2 : public CVectorComposition<CVectorComposer2, 2, true> {
public:
    static constexpr auto Declare() {
        return Compose(&CLSID_MathVectorComposer2, "VectorComposer2", ZtrIcons<22004>, kTwoItems);
    }
    using CVectorComposition::CVectorComposition;
};

class CVectorConcatenator2Sync : public CVectorComposition<CVectorConcatenator2Sync, 2, false> {
public:
    static constexpr auto Declare() {
        return Compose(&CLSID_MathVectorConcatenator2Sync, "VectorConcatenator2_Sync",
                       ZtrIcons<22004>, kTwoItems);
    }
    using CVectorComposition::CVectorComposition;
};

class CVectorConcatenator3 : public CVectorComposition<CVectorConcatenator3, 3, true> {
public:
    static constexpr auto Declare() {
        return Compose(&CLSID_MathVectorConcatenator3, "VectorConcatenator3", ZtrIcons<28109>,
                       kThreeItems);
    }
    using CVectorComposition::CVectorComposition;
};

class CVectorConcatenator3Sync : public CVectorComposition<CVectorConcatenator3Sync, 3, false> {
public:
    static constexpr auto Declare() {
        return Compose(&CLSID_MathVectorConcatenator3Sync, "VectorConcatenator3_Sync",
                       ZtrIcons<28109>, kThreeItems);
    }
    using CVectorComposition::CVectorComposition;
};

class CVectorConcatenator4 : public CVectorComposition<CVectorConcatenator4, 4, true> {
public:
    static constexpr auto Declare() {
        return Compose(&CLSID_MathVectorConcatenator4, "VectorConcatenator4", ZtrIcons<22003>,
                       kFourItems);
    }
    using CVectorComposition::CVectorComposition;
};

class CVectorConcatenator4Sync : public CVectorComposition<CVectorConcatenator4Sync, 4, false> {
public:
    static constexpr auto Declare() {
        return Compose(&CLSID_MathVectorConcatenator4Sync, "VectorConcatenator4_Sync",
                       ZtrIcons<22003>, kFourItems);
    }
    using CVectorComposition::CVectorComposition;
};

}  // namespace

ZTR_DECLARED_COMPONENT(MathVectorComposer2, CVectorComposer2);
ZTR_DECLARED_COMPONENT(MathVectorConcatenator2Sync, CVectorConcatenator2Sync);
ZTR_DECLARED_COMPONENT(MathVectorConcatenator3, CVectorConcatenator3);
ZTR_DECLARED_COMPONENT(MathVectorConcatenator3Sync, CVectorConcatenator3Sync);
ZTR_DECLARED_COMPONENT(MathVectorConcatenator4, CVectorConcatenator4);
ZTR_DECLARED_COMPONENT(MathVectorConcatenator4Sync, CVectorConcatenator4Sync);
