#include "note_frequencies.h"

#include <array>
#include <cmath>

namespace {

std::array<double, 128> MakeTable() {
    std::array<double, 128> table{};
    for (int n = 0; n < 128; ++n) {
        table[static_cast<std::size_t>(n)] =
            std::round(440.0 * std::pow(2.0, (n - 69) / 12.0) * 100.0) / 100.0;
    }
    return table;
}

}  // namespace

double NoteFrequency(int note) {
    static const std::array<double, 128> kTable = MakeTable();
    return kTable[static_cast<std::size_t>(note & 0x7F)];
}
