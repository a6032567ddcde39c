// The FFT buffer pins as block declarations name them, and the bins blocks read and write.
// Header-only (zontara/datatypes/pins.h says why).
#pragma once

#include "zontara/datatypes/pins.h"
#include "zontara/datatypes/sound_analysis.h"

constexpr ZtrInputDecl FftBufferInput(const char* name, DWORD flags = kRequiredInput) {
    return {name, CLSID_DT1DFftBuffer, IID_IDT1DFftBuffer, flags};
}
constexpr ZtrOutputDecl FftBufferOutput(const char* name) {
    return {name, CLSID_DT1DFftBuffer, IID_IDT1DFftBuffer};
}

// The format of the spectra on an input; false, and *format unchanged, without one.
template <class Pins>
bool ReadFftFormat(Pins* block, int input, ZTR_1DFFTBUFFER_INIT_DATA* format) {
    return ReadInputInitData(block, input, format);
}

// Channel `channel`'s bins, or NULL when the buffer has no such channel.
inline _SCplx* Bins(IDT1DFftBuffer* buffer, DWORD channel) {
    _SCplx* bins = nullptr;
    return SUCCEEDED(buffer->GetFftBuffer(channel, &bins)) ? bins : nullptr;
}
