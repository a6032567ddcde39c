// The info texts of the sound and MIDI datatypes.
#pragma once

inline constexpr const char kUninitializedText[] = "Uninitialized";
inline constexpr const char kInitializedText[] = "Initialized";
// The sound buffer's: samples per channel, channels, sampling frequency.
inline constexpr const char kSoundBufferInitializedFormat[] =
    "Initialized: %u samples; %u channels; %u Hz";
