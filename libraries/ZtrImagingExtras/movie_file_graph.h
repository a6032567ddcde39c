// CDShowFileGraph: a movie file opened for reading, whose decoded frames are handed one by one
// to a receiver of its owner. In pulled mode (realtime off) the owner sees exactly one frame per
// request however long decoding takes: Run and each NextFrame owe one frame, which DeliverOwed
// decodes on the caller's thread when the owner wants it, straight into the owner's buffer if it
// gives one (a thread of the graph's own would only add two wakes a frame to a reader that waits
// for its frame anyway, and a copy out of the graph's buffer). In realtime mode a streaming thread
// of the graph's own delivers frames at their presentation times, at the stored rate. The frames
// are 24-bit bottom-up bitmaps of the file's first video stream (the only media type offered);
// positions and durations count frames.
//
// All operations run on the owner's thread. Stop and Close always return: a streaming thread
// held after a frame is released by Stop, one at the end of the file or after a decode error
// waits for nothing but a seek or the stop; a pulled graph at the end delivers the frame of a
// seek at once, as that thread would.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "movie_grabber.h"
#include "movie_media_types.h"
#include "platform/media/stepped_video_source.h"

namespace ztr::extras {

class CDShowFileGraph {
public:
    CDShowFileGraph();
    virtual ~CDShowFileGraph();
    CDShowFileGraph(const CDShowFileGraph&) = delete;
    CDShowFileGraph& operator=(const CDShowFileGraph&) = delete;

    // NULL forgets the name. When built, the new file is opened at once; false when it fails.
    bool SetFileName(const char* fileName);
    // A private copy, with its format block; false when built and the type is not the one the
    // graph delivers (video, RGB24).
    bool SetMediaType(const AM_MEDIA_TYPE* mediaType);
    // The type of the frames delivered, with a VIDEOINFOHEADER format block the caller frees
    // (ReleaseMediaType); false before Build.
    bool GetMediaType(AM_MEDIA_TYPE* mediaType);
    // The receiver (NULL allowed) and the selector: only 1, the buffer form, is delivered.
    bool SetCallback(ISampleGrabberCB* client, int selector);
    // Opens the file for the stored media type; false, with Error() saying why, when there is
    // no file, no media type the graph can deliver, or the file has no decodable video.
    bool Build();
    bool Run();
    // Pulled mode: one more frame owed; false in realtime mode.
    bool NextFrame();
    // Pulled mode: whether a frame is owed (after Run, NextFrame or a seek at the end).
    bool FrameOwed();
    // Pulled mode: the owed frame decoded and handed to the receiver, decoded into `into` (a
    // bitmap laid out as the delivered frames, of their size) when given, which the receiver
    // then gets as its buffer; false when none was owed or the stream ended instead.
    bool DeliverOwed(std::uint8_t* into);
    bool Stop();
    // Inside the receiver's BufferCB only, for a frame in the graph's own buffer: the frame being
    // delivered
    // changes places with `frame`, and a later frame is decoded into the buffer handed in. The
    // receiver keeps the frame without copying it.
    void SwapFrame(std::vector<std::uint8_t>& frame) { m_source.SwapFrame(frame); }
    // Stops a running graph first, then closes the file.
    bool Close();

    std::int64_t GetDuration();
    // The frame delivered last (or the position set, before any).
    std::int64_t GetPosition();
    void SetPosition(std::int64_t position);
    // Frames from this index on are not delivered.
    void SetStopPosition(std::int64_t position);
    void SetRealtime(bool realtime) { m_realtime = realtime; }
    bool SetRate(double rate);

    bool IsBuilt() const { return m_built; }
    // The graph met the end of the stream (or its stop position) and delivers no
    // more frames until a seek.
    bool EndOfStream() const { return m_endOfStream.load(); }
    // Called on the delivering thread when the graph meets the end, so that an owner waiting for a
    // frame stops waiting.
    void SetEndOfStreamNotice(std::function<void()> notice) { m_endNotice = std::move(notice); }
    const std::string& Error() const { return m_error; }
    // Why the graph could not read the file again (after a seek); empty when it could.
    std::string StreamError();

private:
    // The realtime streaming thread.
    void Stream();
    // One step of the stream, decoded into `into` or the graph's own buffer: the next frame
    // (true, with its index) or the end met (false).
    bool StepStream(std::int64_t stopPosition, std::int64_t* index, std::uint8_t* into);
    // The frame just stepped to, to the receiver.
    void Deliver(std::int64_t index, std::uint8_t* into);
    // Waits on the streaming thread until `until` (or a seek or the stop); false on the stop.
    bool Pause(std::chrono::steady_clock::time_point until);
    void ApplySeek();

    ztr::media::CSteppedVideoSource m_source;
    CGrabberCallback* m_callback;
    AM_MEDIA_TYPE m_mediaType{};
    bool m_hasMediaType = false;
    std::string m_fileName;
    bool m_hasFileName = false;
    int m_selector = 0;
    bool m_realtime = false;
    std::atomic<double> m_rate{1.0};
    bool m_built = false;
    std::string m_error;
    std::function<void()> m_endNotice;

    std::thread m_thread;
    // Pulled mode: run and not stopped, and a frame owed. The decode lock keeps a Stop from
    // another thread out of a frame being decoded.
    bool m_pulling = false;
    bool m_owed = false;
    std::mutex m_decodeLock;
    std::mutex m_lock;
    std::condition_variable m_changed;
    bool m_quit = false;
    std::int64_t m_seekTo = -1;
    std::int64_t m_stopPosition = INT64_MAX;
    std::atomic<std::int64_t> m_position{0};
    std::atomic<bool> m_endOfStream{false};
    std::string m_streamError;
};

}  // namespace ztr::extras
