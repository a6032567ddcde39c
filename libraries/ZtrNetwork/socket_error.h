// Socket failures as the blocks report them: the Windows Sockets error number the messages carry
// (peers and users read those numbers in the logs of both systems) and the system's text.
#pragma once

#include <string>

// The Windows Sockets number of an errno value (the value itself when it has none).
int WinsockErrorOf(int errnoValue);
// The error of a name that does not resolve.
inline constexpr int kWsaEinval = 10022;

struct SocketError {
    int code = 0;  // Windows Sockets number
    std::string text;
};

// The failure errno stands for.
SocketError SocketErrorOf(int errnoValue);
// A name that did not resolve, with the resolver's text.
SocketError ResolveError(int gaiError);
