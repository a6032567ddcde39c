// Crosspoint: a routing vector (element i = the input switched to output i+1) as one command a
// row: carriage return, source and destination as two digits each, in character codes.
#include <algorithm>

#include "bts_block.h"
#include "bts_clsids.h"
#include "vector_input.h"
#include "zontara/sdk/pin_locks.h"

namespace {

class CCrosspoint : public CZtrDeclaredBlock<CCrosspoint> {
public:
    static constexpr auto Declare() {
        return ZtrDeclare<CCrosspoint>(
            BtsMeta({.clsid = &CLSID_BTSCrosspoint,
                     .name = "Crosspoint",
                     .description = "Implements the programming protocol for the BTS Audio/Video "
                                    "switch."}),
            ZtrInputs<1>{{MatrixInput("Input matrix")}},
            ZtrOutputs<1>{{MatrixOutput("Output commands")}});
    }
    using CZtrDeclaredBlock::CZtrDeclaredBlock;

    STDMETHOD(Init)() override {
        switch (ReadRoutingVector(this, &m_vector)) {
            case VectorShape::Missing:
                PrintError("Serial.BTS.Crosspoint -- Failed to get input initialization data\n");
                return E_FAIL;
            case VectorShape::NotAVector:
                PrintError(
                    "Serial.BTS.Crosspoint -- Input must be a vector; i.e., one of the two matrix "
                    "dimensions must be one\n");
                return E_FAIL;
            case VectorShape::Vector:
                break;
        }
        ZTR_MATRIX_INIT_DATA output{0, m_vector.Length(), 5};
        SetOutputInitData(0, &output);
        return S_OK;
    }

    STDMETHOD(Execute)(DWORD /*dwFlags*/, DWORD /*dwParams*/) override {
        CZtrInputLock inputLock(this);
        auto* input = inputLock.Lock<IDTMatrix>(0);
        if (input == nullptr) {
            return S_OK;
        }
        LONG valid = FALSE;
        input->GetValidFlag(&valid);
        if (valid == FALSE) {
            return S_OK;
        }
        CZtrOutputLock outputLock(this);
        auto* output = outputLock.Lock<IDTMatrix>(0);
        if (output == nullptr) {
            return S_OK;
        }
        output->SetValidFlag(TRUE);
        const int n = m_vector.Length();
        for (int i = 0; i < n; ++i) {
            const int value = std::clamp(m_vector.Element(input, i), 1, n);
            const int k = i + 1;
            const int codes[5] = {13, '0' + value / 10, '0' + value % 10, '0' + k / 10,
                                  '0' + k % 10};
            for (int c = 0; c < 5; ++c) {
                output->SetIntValue(i, c, codes[c]);
            }
        }
        return S_OK;
    }

private:
    RoutingVector m_vector;
};

}  // namespace

ZTR_DECLARED_COMPONENT(BTSCrosspoint, CCrosspoint);
