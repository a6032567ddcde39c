// What the vector blocks share: the vector shapes (a 1 x n matrix is a row, a 1 x 1 one
// included; an n x 1 matrix a column), the moving of items between integer and real vectors, the
// pins of one pass, and the wake event that the active ones signal from their producers' threads.
//
// Item k of a vector is entry k of its matrix in storage order (rows after rows), whichever the
// orientation, so the blocks move items through the entry arrays.
#pragma once

#include <array>

#include "math_block.h"
#include "platform/sync.h"
#include "zontara/sdk/sdk_locks.h"

// ---- Shapes ------------------------------------------------------------------------------------

inline bool IsRowVector(const ZTR_MATRIX_INIT_DATA& format) {
    return format.nRow == 1;
}
inline bool IsColumnVector(const ZTR_MATRIX_INIT_DATA& format) {
    return format.nCol == 1 && format.nRow != 1;
}
inline int VectorLength(const ZTR_MATRIX_INIT_DATA& format) {
    return IsRowVector(format) ? format.nCol : format.nRow;
}
inline ZTR_MATRIX_INIT_DATA VectorFormat(bool real, bool row, int length) {
    const int isFloat = real ? 1 : 0;
    return row ? ZTR_MATRIX_INIT_DATA{isFloat, 1, length}
               : ZTR_MATRIX_INIT_DATA{isFloat, length, 1};
}

// ---- Items -------------------------------------------------------------------------------------

// Copies `count` items of `from` (real or integer), from its item `fromFirst` on, into `to` from
// its item `toFirst` on. Integer items go into a real vector converted exactly; real items never
// go into an integer vector (a block makes its output real whenever an input is), so that pairing
// copies nothing.
inline void CopyVectorItems(IDTMatrix* from, bool fromReal, int fromFirst, IDTMatrix* to,
                            bool toReal, int toFirst, int count) {
    const auto copy = [&](const auto* source, auto* target) {
        if (source == nullptr || target == nullptr) {
            return;
        }
        for (int k = 0; k < count; ++k) {
            target[toFirst + k] = source[fromFirst + k];
        }
    };
    if (fromReal && toReal) {
        copy(MatrixEntries<double>(from), MatrixEntries<double>(to));
    } else if (!fromReal && toReal) {
        copy(MatrixEntries<int>(from), MatrixEntries<double>(to));
    } else if (!fromReal && !toReal) {
        copy(MatrixEntries<int>(from), MatrixEntries<int>(to));
    }
}

// ---- Pins --------------------------------------------------------------------------------------

// The pins of one pass: inputs 0 to Inputs-1 locked in order, then outputs 0 to Outputs-1; all
// unlocked in the same order when the holder goes, whether their locks succeeded or not.
template <class In, int Inputs, class Out, int Outputs>
class CVectorPins {
public:
    explicit CVectorPins(CZtrBlock* block) : m_block(block) {
        for (int i = 0; i < Inputs; ++i) {
            m_inputs[i] = static_cast<In*>(block->LockInput(i));
        }
        for (int o = 0; o < Outputs; ++o) {
            m_outputs[o] = static_cast<Out*>(block->LockOutput(o));
        }
    }
    ~CVectorPins() {
        for (int i = 0; i < Inputs; ++i) {
            m_block->UnlockInput(i);
        }
        for (int o = 0; o < Outputs; ++o) {
            m_block->UnlockOutput(o);
        }
    }
    CVectorPins(const CVectorPins&) = delete;
    CVectorPins& operator=(const CVectorPins&) = delete;

    bool Held() const {
        for (In* input : m_inputs) {
            if (input == nullptr) {
                return false;
            }
        }
        for (Out* output : m_outputs) {
            if (output == nullptr) {
                return false;
            }
        }
        return true;
    }
    In* Input(int ID) const { return m_inputs[ID]; }
    Out* Output(int ID) const { return m_outputs[ID]; }

    // Marks every output valid when every input is, else invalid, and tells which. An invalid
    // pass writes nothing more: the outputs keep the values of the last valid one.
    bool CarryValidity() const {
        bool valid = true;
        for (In* input : m_inputs) {
            valid = valid && IsValid(input);
        }
        for (Out* output : m_outputs) {
            output->SetValidFlag(valid ? TRUE : FALSE);
        }
        return valid;
    }

private:
    CZtrBlock* m_block;
    std::array<In*, Inputs> m_inputs{};
    std::array<Out*, Outputs> m_outputs{};
};

// ---- Wake event --------------------------------------------------------------------------------

// The wake event of a block that runs whenever one of its inputs gets a new value. The input
// call-back signals it on the producer's thread, which may be another scheduler's while this
// block's own thread renews or closes the event (Init, Done), so both go through one lock: a
// signal never reaches a closed handle.
class CVectorWake {
public:
    CVectorWake() = default;
    ~CVectorWake() { Close(); }
    CVectorWake(const CVectorWake&) = delete;
    CVectorWake& operator=(const CVectorWake&) = delete;

    // Replaces the event by a new, unsignalled auto-reset one, hands it to the scheduler and
    // registers the call-back on inputs 0 to inputs-1 with the block as user data. False when no
    // event could be made.
    template <class Block>
    bool Arm(Block* block, int inputs) {
        HANDLE event = CreateEvent(nullptr, FALSE, FALSE, nullptr);
        if (event == nullptr) {
            return false;
        }
        {
            CZtrSingleLock lock(&m_lock);
            if (m_event != nullptr) {
                CloseHandle(m_event);
            }
            m_event = event;
        }
        block->SetWakeEvent(event);
        for (int i = 0; i < inputs; ++i) {
            block->SetInputCallback(i, &CVectorWake::OnInput<Block>,
                                    reinterpret_cast<DWORD_PTR>(block));
        }
        return true;
    }

    void Close() {
        CZtrSingleLock lock(&m_lock);
        if (m_event != nullptr) {
            CloseHandle(m_event);
            m_event = nullptr;
        }
    }

private:
    template <class Block>
    static void OnInput(int /*ID*/, DWORD_PTR user) {
        if (user != 0) {
            reinterpret_cast<Block*>(user)->Wake().Signal();
        }
    }

    void Signal() {
        CZtrSingleLock lock(&m_lock);
        if (m_event != nullptr) {
            SetEvent(m_event);
        }
    }

    CZtrCriticalSection m_lock;
    HANDLE m_event = nullptr;
};
