// The multicast blocks through the real daemon, zontara-castd, started as a process of its own on
// a free loopback port: one writer and three readers, one of them joining late, values equal on
// arrival; an address without "@" and a daemon that is not there.
#include <gtest/gtest.h>

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "generic_environment.h"
#include "generic_host.h"
#include "networking_clsids.h"
#include "platform/sync.h"
#include "zontara/datatypes/math.h"

namespace {

const ::testing::Environment* const kEnvironment =
    ::testing::AddGlobalTestEnvironment(gentest::MakeEnvironment());

// The variable that makes this program a reading patch of its own: the address it joins; it
// prints each value it receives ("value 2.5") until it has three, then ends.
constexpr const char kReaderAddressVariable[] = "ZTR_CASTD_TEST_READER_ADDRESS";

// zontara-castd on a port the system picks, read from its first line.
class Daemon {
public:
    explicit Daemon(int port = 0) {
        int out[2];
        EXPECT_EQ(::pipe(out), 0);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, out[1], 2);
        posix_spawn_file_actions_addclose(&actions, out[0]);
        char path[] = ZTR_CASTD_PATH;
        char portOption[] = "--port";
        std::string number = std::to_string(port);
        char* arguments[] = {path, portOption, number.data(), nullptr};
        EXPECT_EQ(posix_spawn(&m_pid, path, &actions, nullptr, arguments, environ), 0);
        posix_spawn_file_actions_destroy(&actions);
        ::close(out[1]);
        m_out = ::fdopen(out[0], "r");
        char line[256] = {};
        EXPECT_NE(std::fgets(line, sizeof line, m_out), nullptr);
        const char* colon = std::strrchr(line, ':');
        m_port = colon != nullptr ? std::atoi(colon + 1) : 0;
        EXPECT_GT(m_port, 0) << line;
    }
    ~Daemon() {
        ::kill(m_pid, SIGTERM);
        int status = 0;
        ::waitpid(m_pid, &status, 0);
        std::fclose(m_out);
    }
    std::string Machine() const { return "127.0.0.1:" + std::to_string(m_port); }
    int Port() const { return m_port; }

private:
    pid_t m_pid = 0;
    FILE* m_out = nullptr;
    int m_port = 0;
};

double ValueOf(const gentest::Publication& p) {
    double d = 0;
    std::memcpy(&d, p.serialized.data() + p.serialized.size() - 8, 8);
    return d;
}

std::unique_ptr<gentest::GenericHost> Reader(const std::string& address, const char* name) {
    auto host = std::make_unique<gentest::GenericHost>(CLSID_NetMulticastReader);
    EXPECT_EQ(host->SetText(0, address), S_OK);
    EXPECT_EQ(host->SetText(1, name), S_OK);
    host->Connect();
    return host;
}

// Connects the writer to the group at address with a scalar input; the input is handed back for
// the test to set and release.
IDTScalar* ConnectWriter(gentest::GenericHost& writer, const std::string& address) {
    EXPECT_EQ(writer.SetText(0, address), S_OK);
    writer.Connect();
    IDTScalar* input = nullptr;
    writer.scheduler.SetInput(0, CLSID_DTScalar, gentest::ScalarInitData(true))
        ->QueryInterface(IID_IDTScalar, reinterpret_cast<void**>(&input));
    return input;
}

// Steps the reader on its wake until `count` values were published; false after five quiet
// seconds.
bool StepUntil(gentest::GenericHost& host, std::size_t count) {
    while (host.scheduler.Published(0).size() < count) {
        HANDLE wake = host.scheduler.WakeEvent();
        if (wake == nullptr || WaitForSingleObject(wake, 5000) != WAIT_OBJECT_0) {
            return false;
        }
        EXPECT_EQ(host.Execute(), S_OK);
    }
    return true;
}

TEST(CastBlocks, OneWriterThreeReaders) {
    Daemon daemon;
    const std::string address = "frames@" + daemon.Machine();
    // Two readers join before the writer and wait for the group's init data.
    std::vector<std::unique_ptr<gentest::GenericHost>> readers;
    readers.push_back(Reader(address, "first"));
    readers.push_back(Reader(address, "second"));
    HRESULT early[2] = {E_FAIL, E_FAIL};
    std::thread a([&] { early[0] = readers[0]->Init(); });
    std::thread b([&] { early[1] = readers[1]->Init(); });

    gentest::GenericHost writer(CLSID_NetMulticastWriterWithOut);
    IDTScalar* input = ConnectWriter(writer, address);
    ASSERT_EQ(writer.Init(), S_OK);
    a.join();
    b.join();
    ASSERT_EQ(early[0], S_OK);
    ASSERT_EQ(early[1], S_OK);
    // A third joins late and still gets the group's init data.
    readers.push_back(Reader(address, "late"));
    ASSERT_EQ(readers[2]->Init(), S_OK);
    for (auto& r : readers) {
        EXPECT_TRUE(IsEqualGUID(r->scheduler.OutputClass(0), CLSID_DTScalar));
        EXPECT_EQ(r->scheduler.OutputInitData(0), gentest::ScalarInitData(true));
    }
    for (int k = 0; k < 3; ++k) {
        input->SetDoubleValue(k + 0.5);
        ASSERT_EQ(writer.Execute(), S_OK);
        for (auto& r : readers) {
            ASSERT_TRUE(StepUntil(*r, static_cast<std::size_t>(k) + 1));
            EXPECT_EQ(ValueOf(r->scheduler.Published(0).back()), k + 0.5);
        }
    }
    for (auto& r : readers) {
        EXPECT_EQ(r->Done(), S_OK);
    }
    EXPECT_EQ(writer.Done(), S_OK);
    input->Release();
}

// The writer with an output hands on every value it sends: its output publishes 1..5 in the
// order both readers receive them.
TEST(CastBlocks, TheWriterWithAnOutputPublishesWhatItSends) {
    Daemon daemon;
    const std::string address = "passing@" + daemon.Machine();
    gentest::GenericHost writer(CLSID_NetMulticastWriterWithOut);
    IDTScalar* input = ConnectWriter(writer, address);
    ASSERT_EQ(writer.Init(), S_OK);
    std::vector<std::unique_ptr<gentest::GenericHost>> readers;
    readers.push_back(Reader(address, "left"));
    readers.push_back(Reader(address, "right"));
    for (auto& r : readers) {
        ASSERT_EQ(r->Init(), S_OK);
    }
    // A reader publishes the last value pushed before its step: each is stepped after each send.
    std::vector<double> sent;
    for (int k = 1; k <= 5; ++k) {
        input->SetDoubleValue(k);
        input->SetValidFlag(TRUE);
        ASSERT_EQ(writer.Execute(), S_OK);
        sent.push_back(k);
        for (auto& r : readers) {
            ASSERT_TRUE(StepUntil(*r, sent.size()));
        }
    }
    const auto values = [](const std::vector<gentest::Publication>& published) {
        std::vector<double> v;
        for (const auto& p : published) {
            v.push_back(ValueOf(p));
        }
        return v;
    };
    EXPECT_EQ(values(writer.scheduler.Published(0)), sent);
    for (auto& r : readers) {
        EXPECT_EQ(values(r->scheduler.Published(0)), sent);
        EXPECT_EQ(r->Done(), S_OK);
    }
    EXPECT_EQ(writer.scheduler.OpenLocks(), 0);
    EXPECT_EQ(writer.Done(), S_OK);
    input->Release();
}

std::vector<std::string> Texts(const gentest::GenericHost& host) {
    std::vector<std::string> texts;
    for (const auto& m : host.manager.Messages()) {
        texts.push_back(m.text);
    }
    return texts;
}

TEST(CastBlocks, ADaemonRestartedIsFoundAgain) {
    auto daemon = std::make_unique<Daemon>();
    const int port = daemon->Port();
    const std::string address = "again@" + daemon->Machine();
    gentest::GenericHost writer(CLSID_NetMulticastWriter);
    IDTScalar* input = ConnectWriter(writer, address);
    ASSERT_EQ(writer.Init(), S_OK);
    auto reader = Reader(address, "r");
    ASSERT_EQ(reader->Init(), S_OK);
    input->SetDoubleValue(1.0);
    ASSERT_EQ(writer.Execute(), S_OK);
    ASSERT_TRUE(StepUntil(*reader, 1));

    daemon.reset();
    // The reader hears of the loss at once; the writer at its next step.
    HANDLE wake = reader->scheduler.WakeEvent();
    ASSERT_EQ(WaitForSingleObject(wake, 5000), WAIT_OBJECT_0);
    ASSERT_EQ(reader->Execute(), S_OK);
    ASSERT_EQ(writer.Execute(), S_OK);

    daemon = std::make_unique<Daemon>(port);
    // Both find it again: the writer on a later step, the reader on its own thread.
    for (int attempt = 0; attempt < 50 && Texts(writer).size() < 2; ++attempt) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        ASSERT_EQ(writer.Execute(), S_OK);
    }
    ASSERT_EQ(WaitForSingleObject(wake, 5000), WAIT_OBJECT_0);
    ASSERT_EQ(reader->Execute(), S_OK);
    const std::vector<std::string> said = {
        "Connection to the multicast daemon lost: reconnecting\n",
        "Reconnected to the multicast daemon\n"};
    EXPECT_EQ(Texts(writer), said);
    EXPECT_EQ(Texts(*reader), said);
    // The writer's reconnecting step sent its value again; the next value follows it.
    input->SetDoubleValue(2.0);
    ASSERT_EQ(writer.Execute(), S_OK);
    for (std::size_t n = 2; n <= 3 && ValueOf(reader->scheduler.Published(0).back()) != 2.0; ++n) {
        ASSERT_TRUE(StepUntil(*reader, n));
    }
    EXPECT_EQ(ValueOf(reader->scheduler.Published(0).back()), 2.0);
    EXPECT_EQ(reader->Done(), S_OK);
    EXPECT_EQ(writer.Done(), S_OK);
    input->Release();
}

TEST(CastBlocks, Refusals) {
    const struct {
        std::string address;
        int timeout;
        const char* message;
    } cases[] = {
        {"no-at-sign", 0, "Address: Syntax Error !"},
        {"g@127.0.0.1:1", 0, "ZtrCastPanel Component Not Found\n"},
    };
    for (const auto& c : cases) {
        auto reader = Reader(c.address, "r");
        EXPECT_EQ(reader->Init(), E_FAIL);
        ASSERT_EQ(reader->manager.Messages().size(), 1u) << c.address;
        EXPECT_EQ(reader->manager.Messages()[0].text, c.message);
    }
    Daemon daemon;
    auto reader = Reader("empty@" + daemon.Machine(), "r");
    ASSERT_EQ(reader->SetInt(2, 100), S_OK);
    EXPECT_EQ(reader->Init(), E_FAIL);
    ASSERT_EQ(reader->manager.Messages().size(), 1u);
    EXPECT_EQ(reader->manager.Messages()[0].text, "InitData not Received\n");
    ASSERT_EQ(reader->SetInt(2, -5), S_OK);
    EXPECT_EQ(reader->GetInt(2), 0);
}

// The reading side in a process of its own (see kReaderAddressVariable).
class ReaderProcess : public ::testing::Environment {
public:
    void SetUp() override {
        const char* address = std::getenv(kReaderAddressVariable);
        if (address == nullptr) {
            return;
        }
        auto reader = Reader(address, "process");
        int status = reader->Init() == S_OK ? 0 : 1;
        std::printf("joined\n");
        std::fflush(stdout);
        // Each value said as it is published, so that the writer sends the next one only then.
        for (std::size_t k = 1; status == 0 && k <= 3; ++k) {
            if (!StepUntil(*reader, k)) {
                status = 1;
                break;
            }
            std::printf("value %g\n", ValueOf(reader->scheduler.Published(0).back()));
            std::fflush(stdout);
        }
        reader->Done();
        std::fflush(nullptr);
        std::_Exit(status);
    }
};

const ::testing::Environment* const kReaderProcess =
    ::testing::AddGlobalTestEnvironment(new ReaderProcess);

// A reader process started on `address`; its output is read from the pipe it returns.
FILE* StartReader(const std::string& address, pid_t* pid, int index) {
    int out[2];
    EXPECT_EQ(::pipe(out), 0);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    const std::string addressSetting = std::string(kReaderAddressVariable) + "=" + address;
    const std::string registrySetting =
        "ZONTARA_REGISTRY=" + std::string(std::getenv("ZONTARA_REGISTRY")) + "-reader" +
        std::to_string(index);
    std::vector<char*> environment;
    for (char** e = environ; *e != nullptr; ++e) {
        if (std::strncmp(*e, "ZONTARA_REGISTRY=", 17) != 0) {
            environment.push_back(*e);
        }
    }
    environment.push_back(const_cast<char*>(addressSetting.c_str()));
    environment.push_back(const_cast<char*>(registrySetting.c_str()));
    environment.push_back(nullptr);
    char self[] = "/proc/self/exe";
    // Environments are set up only when a test is to run: a quick one, never reached.
    char filter[] = "--gtest_filter=MultiCastQuick.*";
    char* arguments[] = {self, filter, nullptr};
    EXPECT_EQ(posix_spawn(pid, self, &actions, nullptr, arguments, environment.data()), 0);
    posix_spawn_file_actions_destroy(&actions);
    ::close(out[1]);
    return ::fdopen(out[0], "r");
}

TEST(MultiCastQuick, Nothing) {}

TEST(CastBlocks, ReadersInProcessesOfTheirOwn) {
    Daemon daemon;
    const std::string address = "procs@" + daemon.Machine();
    gentest::GenericHost writer(CLSID_NetMulticastWriter);
    IDTScalar* input = ConnectWriter(writer, address);
    ASSERT_EQ(writer.Init(), S_OK);
    pid_t pids[3] = {};
    FILE* outputs[3] = {};
    // The next line of a reader's that is its own (gtest writes lines of its own first).
    auto nextLine = [&](int i) {
        char line[128];
        while (std::fgets(line, sizeof line, outputs[i]) != nullptr) {
            if (std::strncmp(line, "joined", 6) == 0 || std::strncmp(line, "value ", 6) == 0) {
                return std::string(line);
            }
        }
        return std::string("(ended)");
    };
    for (int i = 0; i < 3; ++i) {
        outputs[i] = StartReader(address, &pids[i], i);
        // Each has joined (and had the group's init data) before the values go.
        ASSERT_EQ(nextLine(i), "joined\n");
    }
    for (int k = 0; k < 3; ++k) {
        input->SetDoubleValue(k + 0.25);
        ASSERT_EQ(writer.Execute(), S_OK);
        char expected[32];
        std::snprintf(expected, sizeof expected, "value %g\n", k + 0.25);
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(nextLine(i), expected) << "reader " << i;
        }
    }
    for (int i = 0; i < 3; ++i) {
        std::fclose(outputs[i]);
        int status = 0;
        ASSERT_EQ(::waitpid(pids[i], &status, 0), pids[i]);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "reader " << i;
    }
    EXPECT_EQ(writer.Done(), S_OK);
    input->Release();
}

}  // namespace
