// The one-dimensional FFT buffer: the datatype of the spectral analysis blocks, holding for each
// audio channel the complex spectrum of one analysis frame. Its class id, typed interface and init
// data, as block libraries use them (they never link the datatype library itself). It has no
// dispatch twin.
//
// Init data (20 bytes, little-endian, unsigned 32-bit each):
//   offset 0    dwNumChannels
//   offset 4    dwSamplingFrequency    Hz
//   offset 8    dwHopSize              samples between frames (carried in the init data only)
//   offset 12   dwFftSize              bins per channel
//   offset 16   dwAudioBufferSize      samples of the analysed audio block
// Init data whose serialised form (below) would not fit in 32 bits is refused.
//
// Serialised form (little-endian):
//   offset 0    4 bytes                0 (ignored on reading)
//   offset 4    dwFftSize x 8 bytes    channel 0's bins, each re then im (32-bit floats)
//   ...         dwFftSize x 8 bytes    channel 1's bins, and so on
// Size dwNumChannels x dwFftSize x 8 + 4.
#pragma once

#include "platform/guid.h"
#include "platform/types.h"
#include "zontara/datatype.h"

// {50A6009C-2A70-4EFE-803F-4E26E7857907}
inline constexpr CLSID CLSID_DT1DFftBuffer = {
    0x50A6009C, 0x2A70, 0x4EFE, {0x80, 0x3F, 0x4E, 0x26, 0xE7, 0x85, 0x79, 0x07}};
// {9E143AF0-08E0-4347-A3A5-43E3C8A3CC84}
inline constexpr IID IID_IDT1DFftBuffer = {
    0x9E143AF0, 0x08E0, 0x4347, {0xA3, 0xA5, 0x43, 0xE3, 0xC8, 0xA3, 0xCC, 0x84}};

// One complex bin, the signal library's complex type.
struct _SCplx {
    float re;
    float im;
};
static_assert(sizeof(_SCplx) == 8);

struct ZTR_1DFFTBUFFER_INIT_DATA {
    DWORD dwNumChannels;
    DWORD dwSamplingFrequency;  // Hz
    DWORD dwHopSize;            // samples between frames
    DWORD dwFftSize;            // bins per channel
    DWORD dwAudioBufferSize;    // samples of the analysed audio block
};
static_assert(sizeof(ZTR_1DFFTBUFFER_INIT_DATA) == 20);

// Every operation answers E_POINTER for a NULL result pointer.
struct IDT1DFftBuffer : IZontaraDatatype {
    // The channel's dwFftSize bins, borrowed until the next Init, Done or last release; the
    // caller may write them. E_INVALIDARG (and NULL) for a channel at or above the channel count,
    // so also for every channel before Init.
    STDMETHOD(GetFftBuffer)(DWORD dwNumChannel, _SCplx** ppdFftBuffer) PURE;
    // The init-data fields (0 before Init).
    STDMETHOD(GetNumChannels)(DWORD* pdwNumChannels) PURE;
    STDMETHOD(GetSamplingFrequency)(DWORD* pdwSamplingFrequency) PURE;
    STDMETHOD(GetFftSize)(DWORD* pdwFftSize) PURE;
    STDMETHOD(GetAudioBufferSize)(DWORD* pdwAudioBufferSize) PURE;
    // k (1 to 31) when the FFT size is 2^k; 0 when it is no such power of two (1 included).
    STDMETHOD(GetFftOrder)(DWORD* pdwFftOrder) PURE;
};
