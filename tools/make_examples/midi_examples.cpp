#include "midi_examples.h"

#include <string>

#include "example_builder.h"
#include "generic_clsids.h"
#include "midi_clsids.h"
#include "sound_clsids.h"

namespace ztr::examples {

namespace {

constexpr int kClockFrameRate = 1;  // AudioOutputDevice "Frame rate"
constexpr int kTwentyFive = 2;      //   its "25 fps" choice
constexpr int kFileName = 0;        // BufferFileReader "Filename"
constexpr int kMidiDevice = 0;      // MessageOutput "Device"
constexpr int kMidiLoopback = 2;    //   after the default output and the null device
constexpr int kField = 0;           // MessageField "Message field"
constexpr int kByte1 = 1;           //   its "Byte 1" choice: the note number of a Note On

}  // namespace

void BuildMidiFile(ExampleBuilder& b) {
    b.Label(RECT{20, 10, 620, 60},
            "MIDI file: tune.mid, in the patch's folder, cut into 40 ms buffers by the clock and "
            "played in time; its Note On messages go to the MIDI loopback port and their note "
            "numbers to the message bar, and the file plays in a loop.");
    CBlockView* pClock = b.Block(CLSID_SoundAudioOutputDevice, "25 fps clock", POINT{60, 100},
                                 {{kClockFrameRate, CParamValue(kTwentyFive)}});
    CBlockView* pFile = b.Block(CLSID_MidiBufferFileReader, "tune.mid", POINT{180, 100},
                                {{kFileName, CParamValue(std::string("tune.mid"))}});
    CBlockView* pPlay = b.Block(CLSID_MidiBufferToMessage, "in time", POINT{300, 100});
    // Most files end their notes with a Note On of velocity 0: as Note Off they are no notes.
    CBlockView* pEnds = b.Block(CLSID_MidiNoteOn2NoteOff, "note ends", POINT{420, 100});
    CBlockView* pNotes = b.Block(CLSID_MidiMessageFilter, "Note On only", POINT{540, 100});
    CBlockView* pOut = b.Block(CLSID_MidiMessageOutput, "to the loopback", POINT{660, 100},
                               {{kMidiDevice, CParamValue(kMidiLoopback)}});
    CBlockView* pNote = b.Block(CLSID_MidiMessageField, "note number", POINT{540, 200},
                                {{kField, CParamValue(kByte1)}});
    CBlockView* pText = b.Block(CLSID_GenericFromScalar, "as text", POINT{660, 200});
    CBlockView* pShow =
        b.Block(CLSID_GenericStringToMessageBar, "to the message bar", POINT{780, 200});
    b.Link(pClock, 0, pFile, 0);
    b.Link(pFile, 0, pPlay, 0);
    b.Link(pPlay, 0, pEnds, 0);
    b.Link(pEnds, 0, pNotes, 0);
    b.Link(pNotes, 0, pOut, 0);
    b.Link(pNotes, 0, pNote, 0);
    b.Link(pNote, 0, pText, 0);
    b.Link(pText, 0, pShow, 0);
    b.Label(RECT{20, 270, 620, 320},
            "Choose another port in the output's Device to play on a synthesizer (ALSA ports are "
            "listed by client and port name); the filter's MessageType val picks other messages.");
}

}  // namespace ztr::examples
