// A lean scheduler for timing a block's pass: pins that hand out objects the benchmark made once,
// with no bookkeeping, so that a pass costs what the block itself costs. Every input has the same
// init data; an in-place block gets the same object on its input and its output. The benchmark owns
// the objects and the init data; they outlive the scheduler's use.
#pragma once

#include <array>

#include "block_test_host.h"

namespace pairedbench {

template <int Inputs = 1, int Outputs = 1>
class FixedPinScheduler : public blockhost::RecordingScheduler {
public:
    FixedPinScheduler() = default;
    FixedPinScheduler(void* initData, void* input,
                      void* output) requires(Inputs == 1 && Outputs == 1)
        : inputInitData(initData), inputs{input}, outputs{output} {}

    STDMETHOD(GetInputInitData)(DWORD_PTR, int, void** ppInitData) override {
        *ppInitData = inputInitData;
        return S_OK;
    }
    STDMETHOD(SetOutputInitData)(DWORD_PTR, int, void*) override { return S_OK; }
    STDMETHOD(LockInput)(DWORD_PTR, int ID, void** ppDatatype) override {
        *ppDatatype = inputs[ID];
        return S_OK;
    }
    STDMETHOD(UnlockInput)(DWORD_PTR, int) override { return S_OK; }
    STDMETHOD(LockOutput)(DWORD_PTR, int ID, void** ppDatatype) override {
        *ppDatatype = outputs[ID];
        return S_OK;
    }
    STDMETHOD(UnlockOutput)(DWORD_PTR, int) override { return S_OK; }

    void* inputInitData = nullptr;
    std::array<void*, Inputs> inputs{};
    std::array<void*, Outputs> outputs{};
};

}  // namespace pairedbench
