// A datatype of another library, as a list item: a 32-bit value whose init data is a 4-byte
// record holding its starting value. It is written without the shared datatype base (no sized
// initialisation), and is served as a class object of the test program.
#pragma once

#include "platform/guid.h"
#include "platform/types.h"

namespace generictest {

// {5E1F00D1-7A2B-4C3D-8E4F-506172839405}
inline constexpr CLSID CLSID_ForeignCounter = {
    0x5E1F00D1, 0x7A2B, 0x4C3D, {0x8E, 0x4F, 0x50, 0x61, 0x72, 0x83, 0x94, 0x05}};

// Registers the class for the life of the program (S_OK once registered).
HRESULT RegisterForeignCounter();

}  // namespace generictest
