// ConcatenateVectors and ConcatenateVectors_Sync: the items of In2 follow those of In1 in one
// vector of their common orientation. The first wakes on a new value at either input; the second
// runs in the pass of the block that feeds In1.
#include <climits>

#include "math_block.h"
#include "math_clsids.h"
#include "vector_block.h"

namespace {

template <class Block, bool Woken>
class CVectorAppendBase : public CZtrDeclaredBlock<Block> {
public:
    using CZtrDeclaredBlock<Block>::CZtrDeclaredBlock;

    static constexpr auto Append(const CLSID* clsid, const char* name) {
        return ZtrDeclare<Block>(
            MathMeta({.clsid = clsid,
                      .name = name,
                      .company = "Qarn_-_University_of_Velmora",
                      .version = "2.3",
                      .libraries = "Unsupported.Math.Matrix.VectorConcatenators",
                      .icons = ZtrIcons<22005>,
                      .description = "The block appends two vectors in a composed one.",
                      .execution = Woken ? ZtrExecution::ActiveEvent : ZtrExecution::Passive}),
            ZtrInputs<2>{{MatrixInput("In1"), MatrixInput("In2")}},
            ZtrOutputs<1>{{MatrixOutput("Out")}});
    }

    STDMETHOD(Init)() override {
        if constexpr (Woken) {
            if (!m_wake.Arm(static_cast<Block*>(this), 2)) {
                return E_FAIL;
            }
        }
        ZTR_MATRIX_INIT_DATA first{};
        ZTR_MATRIX_INIT_DATA second{};
        if (!ReadMatrixFormat(this, 0, &first) || !ReadMatrixFormat(this, 1, &second)) {
            return E_FAIL;
        }
        // In1 decides the orientation, a 1 x 1 In1 being a row.
        const bool row = IsRowVector(first);
        const bool fits = row ? second.nRow == 1 : first.nCol == 1 && second.nCol == 1;
        if (!fits) {
            this->PrintError(
                "%s::Init -- The input vectors must be both row vectors or column vectors \n",
                Block::kClassName);
            return E_FAIL;
        }
        const int firstLength = row ? first.nCol : first.nRow;
        const int secondLength = row ? second.nCol : second.nRow;
        // Two vectors of the largest sizes a matrix holds have more items than one can.
        if (static_cast<long long>(firstLength) + secondLength > INT_MAX) {
            this->PrintError("%s::Init -- The appended vector would be too long \n",
                             Block::kClassName);
            return E_FAIL;
        }
        m_firstLength = firstLength;
        m_secondLength = secondLength;
        m_firstReal = first.bIsFloat != 0;
        m_secondReal = second.bIsFloat != 0;
        m_outputReal = m_firstReal || m_secondReal;
        ZTR_MATRIX_INIT_DATA output = VectorFormat(m_outputReal, row, firstLength + secondLength);
        this->SetOutputInitData(0, &output);
        return S_OK;
    }

    STDMETHOD(Execute)(DWORD, DWORD) override {
        const CVectorPins<IDTMatrix, 2, IDTMatrix, 1> pins(this);
        if (!pins.Held()) {
            return E_FAIL;
        }
        if (!pins.CarryValidity()) {
            return S_OK;
        }
        IDTMatrix* output = pins.Output(0);
        CopyVectorItems(pins.Input(0), m_firstReal, 0, output, m_outputReal, 0, m_firstLength);
        CopyVectorItems(pins.Input(1), m_secondReal, 0, output, m_outputReal, m_firstLength,
                        m_secondLength);
        return S_OK;
    }

    STDMETHOD(Done)() override {
        m_wake.Close();
        return S_OK;
    }

    CVectorWake& Wake() { return m_wake; }

private:
    // The lengths and item types of the run, fixed at Init.
    int m_firstLength = 0;
    int m_secondLength = 0;
    bool m_firstReal = false;
    bool m_secondReal = false;
    bool m_outputReal = false;
    CVectorWake m_wake;
};

class CVectorAppend : public CVectorAppendBase<CVectorAppend, true> {
public:
    static constexpr const char* kClassName = "CVectorAppend";
    static constexpr auto Declare() {
        return Append(&CLSID_MathConcatenateVectors, "ConcatenateVectors");
    }
    using CVectorAppendBase::CVectorAppendBase;
};

class CVectorAppendSync : public CVectorAppendBase<CVectorAppendSync, false> {
public:
    static constexpr const char* kClassName = "CVectorAppendSync";
    static constexpr auto Declare() {
        return Append(&CLSID_MathConcatenateVectorsSync, "ConcatenateVectors_Sync");
    }
    using CVectorAppendBase::CVectorAppendBase;
};

}  // namespace

ZTR_DECLARED_COMPONENT(MathConcatenateVectors, CVectorAppend);
ZTR_DECLARED_COMPONENT(MathConcatenateVectorsSync, CVectorAppendSync);
