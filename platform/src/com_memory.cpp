// Task memory (memory handed across the COM boundary) and new GUIDs.
#include <cstdlib>

#include "platform/com.h"

LPVOID CoTaskMemAlloc(SIZE_T size) {
    return std::malloc(size);
}

LPVOID CoTaskMemRealloc(LPVOID block, SIZE_T size) {
    if (block != nullptr && size == 0) {
        std::free(block);
        return nullptr;
    }
    return std::realloc(block, size);
}

void CoTaskMemFree(LPVOID block) {
    std::free(block);
}

HRESULT CoCreateGuid(GUID* guid) {
    if (guid == nullptr)
        return E_INVALIDARG;
    *guid = ztr::NewGuid();
    return S_OK;
}
