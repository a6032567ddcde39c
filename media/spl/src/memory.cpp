#include "spl/memory.h"

#include <fftw3.h>

#include "checks.h"

namespace {

template <class T>
T* AllocateArray(const char* func, int n) {
    if (n < 0) {
        nspError(NSP_StsBadLen, func, "negative length", __FILE__, __LINE__);
        return nullptr;
    }
    return static_cast<T*>(nspMalloc(sizeof(T) * static_cast<std::size_t>(n > 0 ? n : 1)));
}

}  // namespace

// fftw_malloc aligns for FFTW's vector code, so arrays from here take the transforms' fast plans.
void* nspMalloc(std::size_t bytes) {
    void* block = fftw_malloc(bytes > 0 ? bytes : 1);
    if (block == nullptr) {
        SPL_REFUSE(NSP_StsNoMem, "allocation failed");
    }
    return block;
}

float* nspsMalloc(int n) {
    return AllocateArray<float>(__func__, n);
}
double* nspdMalloc(int n) {
    return AllocateArray<double>(__func__, n);
}
SCplx* nspcMalloc(int n) {
    return AllocateArray<SCplx>(__func__, n);
}
DCplx* nspzMalloc(int n) {
    return AllocateArray<DCplx>(__func__, n);
}

void nspFree(void* block) {
    fftw_free(block);
}
