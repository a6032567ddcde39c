// Whether this process can reach an X11 server, and why not: the keyboard and mouse blocks need
// one (under Wayland, through XWayland).
#pragma once

#include <string>

namespace ztr::io {

// Empty when an X11 display can be opened, else the reason in words.
std::string WhyNoX11();

}  // namespace ztr::io
