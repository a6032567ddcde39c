// A lean scheduler for timing a block's pass: one input and one output pin that hand out objects
// the benchmark made once, with no bookkeeping, so that a pass costs what the block itself costs.
// An in-place block gets the same object on both pins. The benchmark owns the objects and the
// input's init data; they outlive the scheduler's use.
#pragma once

#include "block_test_host.h"

namespace pairedbench {

class FixedPinScheduler : public blockhost::RecordingScheduler {
public:
    FixedPinScheduler(void* inputInitData, void* input, void* output)
        : m_inputInitData(inputInitData), m_input(input), m_output(output) {}

    STDMETHOD(GetInputInitData)(DWORD_PTR, int, void** ppInitData) override {
        *ppInitData = m_inputInitData;
        return S_OK;
    }
    STDMETHOD(SetOutputInitData)(DWORD_PTR, int, void*) override { return S_OK; }
    STDMETHOD(LockInput)(DWORD_PTR, int, void** ppDatatype) override {
        *ppDatatype = m_input;
        return S_OK;
    }
    STDMETHOD(UnlockInput)(DWORD_PTR, int) override { return S_OK; }
    STDMETHOD(LockOutput)(DWORD_PTR, int, void** ppDatatype) override {
        *ppDatatype = m_output;
        return S_OK;
    }
    STDMETHOD(UnlockOutput)(DWORD_PTR, int) override { return S_OK; }

private:
    void* m_inputInitData;
    void* m_input;
    void* m_output;
};

}  // namespace pairedbench
