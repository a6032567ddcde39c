// COSCReceiver: the process's OSC receiver registry. It owns one UDP socket per port on which a
// block waits, and one listener thread for all of them, which parses every datagram and hands the
// values of each message to the block registered for its address on that port.
//
// A listener is never called after its Unregister has returned, and a port's socket is closed only
// once the thread has stopped waiting on it: Unregister waits until the thread has taken a new
// snapshot of the registry, which it does between datagrams.
#pragma once

#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "osc_packet.h"
#include "socket_error.h"
#include "socket_io.h"

class COSCListener {
public:
    // Called on the listener thread; the string values live only during the call.
    virtual void OnOSCMessage(const OSCValueArray& values) = 0;
    // Called on the listener thread, on one listener of a port, the first time in the port's life
    // that it drops a datagram or part of one for a reason a sender would not guess: `why` is the
    // text to show.
    virtual void OnOSCDropped(const std::string& why) = 0;

protected:
    ~COSCListener() = default;
};

// Another listener already waits for the address on that port.
struct CTagNameAlreadyUsedException {};
// A port that could not be opened.
struct CWSocketException {
    SocketError error;
};

class COSCReceiver {
public:
    COSCReceiver();
    ~COSCReceiver();
    COSCReceiver(const COSCReceiver&) = delete;
    COSCReceiver& operator=(const COSCReceiver&) = delete;

    // Throws CTagNameAlreadyUsedException or CWSocketException.
    void Register(int port, const std::string& address, COSCListener* listener);
    // A port or address not registered changes nothing.
    void Unregister(int port, const std::string& address, COSCListener* listener);

    // The port a record listens on (the system's choice for port 0); 0 when none.
    int BoundPort(int port);

private:
    struct Port {
        int number;
        CSocketFd socket;
        std::map<std::string, COSCListener*, std::less<>> listeners;
        // Touched by the listener thread only: whether the port has told a drop of each kind.
        bool toldTooLarge = false;
        bool toldTooDeep = false;
    };

    void ListenThread();
    void Changed();
    // Waits (the lock held) until the thread no longer uses a snapshot older than now.
    void AwaitSnapshot(std::unique_lock<std::mutex>& guard);
    Port* Find(int port);

    std::mutex m_lock;
    std::condition_variable m_snapshotTaken;
    std::vector<std::unique_ptr<Port>> m_ports;
    unsigned long m_generation = 0;
    unsigned long m_seenGeneration = 0;
    bool m_threadRunning = false;
    std::thread m_thread;
    int m_changeFd = -1;
};

// The library's one registry.
COSCReceiver& TheOSCReceiver();
