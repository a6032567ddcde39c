// The custom key list as the KeyBoard block's dialog shows it: one line per key, kept sorted by
// the lines' text as the list box sorts them, the records in the same order as the lines.
#pragma once

#include <string>
#include <vector>

#include "key_filter.h"

namespace ztr::io {

// The code in decimal; for codes up to 127 followed by blanks up to 6 characters and the
// character with that code.
std::string CustomKeyLine(int vk);

// Inserts the record {vk, release 0, press 1, bypass 0} where its line sorts; its position.
int AddCustomKey(std::vector<CustomKey>& keys, int vk);
// Removes the record at `index`; the position to select after it (the same, or the last), -1
// when the list is empty or nothing was removed.
int RemoveCustomKey(std::vector<CustomKey>& keys, int index);

}  // namespace ztr::io
