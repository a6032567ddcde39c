// What every datatype fuzzer needs: a check that stops the run, and the bytes a datatype takes and
// hands out, read through its contract.
#pragma once

#include <cstddef>
#include <cstdlib>
#include <vector>

#include "platform/types.h"
#include "zontara/datatype.h"
#include "zontara/datatypes/sized_init.h"

namespace dtfuzz {

using Bytes = std::vector<BYTE>;

// A broken invariant: abort, so that libFuzzer keeps the input.
inline void Check(bool condition) {
    if (!condition)
        std::abort();
}

// Init through the sized initialisation, from a copy of exactly `size` bytes (a read past them is
// caught by the sanitizer).
inline HRESULT InitSized(IZontaraDatatype* datatype, const BYTE* data, std::size_t size) {
    IZtrDatatypeSizedInit* sized = nullptr;
    Check(datatype->QueryInterface(IID_IZtrDatatypeSizedInit, reinterpret_cast<void**>(&sized)) ==
          S_OK);
    Bytes copy(data, data + size);
    const HRESULT hr =
        sized->InitSized(static_cast<DWORD>(size), copy.empty() ? nullptr : copy.data());
    sized->Release();
    return hr;
}

// The serialised form.
inline Bytes Form(IZontaraDatatype* datatype) {
    DWORD size = 0;
    Check(datatype->GetSerializedSize(&size) == S_OK);
    Bytes form(size);
    Check(datatype->Serialize(form.data()) == S_OK);
    return form;
}

// The init data the object hands out (empty for NULL).
inline Bytes InitData(IZontaraDatatype* datatype) {
    void* data = nullptr;
    DWORD size = 0;
    Check(datatype->GetInitData(&data) == S_OK && datatype->GetInitDataSize(&size) == S_OK);
    const BYTE* bytes = static_cast<const BYTE*>(data);
    return bytes != nullptr ? Bytes(bytes, bytes + size) : Bytes();
}

}  // namespace dtfuzz
