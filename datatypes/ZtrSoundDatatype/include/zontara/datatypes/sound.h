// The sound and MIDI datatypes: sound buffer, MIDI buffer and MIDI message. Their class ids,
// records, typed interfaces and dispatch twins, as block libraries use them (they never link the
// datatype library itself).
//
// Sound buffer init data (ZTR_SOUNDBUFFER_INIT_DATA, 12 bytes, little-endian):
//   offset 0   4 bytes   dwNumChannels
//   offset 4   4 bytes   dwMaxNumSamples (samples per channel)
//   offset 8   4 bytes   dwSamplingFrequency (Hz)
//
// Serialised sound buffer: the channels one after another, each dwMaxNumSamples 32-bit IEEE
// floats (little-endian), channel 0 first, then 4 trailing bytes that carry nothing (written as
// zeros, never read). Size channels x samples x 4 + 4.
//
// Serialised MIDI buffer: a 4-byte count n, then n commands of 8 bytes each: StatusByte, Byte1,
// Byte2, one zero byte, then the 4-byte TimeStamp. Size 4 + 8 n.
//
// Serialised MIDI message: its three bytes StatusByte, Byte1, Byte2.
//
// Typed methods answer E_POINTER for a NULL result pointer and E_INVALIDARG for a channel, sample
// or command index outside the object's buffers (nothing is read or written then).
#pragma once

#include <cstddef>

#include "platform/automation.h"
#include "platform/guid.h"
#include "platform/types.h"
#include "zontara/datatype.h"
#include "zontara/datatype_disp.h"

// ---- Classes -----------------------------------------------------------------------------------

// {790A994A-F9BB-4C5F-984D-2F82F0156CA1}
inline constexpr CLSID CLSID_DTMIDIBuffer = {
    0x790A994A, 0xF9BB, 0x4C5F, {0x98, 0x4D, 0x2F, 0x82, 0xF0, 0x15, 0x6C, 0xA1}};
// {F865E346-15F1-4DDE-A98F-25E4B0FF3B83}
inline constexpr CLSID CLSID_DTMIDIMessage = {
    0xF865E346, 0x15F1, 0x4DDE, {0xA9, 0x8F, 0x25, 0xE4, 0xB0, 0xFF, 0x3B, 0x83}};
// {1937EAF5-5BD8-4FF9-8850-9F5206257411}
inline constexpr CLSID CLSID_DTSoundBuffer = {
    0x1937EAF5, 0x5BD8, 0x4FF9, {0x88, 0x50, 0x9F, 0x52, 0x06, 0x25, 0x74, 0x11}};

// ---- Interface ids -----------------------------------------------------------------------------

// {D9E164EC-5535-4217-B3E4-E402FF51578A}
inline constexpr IID IID_IDTMIDIBuffer = {
    0xD9E164EC, 0x5535, 0x4217, {0xB3, 0xE4, 0xE4, 0x02, 0xFF, 0x51, 0x57, 0x8A}};
// {C70F3E20-0A93-4658-B920-AD57A5B9D69D}
inline constexpr IID IID_IDTMIDIBufferDisp = {
    0xC70F3E20, 0x0A93, 0x4658, {0xB9, 0x20, 0xAD, 0x57, 0xA5, 0xB9, 0xD6, 0x9D}};
// {C784CC7A-B031-42A8-BA2F-623246DA3A1D}
inline constexpr IID IID_IDTMIDIMessage = {
    0xC784CC7A, 0xB031, 0x42A8, {0xBA, 0x2F, 0x62, 0x32, 0x46, 0xDA, 0x3A, 0x1D}};
// {66C27151-90FE-4789-833F-4738F1CE0C87}
inline constexpr IID IID_IDTMIDIMessageDisp = {
    0x66C27151, 0x90FE, 0x4789, {0x83, 0x3F, 0x47, 0x38, 0xF1, 0xCE, 0x0C, 0x87}};
// {55B9A12A-F5E2-421D-98E2-C5C881FB3EF3}
inline constexpr IID IID_IDTSoundBuffer = {
    0x55B9A12A, 0xF5E2, 0x421D, {0x98, 0xE2, 0xC5, 0xC8, 0x81, 0xFB, 0x3E, 0xF3}};
// {CFD1D5F0-6C50-4796-8FE1-1ABCE2480979}
inline constexpr IID IID_IDTSoundBufferDisp = {
    0xCFD1D5F0, 0x6C50, 0x4796, {0x8F, 0xE1, 0x1A, 0xBC, 0xE2, 0x48, 0x09, 0x79}};

// ---- Records -----------------------------------------------------------------------------------

// In memory the records below are the host's own (x86-64: little-endian); what goes to files and
// streams is written field by field at these widths.
struct ZTR_SOUNDBUFFER_INIT_DATA {
    DWORD dwNumChannels;
    DWORD dwMaxNumSamples;
    DWORD dwSamplingFrequency;  // Hz
};
static_assert(sizeof(ZTR_SOUNDBUFFER_INIT_DATA) == 12);

// One time-stamped MIDI command; byte 3 is padding (zero in every command the buffer stores).
struct ZTR_MIDICOMMAND {
    char StatusByte;
    char Byte1;
    char Byte2;
    DWORD TimeStamp;
};
static_assert(sizeof(ZTR_MIDICOMMAND) == 8 && offsetof(ZTR_MIDICOMMAND, TimeStamp) == 4);

struct ZTR_MIDIMESSAGE {
    char StatusByte;
    char Byte1;
    char Byte2;
};
static_assert(sizeof(ZTR_MIDIMESSAGE) == 3);

// The dispatch twins' forms: each byte widened as a signed char (a status byte 0x90 reads -112).
struct ZTR_MIDICOMMAND_DISP {
    LONG StatusByte;
    LONG Byte1;
    LONG Byte2;
    LONG TimeStamp;
};
static_assert(sizeof(ZTR_MIDICOMMAND_DISP) == 16);

struct ZTR_MIDIMESSAGE_DISP {
    LONG StatusByte;
    LONG Byte1;
    LONG Byte2;
};
static_assert(sizeof(ZTR_MIDIMESSAGE_DISP) == 12);

// ---- MIDI buffer -------------------------------------------------------------------------------

// A growable sequence of time-stamped MIDI commands. No init data.
struct IDTMIDIBuffer : IZontaraDatatype {
    STDMETHOD(GetNumCommands)(DWORD* pdwNumCommands) PURE;
    // Appends a command (with a zero padding byte).
    STDMETHOD(AddCommand)(char StatusByte, char Byte1, char Byte2, DWORD TimeStamp) PURE;
    // Copies command dwCommandNum, which must be below the command count.
    STDMETHOD(GetCommand)(DWORD dwCommandNum, ZTR_MIDICOMMAND* psZtrMidiCommand) PURE;
    // The count becomes 0.
    STDMETHOD(Clear)() PURE;
};

// Properties "NumCommands" and "Command". Command is a record and so is reached through this
// interface's own slots only: late-bound calls through IDispatch::Invoke know NumCommands.
struct IDTMIDIBufferDisp : IZontaraDatatypeDisp {
    STDMETHOD(get_NumCommands)(LONG* plNumCommands) PURE;
    // E_POINTER for NULL, E_ACCESSDENIED for an index that is negative or not below the count.
    STDMETHOD(get_Command)(LONG lCommandNum, ZTR_MIDICOMMAND_DISP* psZtrMidiCommand) PURE;
};

// ---- MIDI message ------------------------------------------------------------------------------

// One three-byte MIDI message. No init data.
struct IDTMIDIMessage : IZontaraDatatype {
    STDMETHOD(SetMessage)(ZTR_MIDIMESSAGE midiMessage) PURE;
    STDMETHOD(GetMessage)(ZTR_MIDIMESSAGE* pMidiMessage) PURE;
};

// Property "Message", a record: reached through this interface's own slot only.
struct IDTMIDIMessageDisp : IZontaraDatatypeDisp {
    STDMETHOD(get_Message)(ZTR_MIDIMESSAGE_DISP* pMidiMessage) PURE;
};

// ---- Sound buffer ------------------------------------------------------------------------------

// A block of multichannel audio: dwNumChannels channels of dwMaxNumSamples 32-bit float samples
// (nominally in [-1, 1]), all 0.0 after Init.
//
// PCM buffers are interleaved frames of nChannels samples, 8 bits unsigned or 16 bits signed
// little-endian; sample i of PCM channel c lies at byte (i x nChannels + c) x sample size. The
// format comes from the WAVEFORMATEX record at pWaveFormatEx (nChannels and wBitsPerSample are
// read); pBuffer must hold dwMaxNumSamples frames. Widths other than 8 and 16 bits fail with
// E_FAIL; a channel outside the buffer or the PCM frame with E_INVALIDARG.
struct IDTSoundBuffer : IZontaraDatatype {
    // The channel's samples, borrowed until the next Init, Done or last release.
    STDMETHOD(GetBuffer)(DWORD dwNumChannel, float** ppdBuffer) PURE;
    STDMETHOD(GetNumChannels)(DWORD* pdwNumChannels) PURE;
    STDMETHOD(GetMaxNumSamples)(DWORD* pdwMaxNumSamples) PURE;
    STDMETHOD(GetSamplingFrequency)(DWORD* pdwSamplingFrequency) PURE;
    STDMETHOD(SetSample)(DWORD dwChannel, DWORD dwSamplesIdx, float dSample) PURE;
    STDMETHOD(GetSample)(DWORD dwChannel, DWORD dwSamplesIdx, float* pdSample) PURE;
    // Channel dwSourceChannel into PCM channel dwDestPCMChannel: 16 bits v = s x 32768, 8 bits
    // v = (s + 1) x 127.5, rounded to the nearest integer and limited to the sample range.
    STDMETHOD(ConvertToPCM)
    (DWORD dwSourceChannel, DWORD dwDestPCMChannel, void* pWaveFormatEx, void* pBuffer) PURE;
    // PCM channel dwSourcePCMChannel into channel dwDestChannel: 16 bits s = v / 32768, 8 bits
    // s = (v - 127.5) / 127.5.
    STDMETHOD(ConvertFromPCM)
    (DWORD dwSourcePCMChannel, DWORD dwDestChannel, void* pWaveFormatEx, void* pBuffer) PURE;
    // In every channel, samples dwFirstSampleIdx up to (not including) dwEndSampleIdx become
    // dVal; nothing when the first is not below the end.
    STDMETHOD(SetInterval)(DWORD dwFirstSampleIdx, DWORD dwEndSampleIdx, float dVal) PURE;
    // Copies n = min(end - start, dwMaxNumSamples) samples of each of this buffer's channels from
    // the source's channel of the same number, source samples from dwSourceFirstSampleIdx to this
    // buffer's samples from dwDestFirstSampleIdx. Nothing when start is not below end. E_FAIL when
    // the source lacks one of the channels, E_INVALIDARG when either interval leaves its buffer.
    STDMETHOD(CopyIntervalFrom)
    (DWORD dwDestFirstSampleIdx, DWORD dwSourceFirstSampleIdx, DWORD dwSourceEndSampleIdx,
     IDTSoundBuffer* pDTSourceBuffer) PURE;
};

// Properties "NumChannels", "NumSamples", "SamplingFrequency" and "Sample" (E_POINTER for NULL).
struct IDTSoundBufferDisp : IZontaraDatatypeDisp {
    STDMETHOD(get_NumChannels)(LONG* pChannels) PURE;
    STDMETHOD(get_NumSamples)(LONG* pSamples) PURE;
    STDMETHOD(get_SamplingFrequency)(LONG* pSamplFreq) PURE;
    // Note the order: the sample index comes first, the channel second.
    STDMETHOD(get_Sample)(LONG SamplesIdx, LONG Channel, FLOAT* pSample) PURE;
};
