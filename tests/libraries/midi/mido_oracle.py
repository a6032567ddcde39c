"""The MIDI file oracle of the tests: writes standard MIDI files with mido and reads files with
mido, printing each channel event as 'status data1 data2 milliseconds' (mido's own tick-to-second
conversion over the merged tracks), one line each.

    mido_oracle.py write <case> <path>
    mido_oracle.py read <path>
"""
import sys

import mido


def note_track(notes, channel=0):
    track = mido.MidiTrack()
    for delta, kind, a, b in notes:
        if kind == 'on':
            track.append(mido.Message('note_on', channel=channel, note=a, velocity=b, time=delta))
        elif kind == 'off':
            track.append(mido.Message('note_off', channel=channel, note=a, velocity=b, time=delta))
        elif kind == 'program':
            track.append(mido.Message('program_change', channel=channel, program=a, time=delta))
        elif kind == 'bend':
            track.append(mido.Message('pitchwheel', channel=channel, pitch=a, time=delta))
        elif kind == 'tempo':
            track.append(mido.MetaMessage('set_tempo', tempo=a, time=delta))
        elif kind == 'text':
            track.append(mido.MetaMessage('text', text=a, time=delta))
        elif kind == 'sysex':
            track.append(mido.Message('sysex', data=a, time=delta))
    return track


def write(case, path):
    if case == 'format0':
        f = mido.MidiFile(type=0, ticks_per_beat=96)
        f.tracks.append(note_track([(0, 'tempo', 500000, 0), (96, 'on', 60, 100),
                                    (0, 'text', 'verse', 0), (48, 'off', 60, 0),
                                    (0, 'sysex', (1, 2, 3), 0), (7, 'program', 5, 0),
                                    (100, 'bend', -4000, 0), (1000, 'on', 62, 1)]))
    elif case == 'format1':
        f = mido.MidiFile(type=1, ticks_per_beat=480)
        f.tracks.append(note_track([(0, 'tempo', 600000, 0), (480, 'tempo', 300000, 0),
                                    (480, 'tempo', 1000000, 0), (0, 'tempo', 700000, 0)]))
        f.tracks.append(note_track([(0, 'on', 48, 90), (480, 'off', 48, 0), (480, 'on', 50, 90),
                                    (10, 'off', 50, 0), (2000, 'on', 52, 10)], channel=1))
        f.tracks.append(note_track([(0, 'on', 72, 80), (480, 'on', 74, 80), (481, 'program', 3, 0),
                                    (5000, 'off', 72, 0)], channel=9))
    elif case == 'tune':  # four notes a tenth of a second apart, in a loop of half a second
        f = mido.MidiFile(type=0, ticks_per_beat=96)
        f.tracks.append(note_track([(0, 'tempo', 500000, 0), (0, 'on', 60, 100),
                                    (19, 'off', 60, 0), (0, 'on', 62, 100), (19, 'off', 62, 0),
                                    (0, 'on', 64, 100), (19, 'off', 64, 0), (0, 'on', 65, 100),
                                    (19, 'off', 65, 0), (20, 'on', 67, 0)]))
    elif case == 'tune_note_on_ends':  # the tune as most files hold it: notes end with Note On 0
        f = mido.MidiFile(type=0, ticks_per_beat=96)
        f.tracks.append(note_track([(0, 'tempo', 500000, 0), (0, 'on', 60, 100),
                                    (19, 'on', 60, 0), (0, 'on', 62, 100), (19, 'on', 62, 0),
                                    (0, 'on', 64, 100), (19, 'on', 64, 0), (0, 'on', 65, 100),
                                    (19, 'on', 65, 0), (20, 'on', 67, 0)]))
    elif case == 'no_tempo':
        f = mido.MidiFile(type=1, ticks_per_beat=192)
        f.tracks.append(note_track([(0, 'on', 60, 1), (192, 'off', 60, 0), (577, 'on', 61, 1)]))
    else:
        raise SystemExit('unknown case ' + case)
    f.save(path)


def read(path):
    f = mido.MidiFile(path)
    now = 0.0
    for msg in f:  # merged tracks, times in seconds after the tempo map
        now += msg.time
        if msg.is_meta or msg.type == 'sysex':
            continue
        raw = msg.bytes()
        raw += [0] * (3 - len(raw))
        print(raw[0], raw[1], raw[2], repr(now * 1000.0))


if __name__ == '__main__':
    if sys.argv[1] == 'write':
        write(sys.argv[2], sys.argv[3])
    else:
        read(sys.argv[2])
