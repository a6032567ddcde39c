#include "osc_packet.h"

#include <bit>
#include <cmath>
#include <cstring>

namespace {

constexpr char kBundleTag[8] = {'#', 'b', 'u', 'n', 'd', 'l', 'e', '\0'};
constexpr std::size_t kBundleHeadSize = 16;

uint32_t LoadBe32(const BYTE* p) {
    return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | p[3];
}

// The length of the padded string at `at` (its bytes, its zero and the padding to 4), or 0 when
// its zero or its padding lies beyond `end`.
std::size_t PaddedLength(const BYTE* at, const BYTE* end) {
    const void* zero = std::memchr(at, 0, static_cast<std::size_t>(end - at));
    if (zero == nullptr) {
        return 0;
    }
    const std::size_t withZero = static_cast<const BYTE*>(zero) - at + 1;
    const std::size_t padded = (withZero + 3) & ~std::size_t{3};
    return padded <= static_cast<std::size_t>(end - at) ? padded : 0;
}

// Past a string value at `at`: its padded length, or the rest of the packet when it lacks its zero
// or padding inside it (the value stays terminated by the byte after the packet).
std::size_t StringAdvance(const BYTE* at, const BYTE* end) {
    const std::size_t padded = PaddedLength(at, end);
    return padded != 0 ? padded : static_cast<std::size_t>(end - at);
}

OSCValue StringValue(const BYTE* at) {
    OSCValue v{};
    v.type = OSCValueType::String;
    v.s = reinterpret_cast<const char*>(at);
    return v;
}

OSCValue IntValue(const BYTE* at) {
    OSCValue v{};
    v.type = OSCValueType::Integer;
    v.i = static_cast<int32_t>(LoadBe32(at));
    return v;
}

OSCValue FloatValue(const BYTE* at) {
    OSCValue v{};
    v.type = OSCValueType::Float;
    v.f = std::bit_cast<float>(LoadBe32(at));
    return v;
}

void ParseTyped(const BYTE* tags, const BYTE* tagsEnd, const BYTE* at, const BYTE* end,
                OSCValueArray* values) {
    for (const BYTE* tag = tags + 1; tag < tagsEnd && *tag != 0 && at < end; ++tag) {
        switch (*tag) {
            case 'f':
                if (end - at < 4) {
                    return;
                }
                values->push_back(FloatValue(at));
                at += 4;
                break;
            case 'i':
                if (end - at < 4) {
                    return;
                }
                values->push_back(IntValue(at));
                at += 4;
                break;
            case 's':
                values->push_back(StringValue(at));
                at += StringAdvance(at, end);
                break;
            default:
                break;
        }
    }
}

void ParseUntyped(const BYTE* at, const BYTE* end, OSCValueArray* values) {
    while (end - at >= 4) {
        switch (GuessOscWord(at)) {
            case OSCValueType::Integer:
                values->push_back(IntValue(at));
                at += 4;
                break;
            case OSCValueType::Float:
                values->push_back(FloatValue(at));
                at += 4;
                break;
            case OSCValueType::String:
                values->push_back(StringValue(at));
                at += StringAdvance(at, end);
                break;
        }
    }
}

void ParseMessage(const BYTE* bytes, std::size_t length, const OSCDispatch& dispatch) {
    const BYTE* end = bytes + length;
    const std::size_t addressLength = PaddedLength(bytes, end);
    if (addressLength == 0) {
        return;
    }
    const std::string_view address(reinterpret_cast<const char*>(bytes),
                                   std::strlen(reinterpret_cast<const char*>(bytes)));
    if (!dispatch.wanted(address)) {
        return;
    }
    const BYTE* at = bytes + addressLength;
    OSCValueArray values;
    if (end - at > 4 && *at == ',') {
        const std::size_t tagsLength = PaddedLength(at, end);
        if (tagsLength == 0) {
            return;
        }
        ParseTyped(at, at + tagsLength, at + tagsLength, end, &values);
    } else {
        ParseUntyped(at, end, &values);
    }
    dispatch.deliver(address, values);
}

// False when a bundle lay deeper than the bound. Nested bundles are parsed by recursion; a
// datagram of 32000 bytes holds at most 2000 levels, far below any stack limit, but the bound keeps
// that independent of the datagram size.
bool ParseElement(const BYTE* bytes, std::size_t length, const OSCDispatch& dispatch, int depth) {
    if (length % 4 != 0) {
        return true;
    }
    if (length >= kBundleHeadSize && std::memcmp(bytes, kBundleTag, sizeof kBundleTag) == 0) {
        if (depth >= kOscMostBundleDepth) {
            return false;
        }
        bool whole = true;
        std::size_t at = kBundleHeadSize;
        while (length - at >= 4) {
            const uint32_t size = LoadBe32(bytes + at);
            at += 4;
            if (size > length - at) {
                break;
            }
            whole = ParseElement(bytes + at, size, dispatch, depth + 1) && whole;
            at += size;
        }
        return whole;
    }
    if (length != 0) {
        ParseMessage(bytes, length, dispatch);
    }
    return true;
}

}  // namespace

OSCValueType GuessOscWord(const BYTE word[4]) {
    const auto d = static_cast<int32_t>(LoadBe32(word));
    if (d >= -1000 && d <= 1000000) {
        return OSCValueType::Integer;
    }
    const float x = std::bit_cast<float>(LoadBe32(word));
    if (std::isnan(x) || x < -1000.0f || x > 1000000.0f) {
        return OSCValueType::String;
    }
    if (x <= 0.0f) {
        return OSCValueType::Float;
    }
    return x < 0.000001f ? OSCValueType::String : OSCValueType::Float;
}

bool ParseOscPacket(const BYTE* bytes, std::size_t length, const OSCDispatch& dispatch) {
    return ParseElement(bytes, length, dispatch, 0);
}
