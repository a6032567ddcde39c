// An array of the signal layer's aligned memory, owned: the transforms run their vector code on
// it. Empty until Allocate; Allocate zeroes it.
#pragma once

#include <cstring>
#include <memory>

#include "spl/memory.h"

template <class T>
class CSplArray {
public:
    // False (and empty) when the memory is not there; the layer has reported the failure.
    bool Allocate(int n) {
        m_data.reset(n > 0 ? static_cast<T*>(nspMalloc(sizeof(T) * static_cast<std::size_t>(n)))
                           : nullptr);
        m_size = m_data != nullptr ? n : 0;
        if (m_data != nullptr) {
            std::memset(static_cast<void*>(m_data.get()), 0,
                        sizeof(T) * static_cast<std::size_t>(n));
        }
        return m_data != nullptr;
    }
    void Free() {
        m_data.reset();
        m_size = 0;
    }

    T* data() const { return m_data.get(); }
    int size() const { return m_size; }
    T& operator[](int i) const { return m_data.get()[i]; }

private:
    struct Release {
        void operator()(T* block) const { nspFree(block); }
    };
    std::unique_ptr<T, Release> m_data;
    int m_size = 0;
};
