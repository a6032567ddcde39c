// What the math block benches share: real matrices of the datatype library filled with a pattern,
// and a scheduler that hands a block its pins as they are, without a host's bookkeeping, so that a
// pass costs what the block itself does.
#pragma once

#include <benchmark/benchmark.h>

#include "dt_matrix.h"
#include "fixed_pin_scheduler.h"
#include "zontara/block_info.h"
#include "zontara/param.h"

namespace mathbench {

// A real rows x columns matrix object, its entries seed + 0.001 * (i % 97).
inline IDTMatrix* MakeRealMatrix(int rows, int columns, double seed) {
    IUnknown* object = nullptr;
    CDTMatrix::CreateInstance(&object, &CLSID_DTMatrix);
    IDTMatrix* matrix = nullptr;
    object->QueryInterface(IID_IDTMatrix, reinterpret_cast<void**>(&matrix));
    ZTR_MATRIX_INIT_DATA format{1, rows, columns};
    matrix->Init(&format);
    double* entries = nullptr;
    matrix->GetDoubleMatrix(&entries);
    for (int i = 0; i < rows * columns; ++i) {
        entries[i] = seed + 0.001 * (i % 97);
    }
    return matrix;
}

inline double* RealEntries(IDTMatrix* matrix) {
    double* entries = nullptr;
    matrix->GetDoubleMatrix(&entries);
    return entries;
}

// The pin objects of one block (set by the bench), every input with the same matrix format.
template <int Inputs, int Outputs>
class PinScheduler : public pairedbench::FixedPinScheduler<Inputs, Outputs> {
public:
    PinScheduler() { this->inputInitData = &format; }
    PinScheduler(const PinScheduler&) = delete;
    PinScheduler& operator=(const PinScheduler&) = delete;

    ZTR_MATRIX_INIT_DATA format{};
};

// The counter `name`: the time per item, for `items` items a pass.
inline void CountTimePer(benchmark::State& state, const char* name, double items) {
    state.counters[name] =
        benchmark::Counter(static_cast<double>(state.iterations()) * items,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// A block of class Block on the pins for the length of a bench, its parameter 0 set to an
// integer, initialised and checked.
template <class Block>
class BlockOnPins {
public:
    BlockOnPins(const CLSID& clsid, IZontaraScheduler* pins, int parameter)
        : m_block(new Block(&clsid)) {
        m_block->AddRef();
        m_block->ConnectToScheduler(pins, 1);
        ZTR_PARAM_VALUE value{};
        value.castType = ZTRP_INTEGER_CAST;
        value.value.i = parameter;
        m_block->SetParam(0, &value);
        m_ready = m_block->Init() == S_OK && m_block->Check() == S_OK;
    }
    ~BlockOnPins() {
        m_block->Done();
        m_block->DisconnectFromScheduler();
        m_block->Release();
    }
    BlockOnPins(const BlockOnPins&) = delete;
    BlockOnPins& operator=(const BlockOnPins&) = delete;

    // Whether Init and Check succeeded.
    bool Ready() const { return m_ready; }
    void Pass() { m_block->Execute(ZTREF_PASSIVE, 0); }

private:
    Block* m_block;
    bool m_ready = false;
};

}  // namespace mathbench
