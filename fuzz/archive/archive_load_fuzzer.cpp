// Loads arbitrary bytes as a document record (DWORD, then one object by reference) of the fuzz
// classes. Any input must give an archive error or an object graph, never a crash, a leak or a
// hang; a graph that loads must store, load again and store the same bytes.
#include <cstdlib>
#include <memory>

#include "fuzz_classes.h"

namespace {

std::vector<BYTE> Store(DWORD header, const CObject* root) {
    CMemFile file;
    CArchive ar(&file, CArchive::store);
    ar << header << root;
    ar.Close();
    return file.GetData();
}

// The stored form of the graph the bytes hold, or nothing when they are rejected.
bool LoadAndStore(const BYTE* data, size_t size, std::vector<BYTE>* stored) {
    CMemFile file(data, size);
    CArchive ar(&file, CArchive::load);
    try {
        DWORD header;
        CObject* root;
        ar >> header >> root;
        ar.ClaimObject(root);
        std::unique_ptr<CObject> owner(root);
        *stored = Store(header, root);
        return true;
    } catch (const CArchiveException&) {
        return false;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<BYTE> first;
    if (!LoadAndStore(data, size, &first)) {
        return 0;
    }
    std::vector<BYTE> second;
    if (!LoadAndStore(first.data(), first.size(), &second) || second != first) {
        std::abort();
    }
    return 0;
}
