// The communication mode of a serial line as a text, in the two forms Windows' mode parser takes:
// the short one ("9600,n,8,1", optionally with a retry letter: "9600,n,8,1,x" for XON/XOFF or
// "p" for hardware handshake; two-digit rates such as "96" mean 9600) and the keyword one
// ("baud=9600 parity=n data=8 stop=1 xon=on octs=off dtr=on rts=on"). The line is always raw (no
// echo, editing or translation); fields left out keep the line's rate and stop bits, and 8 data
// bits without parity.
#pragma once

#include <termios.h>

#include <optional>
#include <string>

namespace ztr::serial {

enum class Parity { None, Even, Odd, Mark, Space };

struct SerialMode {
    std::optional<unsigned> baud;
    std::optional<Parity> parity;
    std::optional<int> dataBits;  // 5..8
    std::optional<int> stopBits;  // 1 or 2 (1.5 is taken as 2, the nearest a tty offers)
    std::optional<bool> xonXoff;  // software flow control, both ways
    std::optional<bool> rtsCts;   // hardware flow control
    std::optional<bool> dtr;      // raise DTR on open
    std::optional<bool> rts;      // raise RTS on open
};

// The mode the text gives; nullopt when it does not parse (an unknown rate, field or value).
std::optional<SerialMode> ParseSerialMode(const std::string& text);

// The termios constant of a rate; nullopt for a rate a tty cannot be set to.
std::optional<speed_t> SpeedOf(unsigned baud);

// Writes the mode's fields into `tio` (raw line: no echo, no line editing, no translation, reads
// return what arrived); false when a field cannot be represented.
bool ApplySerialMode(const SerialMode& mode, termios& tio);

}  // namespace ztr::serial
