// A media file decoded one packet at a time on the caller's thread. Each Step() lets one more
// packet of the file's first audio stream through the decoder and hands the decoded audio, as
// interleaved signed 16-bit PCM at the rate and channel count asked for at Open, to the sink.
// Nothing runs between steps, so a reader that steps only when it needs data never lets the
// decoder run ahead of it. Positions and durations are in 100-ns units.
//
// Files come from users and may be damaged: Open refuses what cannot be demuxed or decoded and
// says why; a packet that does not decode is skipped; a stream that breaks off ends there.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace ztr::media {

class CSteppedAudioSource {
public:
    using Sink = std::function<void(const std::uint8_t* data, std::size_t bytes)>;

    CSteppedAudioSource();
    ~CSteppedAudioSource();
    CSteppedAudioSource(const CSteppedAudioSource&) = delete;
    CSteppedAudioSource& operator=(const CSteppedAudioSource&) = delete;

    // Ready to deliver from the beginning; false leaves the source closed with Error() saying why.
    bool Open(const std::string& fileName, int channels, int rate);
    void Close();
    bool IsOpen() const;
    const std::string& Error() const { return m_error; }
    void SetSink(Sink sink) { m_sink = std::move(sink); }

    // One packet through the decoder, its audio to the sink; false once the stream has ended
    // (the position then equals the duration).
    bool Step();
    // The end of the audio delivered so far.
    std::int64_t GetCurrentPosition() const { return m_position; }
    // The container's duration until the end is met; then the length of what was decoded.
    std::int64_t GetDuration() const { return m_duration; }
    // Delivery goes on from `position`, clamped to the stream (the audio before it is decoded
    // and dropped, so the next sample delivered is the one at that position).
    bool SetPosition(std::int64_t position);

    int GetChannels() const { return m_channels; }
    int GetRate() const { return m_rate; }

private:
    struct Decoder;
    bool Reopen();
    void Deliver(const std::uint8_t* data, std::size_t bytes);
    bool Fail(const std::string& why);

    std::unique_ptr<Decoder> m_decoder;
    Sink m_sink;
    std::string m_fileName;
    std::string m_error;
    int m_channels = 2;
    int m_rate = 44100;
    std::int64_t m_position = 0;
    std::int64_t m_duration = 0;
    // Frames still to drop after a seek; frames delivered since the beginning.
    std::int64_t m_skipFrames = 0;
    std::int64_t m_frames = 0;
    bool m_ended = false;
};

}  // namespace ztr::media
