// CAudioFileSource: a compressed or uncompressed sound file decoded to 16-bit PCM at 44100 Hz
// with one or two channels, read in whole frames. The stepped source of the media layer decodes
// one packet whenever Read needs more data, so decoding keeps pace with the reader; decoded
// audio waits in a queue of chunks until a read takes it. Positions are in milliseconds.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/media/stepped_source.h"
#include "wave_file.h"

class CAudioFileSource {
public:
    static constexpr DWORD kSamplingRate = 44100;

    CAudioFileSource();
    CAudioFileSource(const CAudioFileSource&) = delete;
    CAudioFileSource& operator=(const CAudioFileSource&) = delete;

    // False when the file cannot be decoded; Error() says why.
    bool Open(const std::string& fileName, WORD channels);
    bool Close();
    bool Run();
    bool Stop();
    DWORD GetPosition() const;
    DWORD GetDuration() const;
    // Something decodes, however short (a file of a few frames lasts under a millisecond).
    bool HasSound() const { return m_graph.GetDuration() > 0; }
    // Every frame of the file has been read: the decoder is at its end and nothing waits.
    bool PlayedToEnd() const { return AtEnd() && Queued() == 0; }
    bool SetPosition(DWORD milliseconds);

    const WaveFormatRecord* GetFormat() const { return &m_format; }
    WORD GetChannels() const { return m_format.nChannels; }
    WORD GetBitsPerSample() const { return m_format.wBitsPerSample; }
    DWORD GetSamplingRate() const { return m_format.nSamplesPerSec; }
    const std::string& Error() const { return m_graph.Error(); }

    // Up to `frames` frames into buffer (frames × block alignment bytes). With loop, the end of
    // the file restarts it from the beginning: with fillAtEnd the rest of this buffer is then
    // silence, without it the restarted file fills it. Without loop a read ends at the end.
    bool Read(BYTE* buffer, DWORD frames, DWORD* framesRead, bool loop, bool fillAtEnd);

private:
    void Append(const std::uint8_t* data, std::size_t bytes);
    bool AtEnd() const;
    std::size_t Queued() const { return m_queue.size() - m_head; }

    WaveFormatRecord m_format;
    // Decoded bytes not yet read, from m_head on. The stepped source delivers on the reader's own
    // thread, inside Read, so the queue needs no lock.
    std::vector<BYTE> m_queue;
    std::size_t m_head = 0;
    ztr::media::CSteppedAudioSource m_graph;
    bool m_open = false;
    bool m_running = false;
};
