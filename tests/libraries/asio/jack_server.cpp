#include "jack_server.h"

#include <fcntl.h>
#include <glob.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <thread>

namespace jacktest {

JackServer::JackServer(unsigned rate, unsigned period)
    : m_name("ztr-jack-" + std::to_string(getpid())) {
    setenv("JACK_DEFAULT_SERVER", m_name.c_str(), 1);
    setenv("JACK_NO_AUDIO_RESERVATION", "1", 1);
    const std::string rateText = std::to_string(rate);
    const std::string periodText = std::to_string(period);
    // -r before -d: no real-time scheduling, which a test machine may refuse.
    const char* argv[] = {"jackd",          "-n", m_name.c_str(),     "-r",   "-d", "dummy", "-r",
                          rateText.c_str(), "-p", periodText.c_str(), nullptr};
    // The server dies with the test and never holds the test's output open: a test that crashes
    // must not leave a jackd behind that keeps ctest waiting for its output to end.
    const pid_t parent = getpid();
    m_pid = fork();
    if (m_pid == 0) {
        prctl(PR_SET_PDEATHSIG, SIGTERM);
        if (getppid() != parent) {
            _exit(127);
        }
        const int null = open("/dev/null", O_RDWR);
        if (null >= 0) {
            dup2(null, STDIN_FILENO);
            dup2(null, STDOUT_FILENO);
            dup2(null, STDERR_FILENO);
        }
        execvp("jackd", const_cast<char**>(argv));
        _exit(127);
    }
    if (m_pid < 0) {
        return;
    }
    for (int attempt = 0; attempt < 50 && m_recorder == nullptr; ++attempt) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        m_recorder = jack_client_open("recorder", JackNoStartServer, nullptr);
    }
}

JackServer::~JackServer() {
    if (m_recorder != nullptr) {
        jack_deactivate(m_recorder);
        jack_client_close(m_recorder);
    }
    if (m_pid > 0) {
        kill(m_pid, SIGTERM);
        waitpid(m_pid, nullptr, 0);
    }
    RemoveServerSemaphores(m_name);
}

void RemoveServerSemaphores(const std::string& name) {
    glob_t leftovers{};
    if (glob(("/dev/shm/jack_sem.*_" + name + "_*").c_str(), 0, nullptr, &leftovers) == 0) {
        for (std::size_t i = 0; i < leftovers.gl_pathc; ++i) {
            unlink(leftovers.gl_pathv[i]);
        }
    }
    globfree(&leftovers);
}

void JackServer::Terminate() {
    if (m_pid > 0) {
        kill(m_pid, SIGTERM);
        waitpid(m_pid, nullptr, 0);
        m_pid = -1;
    }
}

Recording::~Recording() {
    if (m_client != nullptr) {
        jack_deactivate(m_client);
    }
}

bool Recording::Begin(jack_client_t* client, int channels) {
    m_channels.assign(static_cast<std::size_t>(channels), {});
    for (int c = 0; c < channels; ++c) {
        const std::string name = "in_" + std::to_string(c + 1);
        jack_port_t* port =
            jack_port_register(client, name.c_str(), JACK_DEFAULT_AUDIO_TYPE, JackPortIsInput, 0);
        if (port == nullptr) {
            return false;
        }
        m_ports.push_back(port);
    }
    jack_set_process_callback(client, &Recording::Process, this);
    if (jack_activate(client) != 0) {
        return false;
    }
    m_client = client;
    return true;
}

std::vector<std::vector<float>> Recording::Take() {
    std::lock_guard<std::mutex> guard(m_lock);
    return m_channels;
}

int Recording::Process(jack_nframes_t frames, void* self) {
    auto* r = static_cast<Recording*>(self);
    std::lock_guard<std::mutex> guard(r->m_lock);
    for (std::size_t c = 0; c < r->m_ports.size(); ++c) {
        const auto* in = static_cast<const float*>(jack_port_get_buffer(r->m_ports[c], frames));
        r->m_channels[c].insert(r->m_channels[c].end(), in, in + frames);
    }
    return 0;
}

}  // namespace jacktest
