// OSC 1.0 packets as the receiving blocks read them: messages (an address, optional type tags, the
// arguments) and bundles of them, nested to any depth. Only integers, floats and strings are
// understood; a message without type tags has each 32-bit word guessed as one of the three.
//
// The parser never reads outside the packet: a length that is not a multiple of 4, an address or
// string without its zero inside the packet, type tags running past the end and a bundle element
// larger than what is left all end what they would break, silently.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

#include "platform/types.h"

enum class OSCValueType : DWORD { String = 0, Integer = 1, Float = 2 };

// One argument of a received message. A string points into the receive buffer and is valid only
// during the listener's call; the buffer holds its terminating zero.
struct OSCValue {
    OSCValueType type;
    union {
        const char* s;
        int32_t i;
        float f;
    };
};
using OSCValueArray = std::vector<OSCValue>;

// The largest datagram the receiver takes.
inline constexpr std::size_t kOscMostPacketSize = 32000;
// The deepest nesting of bundles parsed; what lies deeper is left out.
inline constexpr int kOscMostBundleDepth = 64;

// Called per message of a packet: whether a listener waits for this address (a message for
// nobody is not parsed further), and the delivery of its values.
struct OSCDispatch {
    std::function<bool(std::string_view address)> wanted;
    std::function<void(std::string_view address, const OSCValueArray& values)> deliver;
};

// Parses one datagram. `bytes` must stay valid during the calls and be followed by at least one
// zero byte (so a string ending at the packet's end stays terminated). False when a bundle nested
// deeper than kOscMostBundleDepth was left out, which the receiver tells its user about.
bool ParseOscPacket(const BYTE* bytes, std::size_t length, const OSCDispatch& dispatch);

// How an untyped word is guessed; exposed for its table test.
OSCValueType GuessOscWord(const BYTE word[4]);
