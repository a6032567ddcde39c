// The MIDI device blocks when their port goes wrong, on the loopback pair made to fail as a real
// port does: a queue that is full because its reader stalled, an input port that vanishes while
// running, an open that fails, more messages than BufferInput keeps between two "SyncIn" values.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <thread>

#include "loopback_peers.h"
#include "zontara/datatypes/generic.h"

namespace miditest {
namespace {

const std::string kVanished =
    "MIDI input \"loopback\" vanished while running (the MIDI input port was disconnected)";

void SetScalarInput(MidiHost& host, int value) {
    auto* scalar =
        As<IDTScalar>(host.scheduler.SetInput(0, CLSID_DTScalar, {0, 0, 0, 0}), IID_IDTScalar);
    scalar->SetIntValue(value);
    scalar->SetValidFlag(TRUE);
}

void SetStringInput(MidiHost& host, const char* text) {
    gentest::SetStringValue(host.scheduler.SetInput(0, CLSID_DTString), text);
}

// ---- A full output queue ----

// The pair's queue holds one message, and the stalled receiver holds it: every send now finds
// the port full.
class FullPort : public ::testing::Test {
protected:
    void SetUp() override {
        ztr::midi::SetLoopbackQueueLimit(kPair, 1);
        ASSERT_EQ(keyboard.Send({0x90, 1, 1}), ztr::midi::SendResult::Sent);
        ASSERT_EQ(stalled.WaitFor(1).size(), 1u);
    }
    void TearDown() override {
        stalled.Release();
        ztr::midi::SetLoopbackQueueLimit(kPair, ztr::midi::kLoopbackQueueLimit);
    }

    StalledReceiver stalled;
    Keyboard keyboard;
};

struct BusyCase {
    const char* block;
    CLSID clsid;
    std::function<void(MidiHost&)> feed;
    const char* warning;
};

const BusyCase kBusyCases[] = {
    {"Output", CLSID_MidiOutput, [](MidiHost& h) { SetScalarInput(h, 5); },
     "MidiOut: too fast, channel busy. Data loss!\n"},
    {"MessageOutput", CLSID_MidiMessageOutput,
     [](MidiHost& h) {
         h.SetMessage(0, {0x90, 2, 2});
     },
     "CMessageOutput::Execute -- too fast, channel busy. Data loss!\n"},
    // A long message waits for room, for the time-out at most, then is given up.
    {"SystemExclusive", CLSID_MidiSystemExclusive, [](MidiHost& h) { SetStringInput(h, "ABC"); },
     "MidiOut: too fast, channel busy. Data loss!\n"},
};

TEST_F(FullPort, EachOutputBlockLosesTheMessageWithItsWarningAndGoesOn) {
    for (const BusyCase& c : kBusyCases) {
        MidiHost host(c.clsid);
        ASSERT_EQ(host.SetInt(0, kLoopbackOutput), S_OK);
        c.feed(host);
        const std::size_t longBefore = ztr::midi::LoopbackLongMessages(kPair).size();
        ASSERT_EQ(host.Init(), S_OK) << c.block;
        ASSERT_EQ(host.Check(), S_OK) << c.block;
        EXPECT_EQ(host.Execute(), S_OK) << c.block;
        EXPECT_EQ(host.manager.Texts(ZTRM_WARNING_LEVEL), std::vector<std::string>{c.warning})
            << c.block;
        EXPECT_TRUE(host.manager.Texts(ZTRM_ERROR_LEVEL).empty()) << c.block;
        EXPECT_TRUE(host.manager.Texts(ZTRM_SEVERE_ERROR_LEVEL).empty()) << c.block;
        EXPECT_EQ(ztr::midi::LoopbackLongMessages(kPair).size(), longBefore) << c.block;
        ASSERT_EQ(host.Done(), S_OK);
    }
}

// A short message sent on the port while a long one waits there for room waits its turn for a
// while at most, like the long one, and each gives its warning; once the port has room again it
// sends.
TEST_F(FullPort, ASendBehindAStuckLongMessageGivesUpTooAndThePortRecovers) {
    MidiHost sysex(CLSID_MidiSystemExclusive);
    MidiHost messages(CLSID_MidiMessageOutput);
    ASSERT_EQ(sysex.SetInt(0, kLoopbackOutput), S_OK);
    ASSERT_EQ(messages.SetInt(0, kLoopbackOutput), S_OK);
    SetStringInput(sysex, "ABC");
    ASSERT_EQ(sysex.Init(), S_OK);
    ASSERT_EQ(messages.Init(), S_OK);

    HRESULT sysexResult = E_FAIL;
    std::thread sending([&] { sysexResult = sysex.Execute(); });
    messages.SetMessage(0, {0x90, 3, 3});
    EXPECT_EQ(messages.Execute(), S_OK);
    sending.join();
    EXPECT_EQ(sysexResult, S_OK);
    EXPECT_EQ(sysex.manager.Texts(ZTRM_WARNING_LEVEL),
              std::vector<std::string>{"MidiOut: too fast, channel busy. Data loss!\n"});
    EXPECT_EQ(messages.manager.Texts(ZTRM_WARNING_LEVEL),
              std::vector<std::string>{
                  "CMessageOutput::Execute -- too fast, channel busy. Data loss!\n"});

    stalled.Release();
    ztr::midi::SetLoopbackQueueLimit(kPair, ztr::midi::kLoopbackQueueLimit);
    messages.SetMessage(0, {0x90, 4, 4});
    ASSERT_EQ(messages.Execute(), S_OK);
    EXPECT_EQ(stalled.WaitFor(2), (std::vector<Message>{{0x90, 1, 1}, {0x90, 4, 4}}));
    EXPECT_EQ(messages.manager.Texts(ZTRM_WARNING_LEVEL).size(), 1u);
    ASSERT_EQ(messages.Done(), S_OK);
    ASSERT_EQ(sysex.Done(), S_OK);
}

// ---- An input port that vanishes while running ----

struct VanishCase {
    const char* block;
    CLSID clsid;
    ZTR_ERROR_LEVEL level;
    const char* prefix;
    bool woken;  // active on its port's event (else activated by "SyncIn")
};

const VanishCase kVanishCases[] = {
    {"Input", CLSID_MidiInput, ZTRM_SEVERE_ERROR_LEVEL, "", true},
    {"MessageInput", CLSID_MidiMessageInput, ZTRM_ERROR_LEVEL, "CMessageInput::Execute -- ", true},
    {"BufferInput", CLSID_MidiBufferInput, ZTRM_ERROR_LEVEL, "CBufferInput::Execute -- ", false},
};

// What the block published: the one message played before the port vanished, as each block
// outputs it.
void ExpectOnlyTheMessageBeforeTheLoss(MidiHost& host, const VanishCase& c) {
    const auto published = host.scheduler.Published(0);
    ASSERT_EQ(published.size(), 1u) << c.block;
    if (c.clsid == CLSID_MidiInput) {
        EXPECT_EQ(host.OutputInt(), 42);
    } else if (c.clsid == CLSID_MidiMessageInput) {
        EXPECT_EQ(MessageOf(published[0].serialized), (Message{0xB0, 0, 42}));
    } else {
        EXPECT_EQ(CommandsOf(published[0].serialized), (std::vector<Command>{{0xB0, 0, 42, 9}}));
    }
}

TEST(VanishedInput, EachBlockSaysSoOnceOutputsWhatCameBeforeAndNothingAfter) {
    for (const VanishCase& c : kVanishCases) {
        MidiHost host(c.clsid);
        ASSERT_EQ(host.SetInt(0, kLoopbackInput), S_OK);
        host.scheduler.SetInput(0, CLSID_DTScalar, {0, 0, 0, 0});  // BufferInput's "SyncIn"
        host.scheduler.systemTime = 9;
        ASSERT_EQ(host.Init(), S_OK) << c.block;
        ASSERT_EQ(host.Start(), S_OK);
        DeliveryWitness witness(1, 0);
        Keyboard keyboard;
        keyboard.Play({{0xB0, 0, 42}});
        ASSERT_TRUE(witness.Woken()) << c.block;
        if (c.woken) {
            ASSERT_TRUE(Woken(host)) << c.block;
        }

        ztr::midi::DisconnectLoopback(kPair);
        ASSERT_TRUE(witness.Woken()) << c.block;
        if (c.woken) {
            // The loss wakes the block by itself, so that it is reported when it happens.
            ASSERT_TRUE(Woken(host)) << c.block;
        }
        ASSERT_EQ(host.Execute(), S_OK) << c.block;
        keyboard.Play({{0xB0, 0, 43}});
        ASSERT_EQ(host.Execute(), S_OK) << c.block;

        ExpectOnlyTheMessageBeforeTheLoss(host, c);
        EXPECT_EQ(host.manager.Texts(c.level),
                  std::vector<std::string>{std::string(c.prefix) + kVanished +
                                           "; nothing more is received from it\n"})
            << c.block;
        EXPECT_TRUE(host.manager.Texts(ZTRM_WARNING_LEVEL).empty()) << c.block;
        host.Stop();
        host.Done();
    }
}

// ---- A failed open is not counted: the next Init tries again ----

// A block whose open failed holds nothing: a block opening the port after it opens it anew (it
// does not join a port that is not there), and the failed block's Done closes nothing.
TEST(FailedOpen, AnOutputPortThatFailedIsOpenedAnewByTheNextBlock) {
    Receiver receiver;
    MidiHost failed(CLSID_MidiMessageOutput);  // device 0: the configured default port
    MidiHost next(CLSID_MidiMessageOutput);
    setenv(ztr::midi::kDefaultOutputSetting, "nowhere", 1);
    EXPECT_EQ(failed.Init(), E_FAIL);
    EXPECT_EQ(failed.manager.Texts(ZTRM_ERROR_LEVEL),
              std::vector<std::string>{
                  "CMessageOutput::Init -- no MIDI output port is named \"nowhere\"\n"});
    setenv(ztr::midi::kDefaultOutputSetting, kPair, 1);
    ASSERT_EQ(next.Init(), S_OK);
    unsetenv(ztr::midi::kDefaultOutputSetting);
    next.Feed({{0xC0, 7, 0}});
    ASSERT_EQ(failed.Done(), S_OK);
    next.Feed({{0xC0, 8, 0}});
    ASSERT_EQ(next.Done(), S_OK);
    EXPECT_EQ(receiver.Settled(), (std::vector<Message>{{0xC0, 7, 0}, {0xC0, 8, 0}}));
}

// A vanished port another block still holds is refused; once that block is done the port opens
// anew and receives.
TEST(FailedOpen, AnInputPortThatVanishedOpensOnceNoBlockHoldsIt) {
    MidiHost holder(CLSID_MidiMessageInput);
    ASSERT_EQ(holder.SetInt(0, kLoopbackInput), S_OK);
    ASSERT_EQ(holder.Init(), S_OK);
    ASSERT_EQ(holder.Start(), S_OK);
    ztr::midi::DisconnectLoopback(kPair);
    ASSERT_TRUE(Woken(holder));

    MidiHost late(CLSID_MidiMessageInput);
    ASSERT_EQ(late.SetInt(0, kLoopbackInput), S_OK);
    EXPECT_EQ(late.Init(), E_FAIL);
    EXPECT_EQ(late.manager.Texts(ZTRM_ERROR_LEVEL),
              std::vector<std::string>{"CMessageInput::Init -- " + kVanished +
                                       "; it opens again once no block uses it\n"});
    ASSERT_EQ(late.Done(), S_OK);
    holder.Stop();
    ASSERT_EQ(holder.Done(), S_OK);

    late.manager.ClearMessages();
    ASSERT_EQ(late.Init(), S_OK);
    ASSERT_EQ(late.Start(), S_OK);
    Keyboard keyboard;
    keyboard.Play({{0x90, 5, 5}});
    ASSERT_TRUE(Woken(late));
    ASSERT_EQ(late.Execute(), S_OK);
    EXPECT_EQ(late.PublishedMessages(), (std::vector<Message>{{0x90, 5, 5}}));
    EXPECT_TRUE(late.manager.Texts(ZTRM_ERROR_LEVEL).empty());
    late.Stop();
    late.Done();
}

// ---- BufferInput's cap ----

TEST(BufferInput, KeepsAtMost65536MessagesBetweenTwoSyncInsAndCountsTheLostOnes) {
    constexpr std::size_t kKept = 65536;
    constexpr std::size_t kLost = 5;
    MidiHost host(CLSID_MidiBufferInput);
    ASSERT_EQ(host.SetInt(0, kLoopbackInput), S_OK);
    host.scheduler.SetInput(0, CLSID_DTScalar, {0, 0, 0, 0});
    ASSERT_EQ(host.Init(), S_OK);
    ASSERT_EQ(host.Start(), S_OK);
    DeliveryWitness witness(6, 9);
    std::vector<Message> burst;
    for (std::size_t i = 0; i + 1 < kKept + kLost; ++i) {
        burst.push_back({0x90, static_cast<int>(i & 0x7F), 1});
    }
    burst.push_back({0xB5, 9, 1});  // the witness's, and the last one lost
    Keyboard keyboard;
    keyboard.Play(burst);
    ASSERT_TRUE(witness.Woken());

    ASSERT_EQ(host.Execute(), S_OK);
    ASSERT_EQ(host.Execute(), S_OK);
    const auto published = host.scheduler.Published(0);
    ASSERT_EQ(published.size(), 2u);
    const auto kept = CommandsOf(published[0].serialized);
    ASSERT_EQ(kept.size(), kKept);
    EXPECT_EQ(kept.front(), (Command{0x90, 0, 1, 0}));
    EXPECT_EQ(kept.back(), (Command{0x90, 0x7F, 1, 0}));
    EXPECT_TRUE(CommandsOf(published[1].serialized).empty());
    EXPECT_EQ(host.manager.Texts(ZTRM_WARNING_LEVEL),
              std::vector<std::string>{"CBufferInput::Execute -- 5 MIDI messages lost: more than "
                                       "65536 arrived between two SyncIn values\n"});
    host.Stop();
    host.Done();
}

}  // namespace
}  // namespace miditest
