// The network library's hot paths beside the same bytes moved directly: a 640x480 BGR frame a
// step over the TCP datatype stream (the sending block's record sender and the receiving block's
// stream reader) against a bare socket that sends and receives the same record; and an OSC
// message written, sent over UDP and parsed by the receiver registry's listener thread against a
// bare sendto and recv of the same datagram.
#include <arpa/inet.h>
#include <benchmark/benchmark.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

#include "osc_packet.h"
#include "osc_receiver.h"
#include "osc_writer.h"
#include "stream_format.h"
#include "stream_sender.h"

namespace {

constexpr std::size_t kFrame = 640 * 480 * 3;

// A connected loopback TCP pair.
void TcpPair(int* sender, int* receiver) {
    const int listener = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address);
    socklen_t length = sizeof address;
    ::getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length);
    ::listen(listener, 1);
    *sender = ::socket(AF_INET, SOCK_STREAM, 0);
    ::connect(*sender, reinterpret_cast<sockaddr*>(&address), sizeof address);
    *receiver = ::accept(listener, nullptr, nullptr);
    ::close(listener);
    const int bytes = static_cast<int>(kFrame + 4);
    ::setsockopt(*sender, SOL_SOCKET, SO_SNDBUF, &bytes, sizeof bytes);
    ::setsockopt(*receiver, SOL_SOCKET, SO_RCVBUF, &bytes, sizeof bytes);
}

// Counts what a receiving thread has taken, so the sender waits for each frame's arrival.
struct Arrivals {
    std::mutex lock;
    std::condition_variable changed;
    long count = 0;
    void Add() {
        std::lock_guard guard(lock);
        ++count;
        changed.notify_all();
    }
    void WaitFor(long n) {
        std::unique_lock guard(lock);
        changed.wait(guard, [&] { return count >= n; });
    }
};

void BM_StreamFrame(benchmark::State& state) {
    int tx = -1;
    int rx = -1;
    TcpPair(&tx, &rx);
    Arrivals arrivals;
    std::thread receiver([&] {
        CNetStreamReader reader;
        BYTE header[kNetStreamHeaderSize];
        EncodeNetStreamHeader(CLSID{1, 2, 3, {4}}, 0, header);
        std::copy(header, header + sizeof header, reader.Space());
        reader.Commit(sizeof header);
        reader.TakeValue();
        for (;;) {
            const ssize_t n = ::recv(rx, reader.Space(), reader.Missing(), 0);
            if (n <= 0) {
                return;
            }
            if (reader.Commit(static_cast<std::size_t>(n)) == CNetStreamReader::Event::ValueDone) {
                reader.TakeValue();
                arrivals.Add();
            }
        }
    });
    CStreamSender sender;
    sender.Start(tx);
    std::vector<BYTE> frame(kFrame, 0x5A);
    long sent = 0;
    for (auto _ : state) {
        SocketError error;
        frame.resize(kFrame, 0x5A);
        while (sender.Send(&frame, kFrame, &error) == CStreamSender::Outcome::Dropped) {
            arrivals.WaitFor(sent);
        }
        arrivals.WaitFor(++sent);
    }
    sender.Stop();
    ::shutdown(tx, SHUT_RDWR);
    receiver.join();
    ::close(tx);
    ::close(rx);
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(kFrame));
    state.counters["frames/s"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_StreamFrame)->UseRealTime();

void BM_BareSocketFrame(benchmark::State& state) {
    int tx = -1;
    int rx = -1;
    TcpPair(&tx, &rx);
    Arrivals arrivals;
    std::thread receiver([&] {
        std::vector<BYTE> buffer(kFrame + 4);
        std::size_t have = 0;
        for (;;) {
            const ssize_t n = ::recv(rx, buffer.data() + have, buffer.size() - have, 0);
            if (n <= 0) {
                return;
            }
            have += static_cast<std::size_t>(n);
            if (have == buffer.size()) {
                have = 0;
                arrivals.Add();
            }
        }
    });
    std::vector<BYTE> record(kFrame + 4, 0x5A);
    EncodeNetValueSize(kFrame, record.data());
    long sent = 0;
    for (auto _ : state) {
        std::size_t at = 0;
        while (at < record.size()) {
            at += static_cast<std::size_t>(::send(tx, record.data() + at, record.size() - at, 0));
        }
        arrivals.WaitFor(++sent);
    }
    ::shutdown(tx, SHUT_RDWR);
    receiver.join();
    ::close(tx);
    ::close(rx);
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(kFrame));
    state.counters["frames/s"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_BareSocketFrame)->UseRealTime();

// A free UDP port on the loopback interface.
int FreeUdpPort() {
    const int fd = ::socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
    socklen_t length = sizeof address;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    ::close(fd);
    return ntohs(address.sin_port);
}

sockaddr_in Loopback(int port) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(static_cast<uint16_t>(port));
    return address;
}

std::size_t WriteMessage(BYTE* memory, std::size_t size, int k) {
    OscBuf b;
    OscBufInit(&b, size, memory);
    OscBufWriteAddress(&b, "/zontara/bench");
    OscBufWriteString(&b, ",ifs");
    OscBufWriteInt(&b, k);
    OscBufWriteFloat(&b, 0.5f);
    OscBufWriteString(&b, "text");
    return OscBufGetPacketSize(&b);
}

class CountingListener : public COSCListener {
public:
    void OnOSCMessage(const OSCValueArray& values) override {
        if (values.size() == 3) {
            arrivals.Add();
        }
    }
    // The benchmark sends only messages the receiver takes.
    void OnOSCDropped(const std::string&) override {}
    Arrivals arrivals;
};

void BM_OscMessage(benchmark::State& state) {
    const int port = FreeUdpPort();
    CountingListener listener;
    TheOSCReceiver().Register(port, "/zontara/bench", &listener);
    const int tx = ::socket(AF_INET, SOCK_DGRAM, 0);
    const sockaddr_in to = Loopback(port);
    BYTE memory[32000];
    long sent = 0;
    for (auto _ : state) {
        const std::size_t size = WriteMessage(memory, sizeof memory, static_cast<int>(sent));
        ::sendto(tx, memory, size, 0, reinterpret_cast<const sockaddr*>(&to), sizeof to);
        listener.arrivals.WaitFor(++sent);
    }
    TheOSCReceiver().Unregister(port, "/zontara/bench", &listener);
    ::close(tx);
    state.counters["messages/s"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_OscMessage)->UseRealTime();

void BM_BareUdpDatagram(benchmark::State& state) {
    const int port = FreeUdpPort();
    const int rx = ::socket(AF_INET, SOCK_DGRAM, 0);
    const sockaddr_in to = Loopback(port);
    ::bind(rx, reinterpret_cast<const sockaddr*>(&to), sizeof to);
    const int tx = ::socket(AF_INET, SOCK_DGRAM, 0);
    BYTE memory[32000];
    const std::size_t size = WriteMessage(memory, sizeof memory, 1);
    Arrivals arrivals;
    std::atomic<bool> stop{false};
    std::thread receiver([&] {
        BYTE in[32001];
        while (!stop.load()) {
            if (::recv(rx, in, sizeof in, 0) > 0) {
                arrivals.Add();
            }
        }
    });
    long sent = 0;
    for (auto _ : state) {
        ::sendto(tx, memory, size, 0, reinterpret_cast<const sockaddr*>(&to), sizeof to);
        arrivals.WaitFor(++sent);
    }
    stop = true;
    ::sendto(tx, memory, size, 0, reinterpret_cast<const sockaddr*>(&to), sizeof to);
    receiver.join();
    ::close(tx);
    ::close(rx);
    state.counters["messages/s"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_BareUdpDatagram)->UseRealTime();

// The writer and parser alone, with no socket.
void BM_OscWriteParse(benchmark::State& state) {
    BYTE memory[32000];
    std::size_t values = 0;
    const OSCDispatch dispatch{
        [](std::string_view) { return true; },
        [&](std::string_view, const OSCValueArray& v) { values += v.size(); }};
    int k = 0;
    for (auto _ : state) {
        const std::size_t size = WriteMessage(memory, sizeof memory - 1, k++);
        memory[size] = 0;
        ParseOscPacket(memory, size, dispatch);
    }
    benchmark::DoNotOptimize(values);
}
BENCHMARK(BM_OscWriteParse);

}  // namespace

BENCHMARK_MAIN();
