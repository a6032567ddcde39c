// The OSC packet writer of the sending blocks: one message (address, then strings, integers and
// floats, big-endian and padded to 4 bytes) over memory the caller owns. Each function returns 0,
// or an error number whose text the buffer keeps; none throws.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/types.h"

inline constexpr int kOscBufOverflow = 1;
inline constexpr int kOscBufNotBundle = 7;

struct OscBuf {
    BYTE* start = nullptr;
    std::size_t size = 0;
    std::size_t position = 0;
    bool messageBegun = false;
    const char* lastError = nullptr;
};

void OscBufInit(OscBuf* buffer, std::size_t size, BYTE* memory);
int OscBufWriteAddress(OscBuf* buffer, const char* address);
int OscBufWriteString(OscBuf* buffer, const char* text);
int OscBufWriteInt(OscBuf* buffer, int32_t value);
int OscBufWriteFloat(OscBuf* buffer, float value);
bool OscBufIsEmpty(const OscBuf* buffer);
bool OscBufIsComplete(const OscBuf* buffer);
const BYTE* OscBufGetPacket(const OscBuf* buffer);
std::size_t OscBufGetPacketSize(const OscBuf* buffer);
