// Heap copies of the texts a block's constructor puts into its information record.
#pragma once

#include <cstdlib>
#include <cstring>

inline char* SampleCopyText(const char* text) {
    const std::size_t size = std::strlen(text) + 1;
    auto* copy = static_cast<char*>(std::malloc(size));
    if (copy != nullptr)
        std::memcpy(copy, text, size);
    return copy;
}
