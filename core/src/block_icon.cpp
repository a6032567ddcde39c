#include "zontara/core/block_icon.h"

#include <new>

HICON CBlockIconResourceLoader::LoadIcon(HMODULE hModule, UINT nResourceId) {
    if (hModule == nullptr || nResourceId == 0)
        return nullptr;
    return new (std::nothrow) CBlockIconResource{hModule, nResourceId};
}

void CBlockIconResourceLoader::DestroyIcon(HICON hIcon) {
    delete static_cast<CBlockIconResource*>(hIcon);
}

CBlockIconResourceLoader& CBlockIconResourceLoader::Instance() {
    static CBlockIconResourceLoader loader;
    return loader;
}
