// A JACK server of the test's own (jackd with its dummy back-end, named after the test process and
// made the default server of the process) and a client of the test on it that records its input
// ports.
#pragma once

#include <jack/jack.h>
#include <sys/types.h>

#include <mutex>
#include <string>
#include <vector>

namespace jacktest {

class JackServer {
public:
    JackServer(unsigned rate, unsigned period);
    ~JackServer();
    JackServer(const JackServer&) = delete;
    JackServer& operator=(const JackServer&) = delete;

    // NULL when the server could not be started here.
    jack_client_t* recorder() const { return m_recorder; }
    // Ends the server mid-run (SIGTERM: it closes its clients' connections, and its shared
    // memory goes with it) and waits until it is gone.
    void Terminate();

private:
    std::string m_name;
    pid_t m_pid = -1;
    jack_client_t* m_recorder = nullptr;
};

// Removes the semaphores that clients of the server `name` leave in /dev/shm when the server ends
// under them (libjack names them after the server).
void RemoveServerSemaphores(const std::string& name);

// Records `channels` input ports of the server's recording client ("recorder:in_1" ...).
class Recording {
public:
    Recording() = default;
    // Deactivates the client: its process call-back must not outlive the recording it fills,
    // whichever way the test leaves.
    ~Recording();
    Recording(const Recording&) = delete;
    Recording& operator=(const Recording&) = delete;

    // False when the ports cannot be made or the client cannot be activated.
    bool Begin(jack_client_t* client, int channels);
    // Copies of what was recorded so far, channel by channel.
    std::vector<std::vector<float>> Take();

private:
    static int Process(jack_nframes_t frames, void* self);

    std::mutex m_lock;
    jack_client_t* m_client = nullptr;
    std::vector<jack_port_t*> m_ports;
    std::vector<std::vector<float>> m_channels;
};

}  // namespace jacktest
