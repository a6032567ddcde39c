// The ports of the MIDI device layer as the blocks share them in the process: every output handle
// on a port shares one opened output, every input listener on a port shares one opened input and
// receives, while started, each short message the port delivers.
//
// Output choices: 0 is the default output (the layer's configured default port), k >= 1 is the
// layer's output port k-1. Input choices: k is the layer's input port k. Both lists are taken
// when the first handle (or listener) of their side is made and kept while one exists, so a
// running patch never sees its indexes move.
//
// Results are the system's MIDI result codes, turned into text by ResultText.
#pragma once

#include <chrono>
#include <cstdint>
#include <string>

#include "platform/midi/midi_device.h"
#include "platform/mmtimer.h"
#include "platform/types.h"

namespace ztr::midi {

inline constexpr MMRESULT kMidiNoError = 0;
inline constexpr MMRESULT kMidiError = 1;
inline constexpr MMRESULT kMidiBadDeviceId = 2;
inline constexpr MMRESULT kMidiNotReady = 67;

// How long a send or a close waits for the port another block is using before it gives up with
// kMidiNotReady.
inline constexpr std::chrono::milliseconds kPortWait{2000};

class COutputHandle {
public:
    COutputHandle();
    ~COutputHandle();
    COutputHandle(const COutputHandle&) = delete;
    COutputHandle& operator=(const COutputHandle&) = delete;

    // The number of choices (ports + 1) and the label of each.
    static DWORD NumChoices();
    static std::string ChoiceName(DWORD choice);

    // Joins the port of `choice`, opening it for the first handle. A failed open leaves nothing
    // counted, so Close after it does nothing and a later Open tries again.
    MMRESULT Open(DWORD choice);
    MMRESULT Close();
    MMRESULT SendShort(BYTE status, BYTE data1, BYTE data2);
    // 1..64000 bytes as one system-exclusive message.
    MMRESULT SendLong(const BYTE* data, DWORD size);
    // The text of a result, with the port's own reason for kMidiError where it gave one.
    std::string ResultText(MMRESULT result) const;

private:
    // Hands the open port to `send` (which gives the port's SendResult) with the port's send
    // turn held, so that a close never pulls the port from under a message on its way.
    template <class Send>
    MMRESULT SendThroughPort(Send&& send);

    std::size_t m_index = 0;
    bool m_open = false;
    std::string m_detail;
};

// An input block's part that receives: OnMidiData and OnPortLost run on the port's thread while
// the port's dispatch lock is held; they must only store what they need and wake their block.
class CInputListener {
public:
    CInputListener();
    virtual ~CInputListener();
    CInputListener(const CInputListener&) = delete;
    CInputListener& operator=(const CInputListener&) = delete;

    static DWORD NumDevices();
    static std::string DeviceName(DWORD device);

    // A port that vanished while other listeners still hold it is refused (with its reason): it
    // opens anew once the last of them has closed it.
    MMRESULT Open(DWORD device);
    // Only after a successful Open.
    MMRESULT Close();
    MMRESULT Start();
    MMRESULT Stop();
    std::string ResultText(MMRESULT result) const;

    virtual void OnMidiData(BYTE status, BYTE data1, BYTE data2, BYTE data3) = 0;
    // Once, to every listener of the port, when the port vanished: nothing more comes from it.
    // `why` names the port and the reason, as a block reports it.
    virtual void OnPortLost(const std::string& why) = 0;

private:
    friend class InputTable;
    std::size_t m_device = SIZE_MAX;
    bool m_started = false;
    std::string m_detail;
};

}  // namespace ztr::midi
