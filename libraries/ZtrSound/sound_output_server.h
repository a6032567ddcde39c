// CSoundOutputServer: the base through which a block plays on an output device of the audio
// device layer. All instances share one table with a record per playback device; a device has at
// most one client. While a device plays, each of its periods is filled from the device's queue of
// buffers the client wrote, else from the client itself (ZtrBufferCallback), else with silence.
#pragma once

#include <atomic>
#include <string>
#include <vector>

#include "platform/types.h"
#include "wave_file.h"
#include "zontara/datatypes/sound.h"

class CSoundOutputServer {
public:
    CSoundOutputServer();
    virtual ~CSoundOutputServer();
    CSoundOutputServer(const CSoundOutputServer&) = delete;
    CSoundOutputServer& operator=(const CSoundOutputServer&) = delete;

    // Result codes of the operations.
    enum Result {
        kOk = 0,
        kOpenFailed = 2,
        kHasClient = 3,
        kSilenceCreateFailed = 5,
        kStartFailed = 8,
        kNoSuchDevice = 12,
    };

    static int GetNumDevices();
    // The name the audio device layer gives the device ("" outside the table).
    static std::string GetDeviceName(int device);
    static DWORD GetDeviceBufferSize(int device);
    static DWORD GetDeviceSamplingFrequency(int device);

    int Open(int device, const WaveFormatRecord& format, DWORD samplesPerBuffer);
    int Close(int device);
    int Start(int device);
    int Stop(int device);
    // Queues a copy of channels left (and right, on a stereo device) of the client's buffer, which
    // holds at least the device's samples per buffer. With two buffers waiting, the oldest goes.
    int Write(int device, IDTSoundBuffer* buffer, DWORD left, DWORD right);

    // On the device thread, under the device's queue lock: true when the client filled `buffer`
    // (device format, one device buffer). The client takes only its own lock here.
    virtual bool ZtrBufferCallback(int device, IDTSoundBuffer* buffer);
    // On the device thread, once, when the device stopped by itself: it asks for no buffer any
    // more. `text` is the message for the user, ending in a line break.
    virtual void ZtrDeviceLost(int device, const std::string& text);

    // Whether this client started `device` (read by the device thread).
    bool IsStartedOn(int device) const;

private:
    std::vector<std::atomic<bool>> m_started;
};

// The base of a block that wants a device's ticks without playing: ticked on the device thread
// after every buffer the device plays, only while a client plays on it.
class CSoundOutputClockServer {
public:
    CSoundOutputClockServer();
    virtual ~CSoundOutputClockServer();
    CSoundOutputClockServer(const CSoundOutputClockServer&) = delete;
    CSoundOutputClockServer& operator=(const CSoundOutputClockServer&) = delete;

    int AddClock(int device);
    int RemoveClock(int device);

    // silence: the buffer just played was the device's silence. The result is not read.
    virtual bool OnClockTick(int device, bool silence);

    bool IsAttachedTo(int device) const;

private:
    std::vector<std::atomic<bool>> m_attached;
};
