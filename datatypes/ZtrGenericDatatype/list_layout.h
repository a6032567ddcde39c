// Reading the list's two byte layouts (init data and serialised form) within a bound, so that no
// count or size taken from the bytes makes the list read past them.
#pragma once

#include <cstddef>
#include <vector>

#include "platform/guid.h"
#include "platform/types.h"

namespace generic_list {

// One item of the list's init data: its class and its own init data (size may be 0).
struct InitItem {
    CLSID clsid;
    const BYTE* data;
    DWORD size;
};

// Parses init data that lies within the first `bound` bytes at `data`. The layout must fit in the
// bound and its total length (4 + 20 N + the item sizes) must fit in a DWORD; `exact` also asks
// that it fill the bound completely. Fills *items and *total; false on anything else.
bool ParseInitData(const BYTE* data, std::size_t bound, bool exact, std::vector<InitItem>* items,
                   DWORD* total);

// Checks a serialised list of dwSize bytes against an item count: its count must be itemCount and
// the size table with the values it announces must fill dwSize exactly. Fills *sizes (one per
// item); false on anything else.
bool ParseStream(const BYTE* stream, DWORD dwSize, DWORD itemCount, std::vector<DWORD>* sizes);

}  // namespace generic_list
