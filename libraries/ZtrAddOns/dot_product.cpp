#include "dot_product.h"

#include <climits>

#include "zontara/sdk/pin_locks.h"

ZTR_DECLARED_COMPONENT(AddOnsDotProduct, CDotProduct);

namespace {

// Truncated toward zero; beyond the int range (and not-a-number) INT_MIN, as the processor's
// truncating conversion gives it.
int Truncated(double x) {
    return x > -2147483649.0 && x < 2147483648.0 ? static_cast<int>(x) : INT_MIN;
}

}  // namespace

STDMETHODIMP CDotProduct::Init() {
    int lengths[2] = {0, 0};
    for (int ID = 0; ID < 2; ++ID) {
        ZTR_MATRIX_INIT_DATA format{};
        if (!ReadMatrixFormat(this, ID, &format)) {
            PrintError("CDotProduct::Init -- An error occurred while getting the init data.\n");
            return E_FAIL;
        }
        if (format.nCol != 1 && format.nRow != 1) {
            PrintError(
                "CDotProduct::Init -- You must provide nx1 or 1xn vectors as input, not "
                "matrices.\n");
            return E_FAIL;
        }
        m_operands[ID].row = format.nCol != 1;
        m_operands[ID].real = format.bIsFloat != 0;
        lengths[ID] = m_operands[ID].row ? format.nCol : format.nRow;
    }
    if (lengths[0] != lengths[1]) {
        PrintError("CDotProduct::Init -- The two input vectors must have the same dimensions.\n");
        return E_FAIL;
    }
    m_length = lengths[0];
    m_realOutput = m_operands[0].real || m_operands[1].real;
    DeclareScalarOutput(this, 0, m_realOutput);
    return S_OK;
}

double CDotProduct::Element(IDTMatrix* input, const Operand& operand, int i) const {
    const int row = operand.row ? 0 : i;
    const int column = operand.row ? i : 0;
    if (operand.real) {
        double value = 0.0;
        input->GetDoubleValue(row, column, &value);
        return value;
    }
    int value = 0;
    input->GetIntValue(row, column, &value);
    return value;
}

STDMETHODIMP CDotProduct::Execute(DWORD, DWORD) {
    // Declared in the reverse order of their release: the output goes back first.
    CZtrInputLock firstLock(this);
    CZtrInputLock secondLock(this);
    CZtrOutputLock outputLock(this);
    IDTMatrix* first = firstLock.Lock<IDTMatrix>(0);
    IDTMatrix* second = secondLock.Lock<IDTMatrix>(1);
    IDTScalar* output = outputLock.Lock<IDTScalar>(0);
    if (first == nullptr || second == nullptr || output == nullptr) {
        PrintError("CDotProduct::Execute -- An error occurred in the locking phase.\n");
        return E_FAIL;
    }
    if (!IsValid(first) || !IsValid(second)) {
        output->SetValidFlag(FALSE);
        return S_OK;
    }
    double sum = 0.0;
    for (int i = 0; i < m_length; ++i) {
        sum += Element(first, m_operands[0], i) * Element(second, m_operands[1], i);
    }
    output->SetValidFlag(TRUE);
    if (m_realOutput) {
        output->SetDoubleValue(sum);
    } else {
        output->SetIntValue(Truncated(sum));
    }
    return S_OK;
}
