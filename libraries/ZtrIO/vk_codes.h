// The virtual-key codes a KeyBoard block reports, from X key symbols: letters and digits as their
// upper-case character, the function, editing, arrow, keypad and modifier keys (left and right
// apart, as a system-wide hook sees them) and the punctuation of a US layout.
#pragma once

#include <cstdint>

namespace ztr::io {

// The code of the key symbol; 0 for a symbol without one.
int VirtualKeyOfKeysym(std::uint32_t keysym);

// Whether the code is one of the Alt keys (the keys that make key messages system-key messages).
bool IsAltKey(int vk);

}  // namespace ztr::io
