#include <cstring>

#include "record_list.h"

namespace ztr::sdk {

char* CopyRecordText(const char* text) {
    if (text == nullptr)
        return nullptr;
    const std::size_t size = std::strlen(text) + 1;
    char* copy = new char[size];
    std::memcpy(copy, text, size);
    return copy;
}

void FreeRecordText(char*& text) {
    delete[] text;
    text = nullptr;
}

}  // namespace ztr::sdk
