// Standard MIDI files (format 0 and 1): the channel events of every track, with their times in
// milliseconds from the start of the file after the file's tempo map.
//
// What the reader accepts: a 14-byte header ("MThd", length 6, format 0 or 1, one track or more,
// a division of ticks per quarter note, 0 refused; a time-code division is read as a plain
// number), then exactly as many "MTrk" chunks as the header announces, each of non-zero length
// and complete. Inside a track: system-exclusive and meta events are skipped by their declared
// lengths and leave the running status as it was; set-tempo events (three bytes or more; the
// first three count) change the tempo from their tick on; a data byte where a status is expected
// takes the running status, and one before any status in its track is damage (what follows it
// cannot be read in step); program change and channel pressure have one data byte, every other
// status two. Damaged data end the track at the damaged event; the events before it remain, and the
// damage is told (which track, where, why) so that a reader can say why a file plays less than it
// holds.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace ztr::midi {

struct FileEvent {
    std::uint8_t status = 0;
    std::uint8_t data1 = 0;
    std::uint8_t data2 = 0;
    std::uint32_t time = 0;  // milliseconds from the start of the file

    bool operator==(const FileEvent&) const = default;
};

// Where a track's data went wrong: the track (1 for the first after the header), the offset of
// the damaged event in the file and what was wrong with it.
struct TrackDamage {
    std::uint32_t track = 0;
    std::size_t offset = 0;
    std::string reason;

    bool operator==(const TrackDamage&) const = default;
};

// "track 2 is damaged at byte 37: <reason>".
std::string DamageText(const TrackDamage& damage);

// The events of a whole file in time order (events of one time in track order, then in the
// order read); nothing when the file is refused. Damaged tracks are added to `damage`.
std::optional<std::vector<FileEvent>> ParseMidiFile(const std::uint8_t* data, std::size_t size,
                                                    std::vector<TrackDamage>* damage = nullptr);

// Real songs hold a few megabytes; a file far larger was named by mistake.
inline constexpr std::size_t kMostMidiFileSize = std::size_t{32} << 20;

// The same from a file by name; nothing when it cannot be read or is refused, and for whatever is
// not a regular file (a pipe, a device, a folder) or holds more than kMostMidiFileSize bytes, which
// is refused before a byte of it is read. `reason` tells why, fit to follow the file's name.
std::optional<std::vector<FileEvent>> ReadMidiFile(const std::string& path,
                                                   std::vector<TrackDamage>* damage = nullptr,
                                                   std::string* reason = nullptr);

}  // namespace ztr::midi
