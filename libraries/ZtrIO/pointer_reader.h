// The cursor position and the screen geometry, read from the X11 server over one connection of
// the process (opened by the first mouse block's Init, kept while any needs it).
#pragma once

#include <string>

namespace ztr::io {

struct PointerSample {
    int x = 0;
    int y = 0;
    int screenWidth = 0;
    int screenHeight = 0;
    // X11 has one root window holding every monitor: its size is the virtual screen, whose
    // origin is (0, 0).
    int virtualLeft = 0;
    int virtualTop = 0;
    int virtualWidth = 0;
    int virtualHeight = 0;
    int monitors = 1;
};

// Opens the connection for one more user; false with the reason in *why without X11.
bool AcquirePointerReader(std::string* why);
void ReleasePointerReader();
// The sample now; false when the connection is not open or the server does not answer.
bool ReadPointer(PointerSample* sample);

}  // namespace ztr::io
