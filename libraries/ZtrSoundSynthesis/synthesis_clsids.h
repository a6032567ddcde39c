// The class ids of the library's components, in the order of its component table.
#pragma once

#include "platform/guid.h"

// "Audio2Double" {D9C34956-1AD1-4CDA-B727-5FFB4C4E4266}
inline constexpr CLSID CLSID_SynthesisAudio2Double = {
    0xD9C34956, 0x1AD1, 0x4CDA, {0xB7, 0x27, 0x5F, 0xFB, 0x4C, 0x4E, 0x42, 0x66}};
// "MIDI_Adsr" {29A5050D-04BF-416A-A4D1-0C38814F79AB}
inline constexpr CLSID CLSID_SynthesisMIDIAdsr = {
    0x29A5050D, 0x04BF, 0x416A, {0xA4, 0xD1, 0x0C, 0x38, 0x81, 0x4F, 0x79, 0xAB}};
// "MIDI_PolyAdsr" {7E105616-1D88-46DD-8A61-940CFF285BC0}
inline constexpr CLSID CLSID_SynthesisMIDIPolyAdsr = {
    0x7E105616, 0x1D88, 0x46DD, {0x8A, 0x61, 0x94, 0x0C, 0xFF, 0x28, 0x5B, 0xC0}};
