// The audio device layer: devices named by their back-end, opened with an interleaved PCM format
// and a period, started and stopped; while started, a call-back runs on the device's own thread
// once per period with that period's frames (filled by the device for capture, to be filled by
// the call-back for playback).
//
// Device names: "null" (the layer's null device: capture gives silence, playback drops what it is
// given, both paced in real time), "loopback" or "loopback:<pair>" (what the playback side of a
// pair plays, the capture side of the same pair records, period by period, silence when nothing
// waits) and "alsa:<pcm>" (an ALSA PCM as alsa-lib names it: "alsa:default", "alsa:null",
// "alsa:hw:0,0") and "jack" or "jack:<server>" (the default or the named JACK server: one port
// per channel, connected to the server's physical ports; the format's rate must be the server's).
//
// The back-end listed after the layer's own devices is ALSA, or JACK when the environment setting
// ZONTARA_AUDIO_BACKEND is "jack" (a desktop that runs a JACK server for low latency).
//
// The call-back never runs after Stop (or the device's destruction) has returned. It must not
// call Start or Stop of its own device.
//
// Over the same devices: a fixed ring of the client's buffers given to the device one at a time
// (buffer_ring_device.h) and a capture ring of parts (part_ring_device.h).
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace ztr::audio {

enum class Direction { Capture, Playback };

// Interleaved PCM: 8-bit samples unsigned, 16-bit samples signed little-endian.
struct PcmFormat {
    unsigned channels = 2;
    unsigned rate = 44100;
    unsigned bitsPerSample = 16;

    std::size_t BytesPerFrame() const { return channels * (bitsPerSample / 8); }
};

struct OpenParams {
    Direction direction = Direction::Playback;
    PcmFormat format;
    unsigned periodFrames = 1024;
    // Periods the device buffers ahead (ALSA's buffer); at least 2.
    unsigned ringPeriods = 4;
    // Called once on the device's thread when the device stops by itself (a JACK server that went
    // away, an ALSA device unplugged), with Error() saying why; never after Stop has returned.
    std::function<void()> onFailure;
};

struct DeviceInfo {
    std::string name;         // what OpenDevice takes
    std::string description;  // what the back-end says of it
    bool capture = false;
    bool playback = false;
};

// data: periodFrames × BytesPerFrame() bytes of interleaved PCM; frames: periodFrames.
using PeriodCallback = std::function<void(std::uint8_t* data, std::size_t frames)>;

class Device {
public:
    virtual ~Device() = default;
    // False, with Error() saying why, when the device cannot run.
    virtual bool Start() = 0;
    // Returns once the device thread has ended; stopping a stopped device does nothing.
    virtual void Stop() = 0;
    virtual bool IsStarted() const = 0;
    virtual const OpenParams& Params() const = 0;
    // Periods the device thread has completed since it was opened.
    virtual std::uint64_t PeriodsDone() const = 0;
    virtual std::string Error() const = 0;
};

inline constexpr const char kBackEndSetting[] = "ZONTARA_AUDIO_BACKEND";

// Whether the setting chooses JACK over ALSA.
bool JackIsChosen();

// The layer's own devices first, then the ALSA PCMs alsa-lib lists or, when JACK is chosen, the
// default JACK server.
std::vector<DeviceInfo> EnumerateDevices();

// NULL, with *error set, when the name is unknown, the format or period is refused, or the
// back-end cannot open the device.
std::unique_ptr<Device> OpenDevice(const std::string& name, const OpenParams& params,
                                   PeriodCallback callback, std::string* error);

// What a block tells the user when the device `name` stopped by itself (`why`: its Error()),
// ending in a line break.
std::string StoppedDeviceMessage(const std::string& name, const std::string& why);

// The bytes the playback side of loopback pair `pair` has played and its capture side has not
// yet taken (tests look at them; the capture side takes them the same way).
std::size_t LoopbackPendingBytes(const std::string& pair);

}  // namespace ztr::audio
