// The frequency of MIDI note n: 440 x 2^((n - 69) / 12) Hz to the nearest hundredth.
#pragma once

double NoteFrequency(int note);
