#include "osc_writer.h"

#include <bit>
#include <cstring>

namespace {

constexpr const char kOverflowText[] = "buffer overflow";
constexpr const char kNotBundleText[] =
    "This packet is not a bundle, so you can't write another address";

int Fail(OscBuf* buffer, int error, const char* text) {
    buffer->lastError = text;
    return error;
}

std::size_t Free(const OscBuf* buffer) {
    return buffer->size - buffer->position;
}

int WritePadded(OscBuf* buffer, const char* text) {
    const std::size_t length = text != nullptr ? std::strlen(text) : 0;
    const std::size_t padded = (length + 1 + 3) & ~std::size_t{3};
    if (padded > Free(buffer)) {
        return Fail(buffer, kOscBufOverflow, kOverflowText);
    }
    BYTE* at = buffer->start + buffer->position;
    if (length != 0) {
        std::memcpy(at, text, length);
    }
    std::memset(at + length, 0, padded - length);
    buffer->position += padded;
    return 0;
}

int WriteWord(OscBuf* buffer, uint32_t word) {
    if (Free(buffer) < 4) {
        return Fail(buffer, kOscBufOverflow, kOverflowText);
    }
    BYTE* at = buffer->start + buffer->position;
    at[0] = static_cast<BYTE>(word >> 24);
    at[1] = static_cast<BYTE>(word >> 16);
    at[2] = static_cast<BYTE>(word >> 8);
    at[3] = static_cast<BYTE>(word);
    buffer->position += 4;
    return 0;
}

}  // namespace

void OscBufInit(OscBuf* buffer, std::size_t size, BYTE* memory) {
    *buffer = OscBuf{memory, size, 0, false, nullptr};
}

int OscBufWriteAddress(OscBuf* buffer, const char* address) {
    if (buffer->messageBegun) {
        return Fail(buffer, kOscBufNotBundle, kNotBundleText);
    }
    const int error = WritePadded(buffer, address);
    if (error == 0) {
        buffer->messageBegun = true;
    }
    return error;
}

int OscBufWriteString(OscBuf* buffer, const char* text) {
    return WritePadded(buffer, text);
}

int OscBufWriteInt(OscBuf* buffer, int32_t value) {
    return WriteWord(buffer, static_cast<uint32_t>(value));
}

int OscBufWriteFloat(OscBuf* buffer, float value) {
    return WriteWord(buffer, std::bit_cast<uint32_t>(value));
}

bool OscBufIsEmpty(const OscBuf* buffer) {
    return buffer->position == 0;
}

bool OscBufIsComplete(const OscBuf* buffer) {
    return buffer->messageBegun;
}

const BYTE* OscBufGetPacket(const OscBuf* buffer) {
    return buffer->start;
}

std::size_t OscBufGetPacketSize(const OscBuf* buffer) {
    return buffer->position;
}
