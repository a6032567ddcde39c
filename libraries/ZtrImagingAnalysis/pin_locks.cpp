#include "pin_locks.h"

#include <algorithm>

#include "zontara/datatypes/image_pins.h"

namespace ztr::analysis {

bool ReadMatrixShape(CZtrOldSchedulerClient& pins, int ID, ZTR_MATRIX_INIT_DATA* format) {
    void* data = nullptr;
    if (FAILED(pins.GetInputInitData(ID, &data)) || data == nullptr)
        return false;
    *format = *static_cast<const ZTR_MATRIX_INIT_DATA*>(data);
    return true;
}

IZontaraDatatype* CPinLocks::Input(int ID) {
    void* datatype = nullptr;
    if (FAILED(m_pins.LockInput(ID, &datatype)))
        return nullptr;
    m_inputs.push_back(ID);
    return static_cast<IZontaraDatatype*>(datatype);
}

IZontaraDatatype* CPinLocks::Output(int ID) {
    void* datatype = nullptr;
    if (FAILED(m_pins.LockOutput(ID, &datatype)))
        return nullptr;
    m_outputs.push_back(ID);
    return static_cast<IZontaraDatatype*>(datatype);
}

IplImage* CPinLocks::InputImage(int ID) {
    return IplOf(static_cast<IDTImage*>(Input(ID)));
}

IplImage* CPinLocks::OutputImage(int ID) {
    return IplOf(static_cast<IDTImage*>(Output(ID)));
}

void CPinLocks::ReleaseInput(int ID) {
    auto found = std::find(m_inputs.begin(), m_inputs.end(), ID);
    if (found == m_inputs.end())
        return;
    m_inputs.erase(found);
    m_pins.UnlockInput(ID);
}

void CPinLocks::ReleaseOutput(int ID) {
    auto found = std::find(m_outputs.begin(), m_outputs.end(), ID);
    if (found == m_outputs.end())
        return;
    m_outputs.erase(found);
    m_pins.UnlockOutput(ID);
}

void CPinLocks::ReleaseAll() {
    for (int ID : m_inputs)
        m_pins.UnlockInput(ID);
    m_inputs.clear();
    for (int ID : m_outputs)
        m_pins.UnlockOutput(ID);
    m_outputs.clear();
}

}  // namespace ztr::analysis
