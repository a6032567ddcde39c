// SendToNetwork and ReceiveFromNetwork over 127.0.0.1: values of several datatypes arrive equal to
// what was sent; a peer that sends garbage, a foreign header or leaves mid-value is dropped with
// one message while the block keeps listening and serves the next sender.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <spawn.h>
#include <sys/wait.h>

#include "generic_environment.h"
#include "network_test_host.h"
#include "stream_format.h"
#include "stream_watcher.h"
#include "zontara/datatypes/generic.h"
#include "zontara/datatypes/imaging.h"
#include "zontara/datatypes/math.h"
#include "zontara/datatypes/sound.h"

namespace nettest {
namespace {

// The one environment of the program (the OSC tests share it).
const ::testing::Environment* const kEnvironment =
    ::testing::AddGlobalTestEnvironment(gentest::MakeEnvironment());

// The environment variable that makes this program the sending patch of another one: the ports,
// one a case, it sends the cases' values to, after which it ends.
constexpr const char kPeerPortsVariable[] = "ZTR_NETWORK_TEST_PEER_PORTS";

Bytes SerializedOf(IZontaraDatatype* object) {
    DWORD size = 0;
    EXPECT_EQ(object->GetSerializedSize(&size), S_OK);
    Bytes bytes(size + 1);
    EXPECT_EQ(object->Serialize(bytes.data()), S_OK);
    bytes.resize(size);
    return bytes;
}

// Writes a pattern of `k` over the last bytes of the object's serialised form (its samples or
// pixels) and reads it back into the object.
void Vary(IZontaraDatatype* object, int k) {
    Bytes bytes = SerializedOf(object);
    for (std::size_t i = 0; i < std::min<std::size_t>(bytes.size(), 64); ++i) {
        bytes[bytes.size() - 1 - i] = static_cast<BYTE>(k * 7 + i);
    }
    ASSERT_EQ(object->Unserialize(static_cast<DWORD>(bytes.size()), bytes.data()), S_OK);
}

Bytes Le32s(std::initializer_list<uint32_t> words) {
    Bytes b;
    for (uint32_t w : words) {
        for (int s = 0; s < 32; s += 8) {
            b.push_back(static_cast<BYTE>(w >> s));
        }
    }
    return b;
}

Bytes Header(REFCLSID clsid, const Bytes& init) {
    Bytes h(kNetStreamHeaderSize);
    EncodeNetStreamHeader(clsid, static_cast<DWORD>(init.size()), h.data());
    h.insert(h.end(), init.begin(), init.end());
    return h;
}

Bytes Record(const Bytes& payload) {
    Bytes r(4);
    EncodeNetValueSize(static_cast<DWORD>(payload.size()), r.data());
    r.insert(r.end(), payload.begin(), payload.end());
    return r;
}

Bytes DoubleBytes(double d) {
    Bytes b(8);
    std::memcpy(b.data(), &d, 8);
    return b;
}

struct StreamCase {
    const char* what;
    CLSID clsid;
    Bytes init;
    std::function<void(IZontaraDatatype*, int)> set;
};

// The datatypes a stream carries in the tests, each with the k-th value a sender sends.
std::vector<StreamCase> StreamCases() {
    return {
        {"matrix", CLSID_DTMatrix, Bytes{1, 0, 0, 0, 2, 0, 0, 0, 3, 0, 0, 0},
         [](IZontaraDatatype* o, int k) {
             IDTMatrix* m = nullptr;
             o->QueryInterface(IID_IDTMatrix, reinterpret_cast<void**>(&m));
             for (int r = 0; r < 2; ++r) {
                 for (int c = 0; c < 3; ++c) {
                     m->SetDoubleValue(r, c, k * 10.0 + r * 3 + c + 0.25);
                 }
             }
             m->Release();
         }},
        {"string", CLSID_DTString, Bytes{},
         [](IZontaraDatatype* o, int k) {
             IDTString* s = nullptr;
             o->QueryInterface(IID_IDTString, reinterpret_cast<void**>(&s));
             std::string text = k == 1 ? std::string() : "value " + std::to_string(k);
             s->SetValue(reinterpret_cast<unsigned char*>(text.data()));
             s->Release();
         }},
        {"scalar", CLSID_DTScalar, gentest::ScalarInitData(false),
         [](IZontaraDatatype* o, int k) {
             IDTScalar* s = nullptr;
             o->QueryInterface(IID_IDTScalar, reinterpret_cast<void**>(&s));
             s->SetIntValue(-k * 1000);
             s->Release();
         }},
        // Two channels of 64 samples at 44100 Hz.
        {"sound buffer", CLSID_DTSoundBuffer, Le32s({2, 64, 44100}), Vary},
        // 8x4 BGR, 8 bits a channel, no alpha, top-down, quad-word rows.
        {"image", CLSID_DTImage, Le32s({8, 4, 8, 3, 0, 0, 0, 0, 1}), Vary},
    };
}

constexpr int kValuesPerCase = 4;

// The sending side in a process of its own: each case's values through a SendToNetwork block to
// its port on 127.0.0.1, then the program ends with 0 when every step succeeded.
class PeerSender : public ::testing::Environment {
public:
    void SetUp() override {
        const char* ports = std::getenv(kPeerPortsVariable);
        if (ports == nullptr) {
            return;
        }
        std::istringstream list(ports);
        int failures = 0;
        for (const StreamCase& c : StreamCases()) {
            int port = 0;
            list >> port;
            list.ignore(1);
            gentest::GenericHost tx{CLSID_NetSendToNetwork};
            tx.SetText(0, "127.0.0.1");
            tx.SetInt(1, port);
            tx.Connect();
            IZontaraDatatype* input = tx.scheduler.SetInput(0, c.clsid, c.init);
            failures += tx.Init() != S_OK;
            failures += tx.Start() != S_OK;
            for (int k = 0; k < kValuesPerCase; ++k) {
                c.set(input, k);
                failures += tx.Execute() != S_OK;
            }
            tx.Done();
        }
        std::fflush(nullptr);
        std::_Exit(failures == 0 ? 0 : 1);
    }
};

struct Pair {
    explicit Pair(int port) {
        EXPECT_EQ(rx.SetInt(0, port), S_OK);
        rx.Connect();
        EXPECT_EQ(tx.SetText(0, "127.0.0.1"), S_OK);
        EXPECT_EQ(tx.SetInt(1, port), S_OK);
        tx.Connect();
    }
    gentest::GenericHost rx{CLSID_NetReceiveFromNetwork};
    gentest::GenericHost tx{CLSID_NetSendToNetwork};
};

TEST(StreamBlocks, ValuesArriveEqual) {
    for (const StreamCase& c : StreamCases()) {
        SCOPED_TRACE(c.what);
        Pair pair(FreePort());
        IZontaraDatatype* input = pair.tx.scheduler.SetInput(0, c.clsid, c.init);
        HRESULT rxInit = E_FAIL;
        std::thread receiver([&] { rxInit = pair.rx.Init(); });
        ASSERT_EQ(pair.tx.Init(), S_OK);
        receiver.join();
        ASSERT_EQ(rxInit, S_OK);
        EXPECT_TRUE(IsEqualGUID(pair.rx.scheduler.OutputClass(0), c.clsid));
        ASSERT_EQ(pair.tx.Start(), S_OK);
        ASSERT_EQ(pair.rx.Start(), S_OK);
        std::vector<Bytes> sent;
        for (int k = 0; k < kValuesPerCase; ++k) {
            c.set(input, k);
            sent.push_back(SerializedOf(input));
            ASSERT_EQ(pair.tx.Execute(), S_OK);
        }
        ASSERT_TRUE(StepUntil(
            pair.rx, [&] { return pair.rx.scheduler.Published(0).size() == kValuesPerCase; }));
        std::vector<Bytes> arrived;
        for (const auto& p : pair.rx.scheduler.Published(0)) {
            arrived.push_back(p.serialized);
        }
        EXPECT_EQ(arrived, sent);
        EXPECT_EQ(pair.tx.Done(), S_OK);
        EXPECT_EQ(pair.rx.Done(), S_OK);
        EXPECT_EQ(Texts(pair.rx.manager), std::vector<std::string>{});
    }
}

TEST(StreamBlocks, AnotherProcessStreamsEveryDatatype) {
    const std::vector<StreamCase> cases = StreamCases();
    std::vector<std::unique_ptr<gentest::GenericHost>> receivers;
    std::string ports;
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const int port = FreePort();
        ports += std::to_string(port) + ",";
        receivers.push_back(std::make_unique<gentest::GenericHost>(CLSID_NetReceiveFromNetwork));
        ASSERT_EQ(receivers.back()->SetInt(0, port), S_OK);
        receivers.back()->Connect();  // listening from here on
    }
    // This program again, as the sending patch, with a registry folder of its own.
    const std::string registry = std::string(std::getenv("ZONTARA_REGISTRY")) + "-peer";
    const std::string portsSetting = std::string(kPeerPortsVariable) + "=" + ports;
    const std::string registrySetting = "ZONTARA_REGISTRY=" + registry;
    std::vector<char*> environment;
    for (char** e = environ; *e != nullptr; ++e) {
        if (std::strncmp(*e, "ZONTARA_REGISTRY=", 17) != 0) {
            environment.push_back(*e);
        }
    }
    environment.push_back(const_cast<char*>(portsSetting.c_str()));
    environment.push_back(const_cast<char*>(registrySetting.c_str()));
    environment.push_back(nullptr);
    char self[] = "/proc/self/exe";
    // Environments are set up only when a test is to run: a quick one, never reached.
    char filter[] = "--gtest_filter=StreamBlocks.UnknownParameterIdsAreRefused";
    char* arguments[] = {self, filter, nullptr};
    pid_t child = 0;
    ASSERT_EQ(posix_spawn(&child, self, nullptr, nullptr, arguments, environment.data()), 0);

    for (std::size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].what);
        gentest::GenericHost& rx = *receivers[i];
        ASSERT_EQ(rx.Init(), S_OK) << ::testing::PrintToString(Texts(rx.manager));
        ASSERT_EQ(rx.Start(), S_OK);
        ASSERT_TRUE(
            StepUntil(rx, [&] { return rx.scheduler.Published(0).size() == kValuesPerCase; }));
        // The same values made here.
        gentest::Ptr<IZontaraDatatype> expected =
            gentest::CreateDatatype(cases[i].clsid, cases[i].init);
        for (int k = 0; k < kValuesPerCase; ++k) {
            cases[i].set(expected.get(), k);
            EXPECT_EQ(rx.scheduler.Published(0)[static_cast<std::size_t>(k)].serialized,
                      SerializedOf(expected.get()))
                << "value " << k;
        }
        EXPECT_EQ(rx.Done(), S_OK);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
}

const ::testing::Environment* const kPeerSender =
    ::testing::AddGlobalTestEnvironment(new PeerSender);

TEST(StreamBlocks, BadPeersAreDroppedAndTheNextIsServed) {
    const int port = FreePort();
    gentest::GenericHost rx{CLSID_NetReceiveFromNetworkSync};
    ASSERT_EQ(rx.SetInt(0, port), S_OK);
    rx.Connect();
    const Bytes scalarHeader = Header(CLSID_DTScalar, gentest::ScalarInitData(true));
    auto published = [&] { return rx.scheduler.Published(0).size(); };
    auto messages = [&] { return Texts(rx.manager).size(); };

    RawPeer first(port);
    first.Send(scalarHeader);
    ASSERT_EQ(rx.Init(), S_OK);
    ASSERT_EQ(rx.Start(), S_OK);
    // A value in two pieces is published once, whole.
    const Bytes value = Record(DoubleBytes(2.5));
    first.Send(Bytes(value.begin(), value.begin() + 7));
    StepUntil(rx, [&] { return false; });
    EXPECT_EQ(published(), 0u);
    first.Send(Bytes(value.begin() + 7, value.end()));
    ASSERT_TRUE(StepUntil(rx, [&] { return published() == 1; }));
    // A size beyond the bound.
    first.Send({0xFF, 0xFF, 0xFF, 0xFF});
    ASSERT_TRUE(StepUntil(rx, [&] { return messages() == 1; }));

    RawPeer foreign(port);
    foreign.Send(Header(CLSID_DTString, {}));
    ASSERT_TRUE(StepUntil(rx, [&] { return messages() == 2; }));

    RawPeer leaving(port);
    leaving.Send(scalarHeader);
    leaving.Send(Record(DoubleBytes(7.0)));
    leaving.Send({8, 0, 0, 0, 1, 2});
    leaving.Close();
    ASSERT_TRUE(StepUntil(rx, [&] { return messages() == 3; }));
    EXPECT_EQ(published(), 2u);

    RawPeer good(port);
    good.Send(scalarHeader);
    good.Send(Record(DoubleBytes(-1.0)));
    ASSERT_TRUE(StepUntil(rx, [&] { return published() == 3; }));

    const std::vector<Bytes> expected = {DoubleBytes(2.5), DoubleBytes(7.0), DoubleBytes(-1.0)};
    std::vector<Bytes> arrived;
    for (const auto& p : rx.scheduler.Published(0)) {
        arrived.push_back(Bytes(p.serialized.end() - 8, p.serialized.end()));
    }
    EXPECT_EQ(arrived, expected);
    const auto texts = Texts(rx.manager);
    ASSERT_EQ(texts.size(), 3u);
    for (const auto& t : texts) {
        EXPECT_EQ(t.rfind("CReceiveFromNetwork::Execute -- Sender dropped: ", 0), 0u) << t;
    }
    EXPECT_EQ(rx.Done(), S_OK);
}

// A value of the right framing whose size the datatype does not take (a scalar of 4 bytes): the
// sender is dropped with the reason, nothing is published for it, and the block keeps stepping and
// takes every value of the next sender.
TEST(StreamBlocks, AValueTheDatatypeRefusesDropsItsSenderOnly) {
    const int port = FreePort();
    gentest::GenericHost rx{CLSID_NetReceiveFromNetwork};
    ASSERT_EQ(rx.SetInt(0, port), S_OK);
    rx.Connect();
    const Bytes scalarHeader = Header(CLSID_DTScalar, gentest::ScalarInitData(true));
    auto published = [&] { return rx.scheduler.Published(0).size(); };

    RawPeer wrong(port);
    wrong.Send(scalarHeader);
    ASSERT_EQ(rx.Init(), S_OK);
    ASSERT_EQ(rx.Start(), S_OK);
    wrong.Send(Record(DoubleBytes(2.5)));
    wrong.Send(Record({1, 2, 3, 4}));
    ASSERT_TRUE(StepUntil(rx, [&] { return !Texts(rx.manager).empty(); }));
    EXPECT_EQ(Texts(rx.manager),
              std::vector<std::string>{"CReceiveFromNetwork::Execute -- Sender dropped: its value "
                                       "of 4 bytes is not one of the stream's datatype\n"});

    RawPeer next(port);
    next.Send(scalarHeader);
    for (double d : {-1.0, -2.0, -3.0}) {
        next.Send(Record(DoubleBytes(d)));
    }
    ASSERT_TRUE(StepUntil(rx, [&] { return published() == 4; }));
    const std::vector<Bytes> expected = {DoubleBytes(2.5), DoubleBytes(-1.0), DoubleBytes(-2.0),
                                         DoubleBytes(-3.0)};
    std::vector<Bytes> arrived;
    for (const auto& p : rx.scheduler.Published(0)) {
        arrived.push_back(Bytes(p.serialized.end() - 8, p.serialized.end()));
    }
    EXPECT_EQ(arrived, expected);
    EXPECT_EQ(Texts(rx.manager).size(), 1u);
    EXPECT_EQ(rx.Done(), S_OK);
}

// Sends `bytes` one at a time, far slower than a time-out of 100 ms, until the receiver drops the
// connection or the test stops it.
class Trickler {
public:
    Trickler(RawPeer& peer, Bytes bytes)
        : m_thread([this, &peer, bytes = std::move(bytes)] {
              for (auto at = bytes.begin(); !m_stop && at != bytes.end() && peer.TrySend({*at});
                   ++at) {
                  std::this_thread::sleep_for(std::chrono::milliseconds(50));
              }
          }) {}
    ~Trickler() {
        m_stop = true;
        m_thread.join();
    }
    Trickler(const Trickler&) = delete;
    Trickler& operator=(const Trickler&) = delete;

private:
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
};

const std::string kDroppedAtTimeout =
    "Sender dropped: it did not send a whole header or value within 100 ms\n";

// A receiver on a free port with a time-out of 100 ms, connected to the scheduler.
std::unique_ptr<gentest::GenericHost> QuickReceiver(int port) {
    auto rx = std::make_unique<gentest::GenericHost>(CLSID_NetReceiveFromNetwork);
    EXPECT_EQ(rx->SetInt(0, port), S_OK);
    EXPECT_EQ(rx->SetInt(1, 100), S_OK);
    rx->Connect();
    return rx;
}

std::vector<Bytes> PublishedDoubles(gentest::GenericHost& rx) {
    std::vector<Bytes> doubles;
    for (const auto& p : rx.scheduler.Published(0)) {
        doubles.push_back(Bytes(p.serialized.end() - 8, p.serialized.end()));
    }
    return doubles;
}

// A sender that stalls or trickles a byte at a time inside a value is dropped once "Value timeout"
// has passed since the value began; the port then serves the next sender.
TEST(StreamBlocks, ASlowSenderIsDroppedAtTheValueTimeout) {
    const Bytes scalarHeader = Header(CLSID_DTScalar, gentest::ScalarInitData(true));
    const Bytes value = Record(DoubleBytes(2.5));
    for (const bool trickling : {false, true}) {
        SCOPED_TRACE(trickling ? "trickling" : "stalled");
        const int port = FreePort();
        const auto rx = QuickReceiver(port);
        RawPeer slow(port);
        slow.Send(scalarHeader);
        ASSERT_EQ(rx->Init(), S_OK);
        ASSERT_EQ(rx->Start(), S_OK);
        slow.Send(Bytes(value.begin(), value.begin() + 5));
        bool dropped = false;
        {
            Trickler trickler(slow, trickling ? Bytes(value.begin() + 5, value.end()) : Bytes{});
            dropped = StepUntil(*rx, [&] { return !Texts(rx->manager).empty(); });
        }
        ASSERT_TRUE(dropped);
        EXPECT_EQ(Texts(rx->manager),
                  std::vector<std::string>{"CReceiveFromNetwork::Execute -- " + kDroppedAtTimeout});

        RawPeer next(port);
        next.Send(scalarHeader);
        next.Send(Record(DoubleBytes(-1.0)));
        ASSERT_TRUE(StepUntil(*rx, [&] { return rx->scheduler.Published(0).size() == 1; }));
        EXPECT_EQ(PublishedDoubles(*rx), std::vector<Bytes>{DoubleBytes(-1.0)});
        EXPECT_EQ(rx->Done(), S_OK);
    }
}

// A first sender that trickles its header while Init waits for it is dropped at the time-out from
// its connection, and Init goes on to the sender that came next: the patch starts and runs on its
// values.
TEST(StreamBlocks, InitServesTheNextSenderAfterATricklingOne) {
    const Bytes scalarHeader = Header(CLSID_DTScalar, gentest::ScalarInitData(true));
    const int port = FreePort();
    const auto rx = QuickReceiver(port);
    RawPeer slow(port);
    Trickler trickler(slow, scalarHeader);
    RawPeer good(port);
    good.Send(scalarHeader);
    good.Send(Record(DoubleBytes(1.5)));
    ASSERT_EQ(rx->Init(), S_OK);
    ASSERT_EQ(rx->Start(), S_OK);
    good.Send(Record(DoubleBytes(2.5)));
    ASSERT_TRUE(StepUntil(*rx, [&] { return rx->scheduler.Published(0).size() == 2; }));
    EXPECT_EQ(PublishedDoubles(*rx), (std::vector<Bytes>{DoubleBytes(1.5), DoubleBytes(2.5)}));
    EXPECT_EQ(Texts(rx->manager),
              std::vector<std::string>{"CReceiveFromNetwork::Init -- " + kDroppedAtTimeout});
    EXPECT_EQ(rx->Done(), S_OK);
}

// A peer that connects and sends nothing, held open, is dropped at the time-out from its
// connection, while Init waits and while the patch runs; the sender that connected behind it is
// served and its values arrive.
TEST(StreamBlocks, AnIdleConnectionDoesNotSilenceThePort) {
    const Bytes scalarHeader = Header(CLSID_DTScalar, gentest::ScalarInitData(true));
    const int port = FreePort();
    const auto rx = QuickReceiver(port);
    auto published = [&] { return rx->scheduler.Published(0).size(); };

    RawPeer idleAtInit(port);
    RawPeer first(port);
    first.Send(scalarHeader);
    first.Send(Record(DoubleBytes(1.0)));
    ASSERT_EQ(rx->Init(), S_OK);
    ASSERT_EQ(rx->Start(), S_OK);
    ASSERT_TRUE(StepUntil(*rx, [&] { return published() == 1; }));

    RawPeer idleInRun(port);
    RawPeer second(port);
    second.Send(scalarHeader);
    second.Send(Record(DoubleBytes(2.0)));
    second.Send(Record(DoubleBytes(3.0)));
    first.Close();
    ASSERT_TRUE(StepUntil(*rx, [&] { return published() == 3; }));
    EXPECT_EQ(PublishedDoubles(*rx),
              (std::vector<Bytes>{DoubleBytes(1.0), DoubleBytes(2.0), DoubleBytes(3.0)}));
    EXPECT_EQ(Texts(rx->manager),
              (std::vector<std::string>{"CReceiveFromNetwork::Init -- " + kDroppedAtTimeout,
                                        "CReceiveFromNetwork::Execute -- " + kDroppedAtTimeout}));
    EXPECT_EQ(rx->Done(), S_OK);
}

// Behind the sender served, a few wait; one more is closed at once, with one message for the run.
// The waiting ones that send nothing are dropped in their turn, and the port serves a good sender
// again.
TEST(StreamBlocks, SendersBeyondTheWaitingOnesAreRefused) {
    const Bytes scalarHeader = Header(CLSID_DTScalar, gentest::ScalarInitData(true));
    const int port = FreePort();
    const auto rx = QuickReceiver(port);
    auto texts = [&] { return Texts(rx->manager); };

    RawPeer served(port);
    served.Send(scalarHeader);
    ASSERT_EQ(rx->Init(), S_OK);
    ASSERT_EQ(rx->Start(), S_OK);
    std::vector<std::unique_ptr<RawPeer>> waiting;
    for (std::size_t k = 0; k < kMostWaitingSenders; ++k) {
        waiting.push_back(std::make_unique<RawPeer>(port));
    }
    for (int k = 0; k < 2; ++k) {
        RawPeer refused(port);
        EXPECT_TRUE(refused.ClosedByReceiver());
    }
    EXPECT_EQ(texts(), std::vector<std::string>{
                           "CReceiveFromNetwork -- Senders refused: at most 4 may wait behind the "
                           "one served\n"});

    served.Close();
    ASSERT_TRUE(StepUntil(*rx, [&] { return texts().size() == 1 + kMostWaitingSenders; }));
    RawPeer good(port);
    good.Send(scalarHeader);
    good.Send(Record(DoubleBytes(4.0)));
    ASSERT_TRUE(StepUntil(*rx, [&] { return rx->scheduler.Published(0).size() == 1; }));
    EXPECT_EQ(PublishedDoubles(*rx), std::vector<Bytes>{DoubleBytes(4.0)});
    const auto all = texts();
    for (std::size_t k = 1; k < all.size(); ++k) {
        EXPECT_EQ(all[k], "CReceiveFromNetwork::Execute -- " + kDroppedAtTimeout);
    }
    EXPECT_EQ(rx->Done(), S_OK);
}

TEST(StreamBlocks, SenderWithoutReceiverFailsInit) {
    gentest::GenericHost tx{CLSID_NetSendToNetwork};
    ASSERT_EQ(tx.SetText(0, "127.0.0.1"), S_OK);
    ASSERT_EQ(tx.SetInt(1, FreePort()), S_OK);
    tx.Connect();
    tx.scheduler.SetInput(0, CLSID_DTScalar, gentest::ScalarInitData(true));
    EXPECT_EQ(tx.Init(), E_FAIL);
    ASSERT_EQ(Texts(tx.manager).size(), 1u);
    EXPECT_EQ(Texts(tx.manager)[0], "CSendToNetwork::Init -- Error Connection refused\n");
}

TEST(StreamBlocks, UnknownParameterIdsAreRefused) {
    for (const CLSID& clsid :
         {CLSID_NetReceiveFromNetwork, CLSID_NetReceiveFromNetworkSync, CLSID_NetSendToNetwork}) {
        gentest::GenericHost host{clsid};
        EXPECT_EQ(host.SetInt(2, 1), E_FAIL);
        ZTR_PARAM_VALUE value{};
        EXPECT_EQ(host.block()->GetParam(2, &value), E_FAIL);
    }
}

}  // namespace
}  // namespace nettest
