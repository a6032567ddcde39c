#include "addons_block.h"
#include "zontara/sdk/sdk_startup.h"

namespace ztr::addons {

bool ReadImageFormat(CZtrBlock* block, int ID, ZTR_IMAGE_INIT_DATA* format) {
    const void* data = block->GetInputInitData(ID);
    if (data == nullptr) {
        return false;
    }
    *format = ZtrImageInitDataFromBytes(data);
    return true;
}

bool DeclareImageOutput(CZtrBlock* block, int ID, const ZTR_IMAGE_INIT_DATA& format) {
    BYTE bytes[ZTR_IMAGE_INIT_DATA_SIZE];
    ZtrImageInitDataToBytes(format, bytes);
    block->SetOutputInitData(ID, bytes);
    return ZtrGetErrorCode() >= 0;
}

bool DeclareMatrixOutput(CZtrBlock* block, int ID, bool real, int rows, int columns) {
    ZTR_MATRIX_INIT_DATA format{real ? 1 : 0, rows, columns};
    block->SetOutputInitData(ID, &format);
    return ZtrGetErrorCode() >= 0;
}

IplImage* IplOf(IDTImage* image) {
    void* ipl = nullptr;
    if (image == nullptr || FAILED(image->GetIplImage(&ipl))) {
        return nullptr;
    }
    return static_cast<IplImage*>(ipl);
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
