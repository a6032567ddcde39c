#include "addons_block.h"
#include "zontara/sdk/sdk_startup.h"

namespace ztr::addons {

bool DeclareMatrixOutput(CZtrBlock* block, int ID, bool real, int rows, int columns) {
    ZTR_MATRIX_INIT_DATA format{real ? 1 : 0, rows, columns};
    block->SetOutputInitData(ID, &format);
    return ZtrGetErrorCode() >= 0;
}

double MatrixElement(IDTMatrix* matrix, bool real, int row, int column) {
    if (real) {
        double value = 0.0;
        matrix->GetDoubleValue(row, column, &value);
        return value;
    }
    int value = 0;
    matrix->GetIntValue(row, column, &value);
    return value;
}

CLockedPins::~CLockedPins() {
    for (int i = 0; i < m_inputs.count; ++i) {
        m_block->UnlockInput(m_inputs.ids[i]);
    }
    for (int i = 0; i < m_outputs.count; ++i) {
        m_block->UnlockOutput(m_outputs.ids[i]);
    }
}

void* CLockedPins::Note(void* object, Pins& pins, int ID) {
    if (pins.count < kMostPins) {
        pins.ids[pins.count++] = ID;
    }
    m_held = m_held && object != nullptr;
    return object;
}

}  // namespace ztr::addons
