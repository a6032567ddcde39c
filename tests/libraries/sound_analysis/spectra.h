// What the sound-analysis tests share: FFT buffers made and read through the datatype, and test
// tones.
#pragma once

#include <complex>
#include <vector>

#include "generic_host.h"
#include "zontara/datatypes/sound_analysis.h"

namespace satest {

using gentest::Bytes;
using Spectrum = std::vector<std::complex<double>>;

Bytes FftInitData(DWORD channels, DWORD frequency, DWORD hop, DWORD fftSize, DWORD bufferSize);
// The datatype object as its FFT-buffer interface (the object stays its owner's).
IDT1DFftBuffer* AsFftBuffer(IZontaraDatatype* object);
// Channel `channel` of a serialised FFT buffer of `bins` bins per channel.
Spectrum BinsOf(const Bytes& serialized, DWORD bins, DWORD channel);
// re, im pairs as the oracle answers them.
Spectrum FromPairs(const std::vector<double>& pairs);
// The values into a buffer's channel.
void WriteBins(IDT1DFftBuffer* buffer, DWORD channel, const Spectrum& bins);

// amplitude sin(2 pi f i / fs + phase) for i = start .. start + count - 1.
std::vector<float> Tone(double f, double fs, int start, int count, double amplitude = 0.5,
                        double phase = 0.0);

}  // namespace satest
