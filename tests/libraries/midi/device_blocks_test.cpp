// The input and output blocks on the device layer's loopback pair "loopback": what an Output
// sends a test's own input side receives, what a test's own output side sends an Input block
// receives.
#include <gtest/gtest.h>

#include "generic_environment.h"
#include "loopback_peers.h"
#include "zontara/datatypes/generic.h"

namespace miditest {
namespace {

const ::testing::Environment* const kEnvironment =
    ::testing::AddGlobalTestEnvironment(gentest::MakeEnvironment());

enum OutputParam { kDevice, kType, kChannel, kControl, kMode, kWarning, kDuplicates, kDisable };

// An Output block on the loopback pair with an integer (or floating) scalar input.
class OutputTest : public ::testing::Test {
protected:
    void Open(bool floating = false) {
        m_floating = floating;
        ASSERT_EQ(host.SetInt(kDevice, kLoopbackOutput), S_OK);
        m_scalar = As<IDTScalar>(
            host.scheduler.SetInput(0, CLSID_DTScalar, {floating ? BYTE{1} : BYTE{0}, 0, 0, 0}),
            IID_IDTScalar);
        ASSERT_EQ(host.Init(), S_OK);
        ASSERT_EQ(host.Check(), S_OK);
    }
    void Send(double value, bool valid = true) {
        if (m_floating) {
            m_scalar->SetDoubleValue(value);
        } else {
            m_scalar->SetIntValue(static_cast<int>(value));
        }
        m_scalar->SetValidFlag(valid ? TRUE : FALSE);
        ASSERT_EQ(host.Execute(), S_OK);
    }
    void TearDown() override { host.Done(); }

    Receiver receiver;
    MidiHost host{CLSID_MidiOutput};
    IDTScalar* m_scalar = nullptr;
    bool m_floating = false;
};

TEST_F(OutputTest, NoteOnChannelTenControlSixty) {
    ASSERT_EQ(host.SetInt(kType, 1), S_OK);
    ASSERT_EQ(host.SetInt(kChannel, 10), S_OK);
    ASSERT_EQ(host.SetInt(kControl, 60), S_OK);
    EXPECT_STREQ(host.Info()->pParam[kControl].pchName, "Note");
    Open();
    Send(100);
    EXPECT_EQ(receiver.WaitFor(1), (std::vector<Message>{{0x99, 0x3C, 0x64}}));
}

TEST_F(OutputTest, OutOfRangeModes) {
    const struct {
        int mode;
        std::vector<double> inputs;
        std::vector<Message> sent;
    } cases[] = {
        {0, {130, -5}, {{0xB0, 0, 127}, {0xB0, 0, 0}}},  // each clamped to the nearer end
        {1, {130, 5}, {{0xB0, 0, 5}}},
        {2, {130, 9, 200}, {{0xB0, 0, 0}, {0xB0, 0, 9}, {0xB0, 0, 9}}},
    };
    for (const auto& c : cases) {
        Receiver own;
        MidiHost block(CLSID_MidiOutput);
        ASSERT_EQ(block.SetInt(kDevice, kLoopbackOutput), S_OK);
        ASSERT_EQ(block.SetInt(kMode, c.mode), S_OK);
        ASSERT_EQ(block.SetInt(kWarning, 1), S_OK);
        auto* scalar =
            As<IDTScalar>(block.scheduler.SetInput(0, CLSID_DTScalar, {0, 0, 0, 0}), IID_IDTScalar);
        ASSERT_EQ(block.Init(), S_OK);
        ASSERT_EQ(block.Check(), S_OK);
        for (double v : c.inputs) {
            scalar->SetIntValue(static_cast<int>(v));
            scalar->SetValidFlag(TRUE);
            ASSERT_EQ(block.Execute(), S_OK);
        }
        EXPECT_EQ(own.Settled(), c.sent) << "mode " << c.mode;
        EXPECT_FALSE(block.manager.Texts(ZTRM_WARNING_LEVEL).empty());
        block.Done();
    }
}

TEST_F(OutputTest, FloatingInputIsTruncatedAndInvalidValuesAreNotSent) {
    Open(true);
    Send(64.9);
    Send(12, false);
    EXPECT_EQ(receiver.Settled(), (std::vector<Message>{{0xB0, 0, 64}}));
}

TEST_F(OutputTest, DuplicatesAreComparedWithTheLastValueActuallySent) {
    ASSERT_EQ(host.SetInt(kDuplicates, 1), S_OK);
    ASSERT_EQ(host.SetInt(kMode, 1), S_OK);
    Open();
    Send(5);
    Send(5);
    Send(300);  // stopped: not sent
    Send(5);
    Send(6);
    EXPECT_EQ(receiver.Settled(), (std::vector<Message>{{0xB0, 0, 5}, {0xB0, 0, 6}}));
}

TEST_F(OutputTest, DisableOutputTogglesLabelIconAndSending) {
    Open();
    ASSERT_EQ(host.Command(kDisable), S_OK);
    EXPECT_STREQ(host.Info()->pParam[kDisable].pchName, "Enable Output");
    Send(1);
    ASSERT_EQ(host.Command(kDisable), S_OK);
    EXPECT_STREQ(host.Info()->pParam[kDisable].pchName, "Disable Output");
    Send(2);
    EXPECT_EQ(receiver.Settled(), (std::vector<Message>{{0xB0, 0, 2}}));
    const auto calls = host.manager.Calls();
    EXPECT_NE(std::find(calls.begin(), calls.end(), "SetIcon 1"), calls.end());
    EXPECT_NE(std::find(calls.begin(), calls.end(), "SetIcon 0"), calls.end());
}

TEST_F(OutputTest, PrivateDataKeepsThePortNameAndTheDisabledState) {
    ASSERT_EQ(host.SetInt(kDevice, kLoopbackOutput), S_OK);
    ASSERT_EQ(host.Command(kDisable), S_OK);
    DWORD size = 0;
    ASSERT_EQ(host.block()->GetPrivateDataSize(&size), S_OK);
    EXPECT_EQ(size, 24u + 8u);  // "loopback"
    gentest::Bytes data(size);
    ASSERT_EQ(host.block()->SavePrivateData(data.data()), S_OK);
    EXPECT_EQ(data[16], 1);
    EXPECT_EQ(std::string(data.begin() + 24, data.end()), "loopback");

    MidiHost loaded(CLSID_MidiOutput);
    ASSERT_EQ(loaded.block()->LoadPrivateData(size, data.data()), S_OK);
    EXPECT_EQ(loaded.GetInt(kDevice), kLoopbackOutput);
    EXPECT_STREQ(loaded.Info()->pParam[kDisable].pchName, "Enable Output");
    // A name's beginning finds the port; another block's record is refused.
    gentest::Bytes prefix(data.begin(), data.begin() + 24);
    prefix[20] = 4;
    prefix.insert(prefix.end(), {'l', 'o', 'o', 'p'});
    MidiHost byPrefix(CLSID_MidiOutput);
    ASSERT_EQ(byPrefix.block()->LoadPrivateData(static_cast<DWORD>(prefix.size()), prefix.data()),
              S_OK);
    EXPECT_EQ(byPrefix.GetInt(kDevice), kLoopbackOutput);
    MidiHost other(CLSID_MidiMessageOutput);
    EXPECT_EQ(other.block()->LoadPrivateData(size, data.data()), E_FAIL);
}

TEST(MidiOutputPort, ADeviceOutsideTheTableFailsInitWithItsReason) {
    MidiHost host(CLSID_MidiMessageOutput);
    ZTR_PARAM_VALUE value{};
    value.value.i = 99;
    ASSERT_EQ(host.block()->SetParam(0, &value), S_OK);
    EXPECT_EQ(host.Init(), E_FAIL);
    const auto errors = host.manager.Texts(ZTRM_ERROR_LEVEL);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].rfind("CMessageOutput::Init -- ", 0), 0u);
    host.Done();
}

TEST(MidiOutputPort, TwoBlocksShareThePortUntilBothAreDone) {
    Receiver receiver;
    MidiHost first(CLSID_MidiMessageOutput);
    MidiHost second(CLSID_MidiMessageOutput);
    for (MidiHost* host : {&first, &second}) {
        ASSERT_EQ(host->SetInt(0, kLoopbackOutput), S_OK);
        ASSERT_EQ(host->Init(), S_OK);
    }
    first.Feed({{0x90, 1, 1}});
    ASSERT_EQ(first.Done(), S_OK);
    second.Feed({{0x12, 0x34, 0x56}});  // a status below 0x80 goes as it is
    ASSERT_EQ(second.Done(), S_OK);
    EXPECT_EQ(receiver.Settled(), (std::vector<Message>{{0x90, 1, 1}, {0x12, 0x34, 0x56}}));
}

// The marker at the head of every pass through a MIDI file reaches MessageOutput through
// BufferToMessage; a device would take it as a System Reset, so it stays in the program.
TEST(MidiOutputPort, TheSequenceMarkerIsNeverSent) {
    Receiver receiver;
    MidiHost host(CLSID_MidiMessageOutput);
    ASSERT_EQ(host.SetInt(0, kLoopbackOutput), S_OK);
    ASSERT_EQ(host.Init(), S_OK);
    host.Feed({{0xFF, 0, 0}, {0x90, 60, 100}, {0xFF, 0, 0}, {0x80, 60, 0}});
    ASSERT_EQ(host.Done(), S_OK);
    EXPECT_TRUE(host.manager.Texts(ZTRM_WARNING_LEVEL).empty());
    EXPECT_EQ(receiver.Settled(), (std::vector<Message>{{0x90, 60, 100}, {0x80, 60, 0}}));
}

TEST(MidiOutputPort, ChoiceZeroIsTheConfiguredDefaultPort) {
    setenv(ztr::midi::kDefaultOutputSetting, "loopback", 1);
    Receiver receiver;
    MidiHost host(CLSID_MidiMessageOutput);
    ASSERT_EQ(host.Init(), S_OK);
    host.Feed({{0xC0, 5, 0}});
    ASSERT_EQ(host.Done(), S_OK);
    unsetenv(ztr::midi::kDefaultOutputSetting);
    EXPECT_EQ(receiver.Settled(), (std::vector<Message>{{0xC0, 5, 0}}));
}

TEST(SystemExclusive, SendsTheSerialisedBytesAsOneMessage) {
    MidiHost host(CLSID_MidiSystemExclusive);
    ASSERT_EQ(host.SetInt(0, kLoopbackOutput), S_OK);
    gentest::SetStringValue(host.scheduler.SetInput(0, CLSID_DTString), "ABC");
    ASSERT_EQ(host.Init(), S_OK);
    const std::size_t before = ztr::midi::LoopbackLongMessages("loopback").size();
    ASSERT_EQ(host.Execute(), S_OK);
    const auto sent = ztr::midi::LoopbackLongMessages("loopback");
    ASSERT_EQ(sent.size(), before + 1);
    gentest::Bytes serialized;
    {
        DWORD size = 0;
        host.scheduler.Input(0)->GetSerializedSize(&size);
        serialized.resize(size);
        host.scheduler.Input(0)->Serialize(serialized.data());
    }
    EXPECT_EQ(sent.back(), std::vector<std::uint8_t>(serialized.begin(), serialized.end()));
    host.Done();
}

// ---- Inputs ----

TEST(MidiInput, MatchesTypeChannelAndControl) {
    MidiHost host(CLSID_MidiInput);
    ASSERT_EQ(host.SetInt(0, kLoopbackInput), S_OK);
    ASSERT_EQ(host.SetInt(2, 3), S_OK);
    ASSERT_EQ(host.SetInt(3, 7), S_OK);
    ASSERT_EQ(host.Init(), S_OK);
    ASSERT_EQ(host.Start(), S_OK);
    Keyboard keyboard;
    keyboard.Play({{0xB3, 0x07, 0x64}, {0xB2, 0x08, 0x64}, {0x92, 0x07, 0x64}});
    EXPECT_FALSE(Woken(host, 200));
    keyboard.Play({{0xB2, 0x07, 0x64}});
    ASSERT_TRUE(Woken(host));
    ASSERT_EQ(host.Execute(), S_OK);
    EXPECT_EQ(host.OutputInt(), 100);
    host.Stop();
    host.Done();
}

TEST(MidiInput, DuplicatesSetOutputsARepeatedValueOnce) {
    MidiHost host(CLSID_MidiInput);
    ASSERT_EQ(host.SetInt(0, kLoopbackInput), S_OK);
    ASSERT_EQ(host.SetInt(4, 1), S_OK);
    ASSERT_EQ(host.Init(), S_OK);
    ASSERT_EQ(host.Start(), S_OK);
    Keyboard keyboard;
    for (int i = 0; i < 2; ++i) {
        keyboard.Play({{0xB0, 0, 42}});
        ASSERT_TRUE(Woken(host));
        ASSERT_EQ(host.Execute(), S_OK);
    }
    EXPECT_EQ(host.scheduler.Published(0).size(), 1u);
    host.Stop();
    host.Done();
}

TEST(MessageInput, ABurstBetweenActivationsOutputsTheLastMessage) {
    MidiHost host(CLSID_MidiMessageInput);
    MidiHost witness(CLSID_MidiMessageInput);
    for (MidiHost* h : {&host, &witness}) {
        ASSERT_EQ(h->SetInt(0, kLoopbackInput), S_OK);
        ASSERT_EQ(h->Init(), S_OK);
        ASSERT_EQ(h->Start(), S_OK);
    }
    Keyboard keyboard;
    keyboard.Play({{0x90, 1, 1}, {0x90, 2, 2}, {0x90, 3, 3}});
    WaitUntilDelivered(witness, {0x90, 3, 3});
    ASSERT_TRUE(Woken(host));
    ASSERT_EQ(host.Execute(), S_OK);
    EXPECT_EQ(host.PublishedMessages(), (std::vector<Message>{{0x90, 3, 3}}));
    for (MidiHost* h : {&host, &witness}) {
        h->Stop();
        h->Done();
    }
}

TEST(MessageInput, OnlyStartedListenersReceiveAndClosingOneKeepsTheOther) {
    MidiHost started(CLSID_MidiMessageInput);
    MidiHost idle(CLSID_MidiMessageInput);
    for (MidiHost* h : {&started, &idle}) {
        ASSERT_EQ(h->SetInt(0, kLoopbackInput), S_OK);
        ASSERT_EQ(h->Init(), S_OK);
    }
    ASSERT_EQ(started.Start(), S_OK);
    Keyboard keyboard;
    keyboard.Play({{0x90, 1, 1}});
    ASSERT_TRUE(Woken(started));
    EXPECT_FALSE(Woken(idle, 100));
    ASSERT_EQ(idle.Done(), S_OK);
    keyboard.Play({{0x90, 2, 2}});
    ASSERT_TRUE(Woken(started));
    ASSERT_EQ(started.Execute(), S_OK);
    EXPECT_EQ(started.PublishedMessages(), (std::vector<Message>{{0x90, 2, 2}}));
    started.Stop();
    started.Done();
}

TEST(BufferInput, PublishesEveryMessageSinceTheLastSyncInInOrder) {
    MidiHost host(CLSID_MidiBufferInput);
    MidiHost witness(CLSID_MidiMessageInput);
    ASSERT_EQ(witness.SetInt(0, kLoopbackInput), S_OK);
    ASSERT_EQ(host.SetInt(0, kLoopbackInput), S_OK);
    host.scheduler.SetInput(0, CLSID_DTScalar, {0, 0, 0, 0});
    host.scheduler.systemTime = 777;
    ASSERT_EQ(host.Init(), S_OK);
    ASSERT_EQ(witness.Init(), S_OK);
    ASSERT_EQ(host.Start(), S_OK);
    ASSERT_EQ(witness.Start(), S_OK);
    Keyboard keyboard;
    keyboard.Play({{0x90, 60, 1}, {0x80, 60, 0}, {0xB0, 1, 2}});
    WaitUntilDelivered(witness, {0xB0, 1, 2});
    ASSERT_EQ(host.Execute(), S_OK);
    ASSERT_EQ(host.Execute(), S_OK);
    const auto published = host.scheduler.Published(0);
    ASSERT_EQ(published.size(), 2u);
    EXPECT_EQ(CommandsOf(published[0].serialized),
              (std::vector<Command>{{0x90, 60, 1, 777}, {0x80, 60, 0, 777}, {0xB0, 1, 2, 777}}));
    EXPECT_TRUE(CommandsOf(published[1].serialized).empty());
    for (MidiHost* h : {&host, &witness}) {
        h->Stop();
        h->Done();
    }
}

TEST(MidiInputPort, TheNullDeviceOpensAndNeverReceives) {
    MidiHost host(CLSID_MidiMessageInput);
    ASSERT_EQ(host.Init(), S_OK);
    ASSERT_EQ(host.Start(), S_OK);
    EXPECT_FALSE(Woken(host, 50));
    host.Stop();
    host.Done();
}

}  // namespace
}  // namespace miditest
