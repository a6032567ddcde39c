// DotProduct: the euclidean dot product of two vectors of the same length, each a row or a
// column; a real scalar when either is real, otherwise an integer truncated toward zero.
#pragma once

#include "addons_block.h"
#include "zontara/sdk/pin_locks.h"

class CDotProduct : public CZtrDeclaredBlock<CDotProduct> {
public:
    static constexpr auto Declare() {
        return ZtrDeclare<CDotProduct>(
            ztr::addons::MathMeta(
                {.clsid = &CLSID_AddOnsDotProduct,
                 .name = "DotProduct",
                 .company = ztr::addons::kVendorUnderscored,
                 .version = "1.0",
                 .libraries = "Math.Matrix",
                 .icons = ZtrIcons<22008>,
                 .description = "This blocks calculates the euclidean dot product between the two "
                                "input vectors. They must have the same dimensions."}),
            ZtrInputs<2>{{MatrixInput("In1"), MatrixInput("In2")}},
            ZtrOutputs<1>{{ScalarOutput("Out")}});
    }

    using CZtrDeclaredBlock::CZtrDeclaredBlock;

    STDMETHOD(Init)() override;
    STDMETHOD(Execute)(DWORD dwFlags, DWORD dwParams) override;

private:
    struct Operand {
        bool real = false;
        bool row = false;  // 1 x n; a 1 x 1 input counts as a column
    };

    double Element(IDTMatrix* input, const Operand& operand, int i) const;

    Operand m_operands[2];
    int m_length = 0;
    bool m_realOutput = false;
};
