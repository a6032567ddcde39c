#include "midi_file.h"

#include <algorithm>
#include <cstdint>
#include <string>

#include "platform/system_file.h"

namespace ztr::midi {

namespace {

constexpr std::uint64_t kDefaultTempo = 500000;  // microseconds per quarter note
constexpr std::uint8_t kMeta = 0xFF;
constexpr std::uint8_t kSetTempo = 0x51;

struct TickEvent {
    std::uint8_t status;
    std::uint8_t data1;
    std::uint8_t data2;
    std::uint64_t tick;
};

struct TempoChange {
    std::uint64_t tick;
    std::uint64_t tempo;
};

// Big-endian reads over a bounded span; every read fails past the end.
class Reader {
public:
    Reader(const std::uint8_t* data, std::size_t size) : m_data(data), m_size(size) {}

    bool AtEnd() const { return m_at >= m_size; }
    std::size_t Position() const { return m_at; }
    std::size_t Left() const { return m_size - m_at; }
    const std::uint8_t* Here() const { return m_data + m_at; }

    bool Byte(std::uint8_t* value) {
        if (AtEnd()) {
            return false;
        }
        *value = m_data[m_at++];
        return true;
    }
    bool Number(std::size_t bytes, std::uint32_t* value) {
        if (Left() < bytes) {
            return false;
        }
        *value = 0;
        for (std::size_t i = 0; i < bytes; ++i) {
            *value = (*value << 8) | m_data[m_at++];
        }
        return true;
    }
    // A variable-length quantity of at most four bytes, as the format has them.
    bool Variable(std::uint32_t* value) {
        *value = 0;
        for (int i = 0; i < 4; ++i) {
            std::uint8_t byte = 0;
            if (!Byte(&byte)) {
                return false;
            }
            *value = (*value << 7) | (byte & 0x7F);
            if ((byte & 0x80) == 0) {
                return true;
            }
        }
        return false;
    }
    bool Skip(std::uint32_t bytes) {
        if (Left() < bytes) {
            return false;
        }
        m_at += bytes;
        return true;
    }
    bool Tag(const char (&tag)[5]) {
        if (Left() < 4 || !std::equal(tag, tag + 4, m_data + m_at)) {
            return false;
        }
        m_at += 4;
        return true;
    }

private:
    const std::uint8_t* m_data;
    std::size_t m_size;
    std::size_t m_at = 0;
};

// What spoiled an event of a track, at its offset within the track's data.
struct Damage {
    std::size_t at = 0;
    const char* reason = nullptr;
};

// The damage that ended a track before its data did, when there was one.
using TrackEnd = std::optional<Damage>;

// The events and tempo changes of one track's data, until the data end or are damaged.
TrackEnd ParseTrack(Reader track, std::vector<TickEvent>& events,
                    std::vector<TempoChange>& tempos) {
    std::uint64_t tick = 0;
    std::uint8_t running = 0;
    for (;;) {
        const std::size_t at = track.Position();
        if (track.AtEnd()) {
            return std::nullopt;
        }
        std::uint32_t delta = 0;
        if (!track.Variable(&delta)) {
            return Damage{at, track.AtEnd() ? "the data end inside a delta time"
                                            : "a delta time is longer than four bytes"};
        }
        if (track.AtEnd()) {
            return Damage{at, "the data end after a delta time, before its event"};
        }
        tick += delta;
        std::uint8_t byte = 0;
        track.Byte(&byte);
        if (byte == 0xF0 || byte == 0xF7) {
            std::uint32_t length = 0;
            if (!track.Variable(&length) || !track.Skip(length)) {
                return Damage{at, "a system-exclusive event runs past the end of the track"};
            }
            continue;
        }
        if (byte == kMeta) {
            std::uint8_t type = 0;
            std::uint32_t length = 0;
            if (!track.Byte(&type) || !track.Variable(&length) || track.Left() < length) {
                return Damage{at, "a meta event runs past the end of the track"};
            }
            if (type == kSetTempo && length >= 3) {
                const std::uint8_t* tempo = track.Here();
                tempos.push_back({tick, (std::uint64_t{tempo[0]} << 16) |
                                            (std::uint64_t{tempo[1]} << 8) | tempo[2]});
            }
            track.Skip(length);
            continue;
        }
        std::uint8_t status = running;
        std::uint8_t data1 = byte;
        if (byte >= 0x80) {
            status = running = byte;
            if (!track.Byte(&data1)) {
                return Damage{at, "a channel message runs past the end of the track"};
            }
        } else if (running == 0) {
            // No status yet in this track: nothing tells how many bytes the message has, so every
            // byte after it would be read out of step (its notes turned into other messages at
            // other times, a huge delta stretching the whole file).
            return Damage{at, "a data byte comes before any status byte"};
        }
        std::uint8_t data2 = 0;
        const std::uint8_t kind = status & 0xF0;
        if (kind != 0xC0 && kind != 0xD0 && !track.Byte(&data2)) {
            return Damage{at, "a channel message runs past the end of the track"};
        }
        events.push_back({status, data1, data2, tick});
    }
}

// ticks x tempo / division, held at the largest value rather than wrapped: a damaged file's huge
// delta times then give late events, never early ones.
std::uint64_t Span(std::uint64_t ticks, std::uint64_t tempo, std::uint64_t division) {
    std::uint64_t product = 0;
    return __builtin_mul_overflow(ticks, tempo, &product) ? UINT64_MAX / division
                                                          : product / division;
}

std::uint64_t Add(std::uint64_t a, std::uint64_t b) {
    std::uint64_t sum = 0;
    return __builtin_add_overflow(a, b, &sum) ? UINT64_MAX : sum;
}

// Milliseconds of every event's tick after the tempo map.
std::vector<FileEvent> Timed(std::vector<TickEvent> events, std::vector<TempoChange> tempos,
                             std::uint64_t division) {
    std::stable_sort(events.begin(), events.end(),
                     [](const TickEvent& a, const TickEvent& b) { return a.tick < b.tick; });
    std::stable_sort(tempos.begin(), tempos.end(),
                     [](const TempoChange& a, const TempoChange& b) { return a.tick < b.tick; });
    // Where each tempo begins, in microseconds; of several changes at one tick the last counts.
    struct Segment {
        std::uint64_t tick;
        std::uint64_t tempo;
        std::uint64_t micros;
    };
    std::vector<Segment> segments{{0, kDefaultTempo, 0}};
    for (const TempoChange& change : tempos) {
        Segment& last = segments.back();
        if (change.tick == last.tick) {
            last.tempo = change.tempo;
            continue;
        }
        const std::uint64_t micros =
            Add(last.micros, Span(change.tick - last.tick, last.tempo, division));
        segments.push_back({change.tick, change.tempo, micros});
    }
    std::vector<FileEvent> timed;
    timed.reserve(events.size());
    std::size_t segment = 0;
    for (const TickEvent& event : events) {
        while (segment + 1 < segments.size() && segments[segment + 1].tick <= event.tick) {
            ++segment;
        }
        const Segment& s = segments[segment];
        const std::uint64_t millis =
            Add(s.micros, Span(event.tick - s.tick, s.tempo, division)) / 1000;
        timed.push_back({event.status, event.data1, event.data2,
                         static_cast<std::uint32_t>(std::min<std::uint64_t>(millis, UINT32_MAX))});
    }
    return timed;
}

}  // namespace

std::string DamageText(const TrackDamage& damage) {
    return "track " + std::to_string(damage.track) + " is damaged at byte " +
           std::to_string(damage.offset) + ": " + damage.reason;
}

std::optional<std::vector<FileEvent>> ParseMidiFile(const std::uint8_t* data, std::size_t size,
                                                    std::vector<TrackDamage>* damage) {
    Reader file(data, size);
    std::uint32_t length = 0;
    std::uint32_t format = 0;
    std::uint32_t tracks = 0;
    std::uint32_t division = 0;
    if (!file.Tag("MThd") || !file.Number(4, &length) || length != 6 || !file.Number(2, &format) ||
        !file.Number(2, &tracks) || !file.Number(2, &division) || format > 1 || tracks == 0 ||
        division == 0) {
        return std::nullopt;
    }
    std::vector<TickEvent> events;
    std::vector<TempoChange> tempos;
    for (std::uint32_t t = 0; t < tracks; ++t) {
        if (!file.Tag("MTrk") || !file.Number(4, &length) || length == 0 || file.Left() < length) {
            return std::nullopt;
        }
        const std::size_t start = file.Position();
        const TrackEnd end = ParseTrack(Reader(file.Here(), length), events, tempos);
        if (damage != nullptr && end) {
            damage->push_back({t + 1, start + end->at,
                               std::string(end->reason) + "; the rest of the track is left out"});
        }
        file.Skip(length);
    }
    return Timed(std::move(events), std::move(tempos), division);
}

std::optional<std::vector<FileEvent>> ReadMidiFile(const std::string& path,
                                                   std::vector<TrackDamage>* damage,
                                                   std::string* reason) {
    // A pipe would hold the reader until somebody writes, a device may never end: the file helper
    // refuses anything but a regular file by its kind.
    ztr::CSystemFile file;
    const auto refuse = [&](const std::string& why) {
        if (reason != nullptr) {
            *reason = why;
        }
        return std::nullopt;
    };
    if (!file.Open(path, ztr::kOpenRead, "MIDI file")) {
        return refuse(file.GetReason());
    }
    const long long size = file.GetSize();
    if (size < 0) {
        return refuse(file.GetReason());
    }
    // The whole file is held while it is parsed, and its events take several times its size:
    // a file named by mistake must not take the memory before it is found not to be a song.
    if (size > static_cast<long long>(kMostMidiFileSize)) {
        return refuse("it holds " + std::to_string(size) +
                      " bytes, far more than any song (a MIDI file is at most " +
                      std::to_string(kMostMidiFileSize >> 20) + " MB)");
    }
    // What the file held when it was measured; a file that grows meanwhile is read no further.
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
    std::size_t read = 0;
    if (!file.Read(bytes.data(), bytes.size(), &read)) {
        return refuse(file.GetReason());
    }
    bytes.resize(read);
    auto events = ParseMidiFile(bytes.data(), bytes.size(), damage);
    if (!events) {
        return refuse("it is not a MIDI file of format 0 or 1");
    }
    return events;
}

}  // namespace ztr::midi
