// A block of bytes sent to a pty whose other end echoes it back, and received again: through the
// serial layer (CSerialClient::Write per byte, OnReceive per byte) and directly (one write, reads
// until the block is back). Compare the bytes per second of the two.
#include <benchmark/benchmark.h>
#include <poll.h>
#include <unistd.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "platform/serial/serial_devices.h"
#include "platform/serial/serial_server.h"
#include "pty_pair.h"

namespace {

constexpr int kPort = 7;

// The device: echoes whatever reaches the master until stopped.
class EchoDevice {
public:
    explicit EchoDevice(PtyPair& pty)
        : m_thread([this, &pty] {
              char buffer[4096];
              while (!m_stop.load()) {
                  pollfd fd{pty.master(), POLLIN, 0};
                  if (poll(&fd, 1, 50) <= 0) {
                      continue;
                  }
                  const ssize_t n = read(pty.master(), buffer, sizeof buffer);
                  for (ssize_t done = 0; n > 0 && done < n;) {
                      const ssize_t w = write(pty.master(), buffer + done, n - done);
                      if (w <= 0) {
                          break;
                      }
                      done += w;
                  }
              }
          }) {}
    ~EchoDevice() {
        m_stop.store(true);
        m_thread.join();
    }

private:
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
};

class CountingClient : public CSerialClient {
public:
    void OnReceive(int, HANDLE, char) override {
        if (++m_received == m_expected) {
            std::lock_guard<std::mutex> guard(m_lock);
            m_done.notify_all();
        }
    }
    void Expect(std::size_t count) {
        m_received = 0;
        m_expected = count;
    }
    void Wait() {
        std::unique_lock<std::mutex> guard(m_lock);
        m_done.wait(guard, [&] { return m_received.load() >= m_expected; });
    }

private:
    std::atomic<std::size_t> m_received{0};
    std::size_t m_expected = 0;
    std::mutex m_lock;
    std::condition_variable m_done;
};

void BM_SerialLayerRoundTrip(benchmark::State& state) {
    const auto bytes = static_cast<std::size_t>(state.range(0));
    PtyPair pty;
    ztr::serial::SetSerialDevicePath(kPort, pty.path());
    EchoDevice echo(pty);
    CountingClient client;
    const HANDLE port = client.OpenServer(kPort, "115200,n,8,1");
    if (port == nullptr) {
        state.SkipWithError("the pty did not open as a serial port");
        return;
    }
    client.Open(port);
    for (auto _ : state) {
        client.Expect(bytes);
        for (std::size_t i = 0; i < bytes; ++i) {
            client.Write(port, static_cast<BYTE>(i));
        }
        client.Wait();
    }
    client.Close(port);
    client.CloseServer(port);
    ztr::serial::SetSerialDevicePath(kPort, "");
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
}

void BM_DirectRoundTrip(benchmark::State& state) {
    const auto bytes = static_cast<std::size_t>(state.range(0));
    PtyPair pty;
    EchoDevice echo(pty);
    const int fd = open(pty.path().c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
    termios tio{};
    tcgetattr(fd, &tio);
    cfmakeraw(&tio);
    tcsetattr(fd, TCSANOW, &tio);
    std::vector<char> out(bytes), in(bytes);
    for (std::size_t i = 0; i < bytes; ++i) {
        out[i] = static_cast<char>(i);
    }
    for (auto _ : state) {
        // A block longer than the pty's buffers would stall a loop that first writes it all: its
        // writer runs beside the reader, as the layer's I/O thread does; a short one is written
        // first, in one call.
        const auto send = [&] {
            for (std::size_t done = 0; done < bytes;) {
                const ssize_t n = write(fd, out.data() + done, bytes - done);
                if (n <= 0) {
                    break;
                }
                done += static_cast<std::size_t>(n);
            }
        };
        std::thread writer;
        if (bytes > 2048) {
            writer = std::thread(send);
        } else {
            send();
        }
        for (std::size_t done = 0; done < bytes;) {
            const ssize_t n = read(fd, in.data() + done, bytes - done);
            if (n <= 0) {
                break;
            }
            done += static_cast<std::size_t>(n);
        }
        if (writer.joinable()) {
            writer.join();
        }
    }
    close(fd);
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
}

BENCHMARK(BM_SerialLayerRoundTrip)->Arg(64)->Arg(1024)->Arg(65536)->UseRealTime();
BENCHMARK(BM_DirectRoundTrip)->Arg(64)->Arg(1024)->Arg(65536)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
