// The serial ports of the process: one server per open port, shared by every client that asks for
// the same communication mode, with one I/O thread per port.
//
// A client opens the port by number (CSerialClient::OpenServer; the number is mapped to a device
// by serial_devices.h), registers itself while it wants bytes (Open ... Close), and queues bytes to
// send (Write, WriteWithDelay). The port handle returned by Open is the key of every other call;
// a handle that belongs to no server makes a call do nothing. The last Release closes the port.
//
// The I/O thread sleeps in poll() on the device and an eventfd. Each received byte goes to every
// registered client's OnReceive, in registration order, on the I/O thread and under the server's
// lock: OnReceive must be short and must not call back into the server. Bytes to send leave in
// queue order; each waits until its delay (ms) has passed since the previous byte was handed to
// the device. A queue longer than the largest maximum of the registered clients (0 = unbounded)
// drops its newest bytes.
//
// A device that fails (a USB adapter pulled, the other end of a pty closed) ends the I/O thread;
// every client registered then, and every client that registers later, hears of it once through
// OnPortLost. The server stays until its last user releases it and takes (and drops) writes.
//
// Open and the other failures leave a trace line, kept for the calling thread (LastTrace); a
// failed Open also leaves the reason a user can act on (LastReason).
#pragma once

#include <atomic>
#include <cstddef>
#include <memory>
#include <string>

#include "platform/types.h"

class CSerialClient;

namespace ztr::serial {
class PortServer;
}

class CSerialServer {
public:
    // NULL on failure (a mode that does not parse, a device that is missing or busy, a port that
    // is already open with another mode text).
    static HANDLE Open(int port, const std::string& mode);
    static void Release(HANDLE port);

    static void AddClient(HANDLE port, CSerialClient* client);
    // Also drops the bytes the client still had queued.
    static void RemoveClient(HANDLE port, CSerialClient* client);
    // Queues with the server's inter-byte delay.
    static void QueueWrite(HANDLE port, BYTE value, CSerialClient* owner);
    static void QueueWriteWithDelay(HANDLE port, BYTE value, DWORD delay, CSerialClient* owner);
    // The bytes as one run, nothing of another client's between them: the first after `delay`,
    // the others after the server's inter-byte delay. A run that does not fit the maximum queue
    // length whole is dropped whole.
    static void QueueWriteRun(HANDLE port, const BYTE* bytes, std::size_t count, DWORD delay,
                              CSerialClient* owner);
    static void UpdateInterbyteDelay(HANDLE port, CSerialClient* client);
    static void UpdateMaxQueueLength(HANDLE port, CSerialClient* client);

    // What the server of `port` holds now: its users, inter-byte delay and maximum queue length;
    // -1 for a handle of no server.
    static int Users(HANDLE port);
    static int InterbyteDelay(HANDLE port);
    static int MaxQueueLength(HANDLE port);
    // The device path the server opened; empty for a handle of no server.
    static std::string DevicePath(HANDLE port);

    // The last trace line written on this thread ("CSerialServer::Open -- Different modes\n").
    static std::string LastTrace();
    // Why the last Open on this thread failed: "device is in use" for a port open with another
    // mode text, else the device and the system's reason ("/dev/ttyS4: Permission denied").
    static std::string LastReason();

private:
    friend class CSerialClient;
    static std::shared_ptr<ztr::serial::PortServer> Share(HANDLE port);
};

class CSerialClient {
public:
    CSerialClient() = default;
    CSerialClient(const CSerialClient&) = delete;
    CSerialClient& operator=(const CSerialClient&) = delete;
    virtual ~CSerialClient() = default;

    // On the I/O thread for every received byte while registered.
    virtual void OnReceive(int /*port*/, HANDLE /*handle*/, char /*byte*/) {}
    // On the I/O thread (or in Open, when the device had already failed), once: the device
    // failed and the port delivers and sends nothing more. `why` is the system's reason.
    virtual void OnPortLost(int /*port*/, HANDLE /*handle*/, const std::string& /*why*/) {}

    HANDLE OpenServer(int port, const std::string& mode);
    void CloseServer(HANDLE port);
    void Open(HANDLE port);
    void Close(HANDLE port);
    void Write(HANDLE port, BYTE value);
    void WriteWithDelay(HANDLE port, BYTE value, DWORD delay);
    // CSerialServer::QueueWriteRun with this client as owner.
    void WriteRun(HANDLE port, const BYTE* bytes, std::size_t count, DWORD delay);
    void SetInterbyteDelay(HANDLE port, int delay);
    void SetMaxQueueLength(HANDLE port, int length);

    int InterbyteDelay() const;
    int MaxQueueLength() const;

private:
    // The server of the port the client is registered with, kept from Open to Close: bytes are
    // queued a byte a call, and need not look the port up in the process's list each time.
    HANDLE m_registeredPort = nullptr;
    std::shared_ptr<ztr::serial::PortServer> m_registered;
    // Read by the server under its own lock, from whichever thread refreshes its limits.
    std::atomic<int> m_interbyteDelay{0};
    std::atomic<int> m_maxQueueLength{0};
};
