// The locks of one Execute: each pin locked through here is unlocked when the pass ends, inputs
// first and then outputs (which publishes them), so that no early return leaves a pin held.
#pragma once

#include <vector>

#include "platform/ipl.h"
#include "zontara/datatypes/imaging.h"
#include "zontara/datatypes/math.h"
#include "zontara/oldsdk/scheduler_client.h"

namespace ztr::analysis {

// The init data of matrix input ID; false, with *format unchanged, without it.
bool ReadMatrixShape(CZtrOldSchedulerClient& pins, int ID, ZTR_MATRIX_INIT_DATA* format);

class CPinLocks {
public:
    explicit CPinLocks(CZtrOldSchedulerClient& pins) : m_pins(pins) {}
    ~CPinLocks() { ReleaseAll(); }
    CPinLocks(const CPinLocks&) = delete;
    CPinLocks& operator=(const CPinLocks&) = delete;

    // Locks input ID; NULL when the lock fails or the pin holds nothing.
    IZontaraDatatype* Input(int ID);
    IZontaraDatatype* Output(int ID);
    // The same, as the pin's picture (NULL also when the object has none).
    IplImage* InputImage(int ID);
    IplImage* OutputImage(int ID);
    IDTMatrix* InputMatrix(int ID) { return static_cast<IDTMatrix*>(Input(ID)); }
    IDTMatrix* OutputMatrix(int ID) { return static_cast<IDTMatrix*>(Output(ID)); }
    IDTScalar* OutputScalar(int ID) { return static_cast<IDTScalar*>(Output(ID)); }

    // Unlocks one pin before the pass ends (an input the block is done with).
    void ReleaseInput(int ID);
    void ReleaseOutput(int ID);
    void ReleaseAll();

private:
    CZtrOldSchedulerClient& m_pins;
    std::vector<int> m_inputs;
    std::vector<int> m_outputs;
};

}  // namespace ztr::analysis
