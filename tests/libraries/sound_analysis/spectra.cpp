#include "spectra.h"

#include <cmath>
#include <cstring>
#include <numbers>

#include "datatype_test_support.h"
#include "zontara/datatypes/le_codec.h"

namespace satest {

Bytes FftInitData(DWORD channels, DWORD frequency, DWORD hop, DWORD fftSize, DWORD bufferSize) {
    Bytes b;
    for (DWORD v : {channels, frequency, hop, fftSize, bufferSize}) {
        dttest::AppendU32(b, v);
    }
    return b;
}

IDT1DFftBuffer* AsFftBuffer(IZontaraDatatype* object) {
    void* buffer = nullptr;
    if (object == nullptr || FAILED(object->QueryInterface(IID_IDT1DFftBuffer, &buffer))) {
        return nullptr;
    }
    object->Release();
    return static_cast<IDT1DFftBuffer*>(buffer);
}

Spectrum BinsOf(const Bytes& serialized, DWORD bins, DWORD channel) {
    Spectrum values;
    const std::size_t start = 4 + static_cast<std::size_t>(channel) * bins * 8;
    for (DWORD k = 0; k < bins && start + (k + 1) * 8 <= serialized.size(); ++k) {
        float re = 0.0f;
        float im = 0.0f;
        std::memcpy(&re, serialized.data() + start + k * 8, 4);
        std::memcpy(&im, serialized.data() + start + k * 8 + 4, 4);
        values.emplace_back(re, im);
    }
    return values;
}

Spectrum FromPairs(const std::vector<double>& pairs) {
    Spectrum values;
    for (std::size_t i = 0; i + 1 < pairs.size(); i += 2) {
        values.emplace_back(pairs[i], pairs[i + 1]);
    }
    return values;
}

void WriteBins(IDT1DFftBuffer* buffer, DWORD channel, const Spectrum& bins) {
    _SCplx* target = nullptr;
    buffer->GetFftBuffer(channel, &target);
    for (std::size_t k = 0; k < bins.size(); ++k) {
        target[k] = {static_cast<float>(bins[k].real()), static_cast<float>(bins[k].imag())};
    }
}

std::vector<float> Tone(double f, double fs, int start, int count, double amplitude, double phase) {
    std::vector<float> samples(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        samples[static_cast<std::size_t>(i)] = static_cast<float>(
            amplitude * std::sin(2 * std::numbers::pi * f * (start + i) / fs + phase));
    }
    return samples;
}

}  // namespace satest
