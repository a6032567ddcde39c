// The MIDI device layer: input and output ports named by their back-end. An open input port,
// once started, hands each short message it receives to a call-back on the port's own thread;
// system-exclusive input is not delivered. An output port sends short messages at once and
// system-exclusive messages whole.
//
// Port names: "null" (the layer's null device: its output drops what it is given, its input never
// receives), "loopback" or "loopback:<pair>" (what the output side of a pair sends, every started
// input side of the same pair receives, in order, on its own thread, as soon as it is sent) and
// "alsa:<client>:<port>" (an ALSA sequencer port by its client's and its own name, as aconnect
// lists them). Opening an ALSA port makes a port of the program's own that is subscribed to it.
//
// The default output port is the one the environment setting ZONTARA_MIDI_OUTPUT names, else the
// first ALSA output port, else the null device.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace ztr::midi {

// One short message as it came: status, up to three data bytes (unused ones zero).
struct ShortMessage {
    std::uint8_t status = 0;
    std::uint8_t data1 = 0;
    std::uint8_t data2 = 0;
    std::uint8_t data3 = 0;
};

// Runs on the input port's thread. It must not call Start, Stop or the destructor of its port.
using ShortMessageCallback = std::function<void(const ShortMessage&)>;
// Runs once on the input port's thread, under the same rules, when the port vanishes (its device
// unplugged, its peer gone or disconnected from it); `why` is the port's Error(). No message
// follows it.
using PortLostCallback = std::function<void(const std::string& why)>;

// Longest system-exclusive message a port sends.
inline constexpr std::size_t kMostLongMessageBytes = 64000;

class InputPort {
public:
    virtual ~InputPort() = default;
    // Messages, and the loss of the port, reach their call-backs from Start until Stop returns
    // (never after); a loss that came while stopped is reported at the next Start. A port that
    // knows it vanished stays silent and Start gives false.
    virtual bool Start() = 0;
    virtual void Stop() = 0;
    // What went wrong last: an open that failed later, a port that vanished.
    virtual std::string Error() const = 0;
};

enum class SendResult {
    Sent,
    // The port's queue is full: the message is lost (a caller sending too fast).
    Busy,
    // The port is gone or refused the message; Error() says why.
    Failed,
};

class OutputPort {
public:
    virtual ~OutputPort() = default;
    // The bytes are sent as given: no running status, no check of the status byte.
    virtual SendResult SendShort(std::uint8_t status, std::uint8_t data1, std::uint8_t data2) = 0;
    // 1..kMostLongMessageBytes bytes sent as one message; a length outside that range fails at
    // once. Waits at most `timeout` for a message still in flight on the port.
    virtual SendResult SendLong(const std::uint8_t* data, std::size_t size,
                                std::chrono::milliseconds timeout) = 0;
    virtual std::string Error() const = 0;
};

struct PortInfo {
    std::string name;         // what OpenInput and OpenOutput take
    std::string description;  // what the back-end says of it
};

inline constexpr const char kDefaultOutputSetting[] = "ZONTARA_MIDI_OUTPUT";

// The layer's own ports first, then the ALSA sequencer's ports that can be read from (inputs) or
// written to (outputs), the program's own ports left out.
std::vector<PortInfo> InputPorts();
std::vector<PortInfo> OutputPorts();
// The name of the default output port (see above).
std::string DefaultOutputName();

// NULL with *error set when the name is unknown or the back-end refuses the port.
std::unique_ptr<InputPort> OpenInput(const std::string& name, ShortMessageCallback callback,
                                     std::string* error, PortLostCallback lost = {});
std::unique_ptr<OutputPort> OpenOutput(const std::string& name, std::string* error);

// ---- Loopback pairs, as tests drive them ----

// The bytes of the system-exclusive messages sent to loopback pair `pair` (tests look at them).
std::vector<std::vector<std::uint8_t>> LoopbackLongMessages(const std::string& pair);

// A loopback pair's queue is full the way a real port's is: each started input side holds at
// most this many messages its call-back has not finished with (the one being handed on counts).
// A short message sent then is refused as Busy by the sides that are full (the others take it);
// a long one waits, at most its time-out, for every side to have room, and is Busy after.
inline constexpr std::size_t kLoopbackQueueLimit = 1u << 16;
void SetLoopbackQueueLimit(const std::string& pair, std::size_t messages);

// The input sides of `pair` open now vanish as the port of an unplugged device does: what was
// sent before is still handed on, then each reports its loss once (when started, or at its next
// Start) and receives nothing more. Sides opened later work.
void DisconnectLoopback(const std::string& pair);

}  // namespace ztr::midi
