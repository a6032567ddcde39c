// The class ids of components that a library's registration makes from plug-ins it finds on disk:
// a base id of the library with its last four bytes replaced by a hash of the plug-in's name, so
// that the same plug-in gets the same id on every machine.
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/guid.h"

namespace ztr::sdk {

// h = h x 33 + c over the text, each byte lowered from "A"-"Z" only and taken as a signed 8-bit
// value, in 32-bit arithmetic.
inline std::uint32_t PluginNameHash(std::string_view text) {
    std::uint32_t h = 0;
    for (char c : text) {
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
        // The signed byte, widened: a character from 0x80 on adds its code minus 256.
        h = h * 33u +
            static_cast<std::uint32_t>(static_cast<std::int32_t>(static_cast<signed char>(c)));
    }
    return h;
}

// `base` with Data4[4..7] the hash in little-endian order.
inline CLSID PluginClsid(const GUID& base, std::uint32_t hash) {
    CLSID id = base;
    for (int k = 0; k < 4; ++k) {
        id.Data4[4 + k] = static_cast<unsigned char>(hash >> (8 * k));
    }
    return id;
}

}  // namespace ztr::sdk
