// Any bytes as a standard MIDI file: refused or parsed, never read past, never stuck; the events
// of a parsed file come in time order.
#include <cstdint>
#include <cstdlib>

#include "midi_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto events = ztr::midi::ParseMidiFile(data, size);
    if (events) {
        for (std::size_t i = 1; i < events->size(); ++i) {
            if ((*events)[i].time < (*events)[i - 1].time) {
                std::abort();
            }
        }
    }
    return 0;
}
