// The vector decomposers, which send the items of a vector of two, three or four items on as many
// scalar outputs, and VectorSplitter, which cuts a vector of any length in two at its "Split
// Point". All run in the pass of the block that feeds their input, whichever the orientation.
#include <cstdio>

#include "math_block.h"
#include "math_clsids.h"
#include "vector_block.h"

namespace {

// ---- VectorDecomposer2, 3 and 4 ----------------------------------------------------------------

template <class Block, int N>
class CVectorDecomposer : public CZtrDeclaredBlock<Block> {
public:
    using CZtrDeclaredBlock<Block>::CZtrDeclaredBlock;

    // The declaration of one member of the family: its own identity, N outputs "Out1" to "OutN".
    static constexpr auto Decompose(const CLSID* clsid, const char* name, ZtrList<DWORD> icons,
                                    const char* description) {
        constexpr const char* kNames[] = {"Out1", "Out2", "Out3", "Out4"};
        ZtrOutputs<N> outputs{};
        for (int k = 0; k < N; ++k) {
            outputs[k] = ScalarOutput(kNames[k]);
        }
        return ZtrDeclare<Block>(MathMeta({.clsid = clsid,
                                           .name = name,
                                           .company = "Qarn_-_University_of_Velmora",
                                           .version = "2.3",
                                           .libraries = "Math.Matrix.VectorDecomposers",
                                           .icons = icons,
                                           .description = description}),
                                 ZtrInputs<1>{{MatrixInput("In")}}, outputs);
    }

    STDMETHOD(Init)() override {
        ZTR_MATRIX_INIT_DATA input{};
        if (!ReadMatrixFormat(this, 0, &input)) {
            return E_FAIL;
        }
        const bool row = input.nRow == 1 && input.nCol == N;
        if (!row && !(input.nRow == N && input.nCol == 1)) {
            this->PrintError(
                "CVectorDecomposer%d::Init -- The input should be a 1x%d or %dx1 vector \n", N, N,
                N);
            return E_FAIL;
        }
        m_row = row;
        m_real = input.bIsFloat != 0;
        ZTR_SCALAR_INIT_DATA output{m_real ? 1 : 0};
        for (int k = 0; k < N; ++k) {
            this->SetOutputInitData(k, &output);
        }
        return S_OK;
    }

    STDMETHOD(Execute)(DWORD, DWORD) override {
        const CVectorPins<IDTMatrix, 1, IDTScalar, N> pins(this);
        if (!pins.Held()) {
            return E_FAIL;
        }
        if (!pins.CarryValidity()) {
            return S_OK;
        }
        IDTMatrix* input = pins.Input(0);
        for (int k = 0; k < N; ++k) {
            const int row = m_row ? 0 : k;
            const int column = m_row ? k : 0;
            if (m_real) {
                double value = 0.0;
                input->GetDoubleValue(row, column, &value);
                pins.Output(k)->SetDoubleValue(value);
            } else {
                int value = 0;
                input->GetIntValue(row, column, &value);
                pins.Output(k)->SetIntValue(value);
            }
        }
        return S_OK;
    }

private:
    // The orientation and item type of the run, fixed at Init.
    bool m_row = false;
    bool m_real = false;
};

class CVectorDecomposer2 : public CVectorDecomposer<CVectorDecomposer2, 2> {
public:
    static constexpr auto Declare() {
        return Decompose(&CLSID_MathVectorDecomposer2, "VectorDecomposer2", ZtrIcons<28111>,
                         "This block takes as input a two-item vector and returns the two items "
                         "as two scalars.");
    }
    using CVectorDecomposer::CVectorDecomposer;
};

class CVectorDecomposer3 : public CVectorDecomposer<CVectorDecomposer3, 3> {
public:
    static constexpr auto Declare() {
        return Decompose(&CLSID_MathVectorDecomposer3, "VectorDecomposer3", ZtrIcons<28112>,
                         "This block takes as input a three-item vector and returns the three "
                         "items as three scalars.");
    }
    using CVectorDecomposer::CVectorDecomposer;
};

class CVectorDecomposer4 : public CVectorDecomposer<CVectorDecomposer4, 4> {
public:
    static constexpr auto Declare() {
        return Decompose(&CLSID_MathVectorDecomposer4, "VectorDecomposer4", ZtrIcons<28113>,
                         "This block takes as input a four-item vector and returns the four items "
                         "as four scalars.");
    }
    using CVectorDecomposer::CVectorDecomposer;
};

// ---- VectorSplitter ----------------------------------------------------------------------------

class CVectorSplit : public CZtrDeclaredBlock<CVectorSplit> {
public:
    static constexpr auto Declare() {
        return ZtrDeclare<CVectorSplit>(
            MathMeta({.clsid = &CLSID_MathVectorSplitter,
                      .name = "VectorSplitter",
                      .company = "Qarn_-_University_of_Velmora",
                      .version = "2.3",
                      .libraries = "Math.Matrix.VectorDecomposers",
                      .icons = ZtrIcons<28110>,
                      .description = "This block splits an incoming vector into two subvectors. "}),
            ZtrInputs<1>{{MatrixInput("In")}},
            ZtrOutputs<2>{{MatrixOutput("Out1"), MatrixOutput("Out2")}},
            ZtrParams<CVectorSplit, 1>{
                {ZtrParamDecl<CVectorSplit>(0, "Split Point", ZTRP_INTEGER_PARAM,
                                            &CVectorSplit::m_splitPoint, ZTRP_DESIGNTIME_FLAG)
                     .Min(0)}});
    }
    using CZtrDeclaredBlock::CZtrDeclaredBlock;

    STDMETHOD(Init)() override {
        ZTR_MATRIX_INIT_DATA input{};
        if (!ReadMatrixFormat(this, 0, &input)) {
            return E_FAIL;
        }
        if (!IsRowVector(input) && !IsColumnVector(input)) {
            PrintError("CVectorSplit::Init -- The input should be a 1xn or nx1 vector \n");
            return E_FAIL;
        }
        const int length = VectorLength(input);
        // Out2 would have fewer than no items, or Out1 a negative count.
        if (m_splitPoint < 0 || m_splitPoint > length) {
            PrintError(
                "CVectorSplit::Init -- The split point should be between 0 and the length of the "
                "input vector \n");
            return E_FAIL;
        }
        m_length = length;
        m_split = m_splitPoint;
        m_real = input.bIsFloat != 0;
        const bool row = IsRowVector(input);
        ZTR_MATRIX_INIT_DATA first = VectorFormat(m_real, row, m_split);
        ZTR_MATRIX_INIT_DATA second = VectorFormat(m_real, row, m_length - m_split);
        SetOutputInitData(0, &first);
        SetOutputInitData(1, &second);
        return S_OK;
    }

    STDMETHOD(Execute)(DWORD, DWORD) override {
        const CVectorPins<IDTMatrix, 1, IDTMatrix, 2> pins(this);
        if (!pins.Held()) {
            return E_FAIL;
        }
        if (!pins.CarryValidity()) {
            return S_OK;
        }
        IDTMatrix* input = pins.Input(0);
        CopyVectorItems(input, m_real, 0, pins.Output(0), m_real, 0, m_split);
        CopyVectorItems(input, m_real, m_split, pins.Output(1), m_real, 0, m_length - m_split);
        return S_OK;
    }

private:
    // "Split Point": how many items go to Out1; taken at Init.
    int m_splitPoint = 1;
    // The cut, length and item type of the run, fixed at Init.
    int m_split = 0;
    int m_length = 0;
    bool m_real = false;
};

}  // namespace

ZTR_DECLARED_COMPONENT(MathVectorDecomposer2, CVectorDecomposer2);
ZTR_DECLARED_COMPONENT(MathVectorDecomposer3, CVectorDecomposer3);
ZTR_DECLARED_COMPONENT(MathVectorDecomposer4, CVectorDecomposer4);
ZTR_DECLARED_COMPONENT(MathVectorSplitter, CVectorSplit);
