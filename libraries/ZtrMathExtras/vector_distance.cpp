#include "vector_distance.h"

#include "vector_block.h"

STDMETHODIMP CVectorDistance::Init() {
    // The distance is real whatever the items.
    DeclareScalarOutput(this, 0, true);
    return S_OK;
}

STDMETHODIMP CVectorDistance::Check() {
    ZTR_MATRIX_INIT_DATA first{};
    ZTR_MATRIX_INIT_DATA second{};
    if (!ReadMatrixFormat(this, 0, &first) || !ReadMatrixFormat(this, 1, &second)) {
        PrintError("CVectorDistance::Check -- An error occurred while getting the init data.\n");
        return E_FAIL;
    }
    if (!IsRowVector(first) && !IsColumnVector(first)) {
        PrintError("CVectorDistance::Check -- The inputs must be vectors, not matrices.\n");
        return E_FAIL;
    }
    const bool row = IsRowVector(first);
    const bool sameShape = row ? second.nRow == 1 && second.nCol == first.nCol
                               : second.nCol == 1 && second.nRow == first.nRow;
    if (!sameShape) {
        PrintError("CVectorDistance::Check -- The input vectors have different dimensions.\n");
        return E_FAIL;
    }
    m_length = VectorLength(first);
    m_firstReal = first.bIsFloat != 0;
    m_secondReal = second.bIsFloat != 0;
    return S_OK;
}

STDMETHODIMP CVectorDistance::Execute(DWORD, DWORD) {
    const CVectorPins<IDTMatrix, 2, IDTScalar, 1> pins(this);
    if (!pins.Held()) {
        PrintError("CVectorDistance::Execute -- An error occurred in the locking phase.\n");
        return E_FAIL;
    }
    if (!pins.CarryValidity()) {
        return S_OK;
    }
    IDTScalar* output = pins.Output(0);
    const int degree = m_degree.load();
    IDTMatrix* first = pins.Input(0);
    IDTMatrix* second = pins.Input(1);
    // The item types of the run pick one of four loops.
    const auto send = [&](const auto* a, const auto* b) {
        if (a == nullptr || b == nullptr) {
            output->SetValidFlag(FALSE);
            return;
        }
        output->SetDoubleValue(ztr::math::VectorDistance(a, b, m_length, degree));
    };
    if (m_firstReal && m_secondReal) {
        send(MatrixEntries<double>(first), MatrixEntries<double>(second));
    } else if (m_firstReal) {
        send(MatrixEntries<double>(first), MatrixEntries<int>(second));
    } else if (m_secondReal) {
        send(MatrixEntries<int>(first), MatrixEntries<double>(second));
    } else {
        send(MatrixEntries<int>(first), MatrixEntries<int>(second));
    }
    return S_OK;
}

ZTR_DECLARED_COMPONENT(MathVectorDistance, CVectorDistance);
