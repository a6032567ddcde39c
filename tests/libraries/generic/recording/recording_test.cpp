// Recording values with "SaveToFile" and playing them back with "LoadFromFile", checked against
// the file's layout read here independently.
#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>

#include "generic_clsids.h"
#include "generic_host.h"
#include "zontara/datatypes/generic.h"
#include "zontara/datatypes/le_codec.h"
#include "zontara/datatypes/math.h"

namespace {

using gentest::Bytes;
using gentest::GenericHost;
using gentest::ScalarInitData;

const ::testing::Environment* const kEnvironment =
    ::testing::AddGlobalTestEnvironment(gentest::MakeEnvironment());

enum { kFileName = 0, kWriteMode = 1 };
enum { kStartingSession = 1, kLoop = 2 };

Bytes ReadFile(const std::string& name) {
    std::ifstream in(name, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
}

void WriteFile(const std::string& name, const Bytes& bytes) {
    std::ofstream(name, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
}

DWORD U32(const Bytes& bytes, std::size_t at) {
    return ztr::le::LoadU32(bytes.data() + at);
}

// One session as the file holds it.
struct Session {
    DWORD start;
    std::vector<std::pair<DWORD, Bytes>> values;  // input time stamp, value
    DWORD stop;
};

// Parses a file without extra bytes; fails the test on anything unexpected.
std::vector<Session> Sessions(const Bytes& file, std::size_t initSize) {
    std::vector<Session> sessions;
    std::size_t at = 36 + 24 + initSize;
    for (DWORD s = 0; s < U32(file, 32); ++s) {
        Session session{U32(file, at), {}, 0};
        const DWORD count = U32(file, at + 4);
        EXPECT_EQ(U32(file, at + 8), 0u);
        at += 12;
        for (DWORD i = 0; i < count; ++i) {
            const DWORD size = U32(file, at + 12);
            EXPECT_EQ(U32(file, at + 16), 0u);
            session.values.push_back(
                {U32(file, at + 4), Bytes(file.begin() + static_cast<long>(at + 20),
                                          file.begin() + static_cast<long>(at + 20 + size))});
            at += 20 + size;
        }
        session.stop = U32(file, at);
        at += 8;
        sessions.push_back(session);
    }
    EXPECT_EQ(at, file.size());
    return sessions;
}

class Recording : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = ::testing::TempDir() + "ztr-record-XXXXXX";
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        folder = pattern;
        file = folder + "/take.zadt";
    }
    void TearDown() override { std::filesystem::remove_all(folder); }

    // One patch run of a recorder on integer scalars: Init, Start, one pass per value (stamped
    // with time 10 i), Stop, Done; the system clock reads 1000 at start and 2000 at stop.
    void RecordScalars(int writeMode, const std::vector<int>& values, HRESULT expectStart = S_OK) {
        GenericHost host(CLSID_GenericSaveToFile);
        host.SetText(kFileName, file);
        host.SetInt(kWriteMode, writeMode);
        host.Connect();
        IZontaraDatatype* in = host.scheduler.SetInput(0, CLSID_DTScalar, ScalarInitData(false));
        ASSERT_EQ(host.Init(), S_OK);
        host.scheduler.systemTime = 1000;
        ASSERT_EQ(host.Start(), expectStart);
        if (expectStart != S_OK)
            return;
        for (std::size_t i = 0; i < values.size(); ++i) {
            dttest::Query<IDTScalar>(in, IID_IDTScalar)->SetIntValue(values[i]);
            host.scheduler.SetInputStamp(0, static_cast<DWORD>(i + 1), static_cast<DWORD>(10 * i));
            host.scheduler.systemTime = 1000 + static_cast<DWORD>(i);
            ASSERT_EQ(host.Execute(), S_OK);
        }
        host.scheduler.systemTime = 2000;
        ASSERT_EQ(host.Stop(), S_OK);
        ASSERT_EQ(host.Done(), S_OK);
        EXPECT_EQ(host.scheduler.OpenLocks(), 0);
    }

    // A recording of strings: one session per list of texts, values 25 ms apart.
    void RecordStrings(const std::vector<std::vector<std::string>>& sessions) {
        GenericHost host(CLSID_GenericSaveToFile);
        host.SetText(kFileName, file);
        host.Connect();
        IZontaraDatatype* in = host.scheduler.SetInput(0, CLSID_DTString);
        ASSERT_EQ(host.Init(), S_OK);
        for (const auto& texts : sessions) {
            ASSERT_EQ(host.Start(), S_OK);
            for (std::size_t i = 0; i < texts.size(); ++i) {
                gentest::SetStringValue(in, texts[i]);
                host.scheduler.SetInputStamp(0, 1, static_cast<DWORD>(500 + 25 * i));
                ASSERT_EQ(host.Execute(), S_OK);
            }
            ASSERT_EQ(host.Stop(), S_OK);
        }
        ASSERT_EQ(host.Done(), S_OK);
    }

    std::string folder;
    std::string file;
};

TEST_F(Recording, ThreeValuesMakeOneSessionLaidOutExactly) {
    RecordScalars(0, {5, -1, 300});
    const Bytes bytes = ReadFile(file);
    // A serialised scalar is 8 bytes, an integer in the first four.
    ASSERT_EQ(bytes.size(), 36u + 24 + 4 + 12 + 3 * (20 + 8) + 8);
    Bytes header = gentest::Bytes{'Z', 'O', 'N', 'T', 'A', 'R', 'A', 0};
    dttest::AppendGuid(header, CLSID_GenericSaveToFile);
    dttest::AppendU32(header, 1);  // version
    dttest::AppendU32(header, 0);  // extra bytes
    dttest::AppendU32(header, 1);  // sessions
    dttest::AppendGuid(header, CLSID_DTScalar);
    dttest::AppendU32(header, 4);  // init-data size
    dttest::AppendU32(header, 0);
    dttest::AppendI32(header, 0);     // the init data: an integer scalar
    dttest::AppendU32(header, 1000);  // start chunk: time, chunks, extra
    dttest::AppendU32(header, 3);
    dttest::AppendU32(header, 0);
    dttest::AppendU32(header, 1000);  // first data chunk: system time, time, counter, size, extra
    dttest::AppendU32(header, 0);
    dttest::AppendU32(header, 1);
    dttest::AppendU32(header, 8);
    dttest::AppendU32(header, 0);
    dttest::AppendI32(header, 5);
    EXPECT_EQ(Bytes(bytes.begin(), bytes.begin() + static_cast<long>(header.size())), header);
    const std::vector<Session> sessions = Sessions(bytes, 4);
    ASSERT_EQ(sessions.size(), 1u);
    EXPECT_EQ(sessions[0].values[2].first, 20u);
    EXPECT_EQ(U32(sessions[0].values[2].second, 0), 300u);
    EXPECT_EQ(sessions[0].stop, 2000u);
}

TEST_F(Recording, AppendAddsASessionAndOverwriteStartsAgain) {
    RecordScalars(1, {1, 2});
    RecordScalars(1, {3});
    std::vector<Session> sessions = Sessions(ReadFile(file), 4);
    ASSERT_EQ(sessions.size(), 2u);
    EXPECT_EQ(sessions[0].values.size(), 2u);
    EXPECT_EQ(sessions[1].values.size(), 1u);
    EXPECT_EQ(U32(sessions[1].values[0].second, 0), 3u);

    RecordScalars(0, {7, 8, 9});
    RecordScalars(0, {4});
    sessions = Sessions(ReadFile(file), 4);
    ASSERT_EQ(sessions.size(), 1u);
    EXPECT_EQ(U32(sessions[0].values.at(0).second, 0), 4u);
}

TEST_F(Recording, AFileOfAnotherDatatypeIsNotAppendedTo) {
    RecordScalars(0, {1});
    const Bytes before = ReadFile(file);
    GenericHost host(CLSID_GenericSaveToFile);
    host.SetText(kFileName, file);
    host.SetInt(kWriteMode, 1);
    host.Connect();
    host.scheduler.SetInput(0, CLSID_DTString);
    ASSERT_EQ(host.Init(), S_OK);
    EXPECT_EQ(host.Start(), E_FAIL);
    EXPECT_EQ(host.manager.Texts(ZTRM_SEVERE_ERROR_LEVEL),
              std::vector<std::string>{"Mismatched InputInfo (wrong clsid or InitdataSize)\n"});
    EXPECT_EQ(ReadFile(file), before);
}

TEST_F(Recording, AnotherInitialisationOfTheSameDatatypeIsNotAppendedTo) {
    RecordScalars(0, {1});
    GenericHost host(CLSID_GenericSaveToFile);
    host.SetText(kFileName, file);
    host.SetInt(kWriteMode, 1);
    host.Connect();
    host.scheduler.SetInput(0, CLSID_DTScalar, ScalarInitData(true));
    ASSERT_EQ(host.Init(), S_OK);
    EXPECT_EQ(host.Start(), E_FAIL);
    EXPECT_EQ(host.manager.Texts(ZTRM_SEVERE_ERROR_LEVEL),
              std::vector<std::string>{"Mismatched InitData\n"});
}

// A recording that cannot be made (here its folder would lie under a plain file, which no user may
// make, root included) names the file and the system's reason.
TEST_F(Recording, AFileThatCannotBeMadeIsNamedWithTheSystemsReason) {
    std::ofstream(folder + "/plain-file") << "not a folder";
    file = folder + "/plain-file/take.zadt";
    GenericHost host(CLSID_GenericSaveToFile);
    host.SetText(kFileName, file);
    host.Connect();
    host.scheduler.SetInput(0, CLSID_DTScalar, ScalarInitData(false));
    ASSERT_EQ(host.Init(), S_OK);
    EXPECT_EQ(host.Start(), E_FAIL);
    EXPECT_EQ(host.manager.Texts(ZTRM_SEVERE_ERROR_LEVEL),
              (std::vector<std::string>{"Failed to create file " + file + "\n",
                                        "cannot open \"" + file + "\": Not a directory\n"}));
}

TEST_F(Recording, AHeaderThatIsNotOursIsRefused) {
    struct Case {
        std::size_t offset;
        const char* message;
    };
    const Case cases[] = {{8, "Header error: invalid field blockCLSID\n"},
                          {24, "Header error: invalid version\n"},
                          {0, "Header error: invalid field szID\n"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        RecordScalars(0, {1});
        Bytes bytes = ReadFile(file);
        bytes[c.offset] ^= 0x40;
        WriteFile(file, bytes);
        RecordScalars(1, {2}, E_FAIL);
        GenericHost player(CLSID_GenericLoadFromFile);
        player.SetText(kFileName, file);
        player.Connect();
        EXPECT_EQ(player.Init(), E_FAIL);
        EXPECT_EQ(player.manager.Texts(ZTRM_ERROR_LEVEL), std::vector<std::string>{c.message});
    }
}

TEST_F(Recording, ABangRecordingStoresEmptyValuesAndSaysSo) {
    GenericHost host(CLSID_GenericSaveToFile);
    host.SetText(kFileName, file);
    host.Connect();
    host.scheduler.SetInput(0, CLSID_DTBang);
    ASSERT_EQ(host.Init(), S_OK);
    ASSERT_EQ(host.Start(), S_OK);
    host.scheduler.SetInputStamp(0, 4, 40);
    host.scheduler.systemTime = 77;
    ASSERT_EQ(host.Execute(), S_OK);
    ASSERT_EQ(host.Execute(), S_OK);
    ASSERT_EQ(host.Stop(), S_OK);
    EXPECT_EQ(host.manager.Texts(ZTRM_ERROR_LEVEL),
              std::vector<std::string>(2,
                                       "GetSerializedSize failed (TimeStamp: 40; Counter: 4; "
                                       "SystemTimeStamp: 77), saving with zero size\n"));
    const std::vector<Session> sessions = Sessions(ReadFile(file), 0);
    ASSERT_EQ(sessions.size(), 1u);
    ASSERT_EQ(sessions[0].values.size(), 2u);
    EXPECT_TRUE(sessions[0].values[1].second.empty());
}

TEST_F(Recording, PlaysTheLastSessionWhenAskedForOneBeyond) {
    RecordStrings({{"s0"}, {"one", "two", "three"}});
    GenericHost player(CLSID_GenericLoadFromFile);
    player.SetText(kFileName, file);
    player.SetInt(kStartingSession, 5);
    player.SetInt(kLoop, 0);
    player.Connect();
    ASSERT_EQ(player.Init(), S_OK);
    EXPECT_EQ(player.scheduler.OutputClass(0), CLSID_DTString);
    EXPECT_EQ(player.manager.Texts(ZTRM_WARNING_LEVEL),
              std::vector<std::string>{
                  "The specified session (5) does not exist. Using the last one (1) instead\n"});
    ASSERT_EQ(player.Start(), S_OK);
    for (int pass = 0; pass < 4; ++pass)
        ASSERT_EQ(player.Execute(), S_OK);
    std::vector<std::string> played;
    for (const gentest::Publication& p : player.scheduler.Published(0))
        played.push_back(gentest::TextOf(p));
    EXPECT_EQ(played, (std::vector<std::string>{"one", "two", "three"}));
    EXPECT_EQ(player.scheduler.PollingTimes(), (std::vector<DWORD>{25, 25}));
    EXPECT_EQ(player.scheduler.StopCount(), 1);
    EXPECT_EQ(player.scheduler.OpenLocks(), 0);
}

TEST_F(Recording, LoopPlaysTheStartingSessionAgain) {
    RecordStrings({{"a", "b"}, {"c"}});
    GenericHost player(CLSID_GenericLoadFromFile);
    player.SetText(kFileName, file);
    player.Connect();
    ASSERT_EQ(player.Init(), S_OK);
    ASSERT_EQ(player.Start(), S_OK);
    for (int pass = 0; pass < 5; ++pass)
        ASSERT_EQ(player.Execute(), S_OK);
    std::vector<std::string> played;
    for (const gentest::Publication& p : player.scheduler.Published(0))
        played.push_back(gentest::TextOf(p));
    EXPECT_EQ(played, (std::vector<std::string>{"a", "b", "a", "b", "a"}));
    EXPECT_EQ(player.scheduler.StopCount(), 0);
}

TEST_F(Recording, AStartAfterAStopPlaysTheNextSession) {
    RecordStrings({{"a", "b"}, {"c"}});
    GenericHost player(CLSID_GenericLoadFromFile);
    player.SetText(kFileName, file);
    player.SetInt(kLoop, 0);
    player.Connect();
    ASSERT_EQ(player.Init(), S_OK);
    ASSERT_EQ(player.Start(), S_OK);
    ASSERT_EQ(player.Execute(), S_OK);
    ASSERT_EQ(player.Stop(), S_OK);
    ASSERT_EQ(player.Start(), S_OK);
    ASSERT_EQ(player.Execute(), S_OK);
    ASSERT_EQ(player.Stop(), S_OK);
    EXPECT_EQ(player.Start(), E_FAIL);
    EXPECT_EQ(player.manager.Texts(ZTRM_ERROR_LEVEL),
              std::vector<std::string>{"Session 2 is not available in the file\n"});
    const auto published = player.scheduler.Published(0);
    ASSERT_EQ(published.size(), 2u);
    EXPECT_EQ(gentest::TextOf(published[1]), "c");
}

TEST_F(Recording, SizesThatReachPastTheEndAreNotTrusted) {
    RecordStrings({{"abc"}});
    Bytes bytes = ReadFile(file);
    const std::size_t chunk = 36 + 24 + 12;
    struct Case {
        std::size_t offset;  // the size field made huge
        HRESULT init;
    };
    for (const Case& c : {Case{28, E_FAIL}, Case{36 + 16, E_FAIL}, Case{chunk + 12, S_OK}}) {
        SCOPED_TRACE(c.offset);
        Bytes broken = bytes;
        ztr::le::StoreU32(broken.data() + c.offset, 0x7FFFFFF0);
        WriteFile(file, broken);
        GenericHost player(CLSID_GenericLoadFromFile);
        player.SetText(kFileName, file);
        player.Connect();
        EXPECT_EQ(player.Init(), c.init);
        if (c.init == S_OK) {
            EXPECT_EQ(player.Start(), E_FAIL);
        }
        EXPECT_FALSE(player.manager.Messages().empty());
    }
}

// The values "LoadFromFile" published, as integers.
std::vector<int> PlayedInts(GenericHost& player) {
    std::vector<int> played;
    for (const gentest::Publication& p : player.scheduler.Published(0))
        played.push_back(static_cast<int>(U32(p.serialized, 0)));
    return played;
}

TEST_F(Recording, ARecorderKilledMidSessionLosesAtMostItsLastValue) {
    RecordScalars(1, {1, 2});
    // A recorder that dies without its Stop: counts and values are all the file has.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        GenericHost host(CLSID_GenericSaveToFile);
        host.SetText(kFileName, file);
        host.SetInt(kWriteMode, 1);
        host.Connect();
        IZontaraDatatype* in = host.scheduler.SetInput(0, CLSID_DTScalar, ScalarInitData(false));
        if (host.Init() != S_OK || host.Start() != S_OK)
            ::_exit(1);
        for (int i = 0; i < 5; ++i) {
            dttest::Query<IDTScalar>(in, IID_IDTScalar)->SetIntValue(10 + i);
            host.scheduler.SetInputStamp(0, static_cast<DWORD>(i + 1), static_cast<DWORD>(10 * i));
            if (host.Execute() != S_OK)
                ::_exit(1);
        }
        ::kill(::getpid(), SIGKILL);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << status;

    GenericHost player(CLSID_GenericLoadFromFile);
    player.SetText(kFileName, file);
    player.SetInt(kStartingSession, 1);
    player.SetInt(kLoop, 0);
    player.Connect();
    ASSERT_EQ(player.Init(), S_OK);
    ASSERT_EQ(player.Start(), S_OK);
    for (int pass = 0; pass < 7; ++pass)
        ASSERT_EQ(player.Execute(), S_OK);
    EXPECT_EQ(PlayedInts(player), (std::vector<int>{10, 11, 12, 13, 14}));
    EXPECT_GE(player.scheduler.StopCount(), 1);
    EXPECT_TRUE(player.manager.Messages().empty());

    // The next recorder puts the missing stop chunk back and appends: the file is whole again.
    RecordScalars(1, {3});
    const std::vector<Session> sessions = Sessions(ReadFile(file), 4);
    ASSERT_EQ(sessions.size(), 3u);
    EXPECT_EQ(sessions[1].values.size(), 5u);
    EXPECT_EQ(U32(sessions[2].values.at(0).second, 0), 3u);
}

TEST_F(Recording, ADamagedRecordingStopsThePlaybackWithOneMessage) {
    RecordScalars(0, {1, 2, 3});
    const Bytes whole = ReadFile(file);
    const std::size_t start = 36 + 24 + 4;       // the start chunk
    const std::size_t second = start + 12 + 28;  // the second data chunk
    struct Case {
        const char* what;
        std::function<void(Bytes&)> damage;
    };
    const Case cases[] = {
        {"cut in the middle of a value", [&](Bytes& b) { b.resize(second + 20 + 3); }},
        {"a value size past the end",
         [&](Bytes& b) { ztr::le::StoreU32(b.data() + second + 12, 0x40000000); }},
        {"extra bytes past the end",
         [&](Bytes& b) { ztr::le::StoreU32(b.data() + second + 16, 0x40000000); }},
        {"more values counted than written",
         [&](Bytes& b) { ztr::le::StoreU32(b.data() + start + 4, 1000); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Bytes broken = whole;
        c.damage(broken);
        WriteFile(file, broken);
        GenericHost player(CLSID_GenericLoadFromFile);
        player.SetText(kFileName, file);
        player.Connect();  // looping, as by default
        ASSERT_EQ(player.Init(), S_OK);
        ASSERT_EQ(player.Start(), S_OK);
        for (int pass = 0; pass < 20; ++pass)
            ASSERT_EQ(player.Execute(), S_OK);
        // What came before the damage plays once; then the scheduler is asked to stop.
        const std::vector<int> played = PlayedInts(player);
        EXPECT_LE(played.size(), 3u);
        EXPECT_EQ(played.at(0), 1);
        // Every pass after the damage asks for the stop again; none plays the file again.
        EXPECT_GE(player.scheduler.StopCount(), 1);
        EXPECT_EQ(player.manager.Messages().size(), 1u);
    }
}

TEST_F(Recording, AMissingOrEmptyFileIsNotPlayed) {
    GenericHost player(CLSID_GenericLoadFromFile);
    player.SetText(kFileName, file);
    player.Connect();
    EXPECT_EQ(player.Init(), E_FAIL);
    EXPECT_EQ(player.manager.Texts(ZTRM_SEVERE_ERROR_LEVEL),
              std::vector<std::string>{"Failed to open file " + file + "\n"});
    WriteFile(file, {});
    player.manager.ClearMessages();
    EXPECT_EQ(player.Init(), E_FAIL);
    EXPECT_EQ(player.manager.Texts(ZTRM_ERROR_LEVEL), std::vector<std::string>{"File is empty\n"});
}

}  // namespace
