// OSC datagrams from anyone on the network, parsed as the receiver registry parses them: every
// address is wanted, and every string value is read to its end.
#include <cstring>
#include <vector>

#include "osc_packet.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > kOscMostPacketSize) {
        return 0;
    }
    std::vector<BYTE> packet(data, data + size);
    packet.push_back(0);
    std::size_t total = 0;
    ParseOscPacket(packet.data(), size,
                   {[](std::string_view) { return true; },
                    [&](std::string_view address, const OSCValueArray& values) {
                        total += address.size();
                        for (const OSCValue& v : values) {
                            if (v.type == OSCValueType::String) {
                                total += std::strlen(v.s);
                            }
                        }
                    }});
    return total == static_cast<std::size_t>(-1) ? 1 : 0;
}
