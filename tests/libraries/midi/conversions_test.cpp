// The conversion blocks: messages to scalars and back, messages collected into buffers, and
// buffers played as messages at their commands' times.
#include <gtest/gtest.h>

#include "midi_test_host.h"

namespace miditest {
namespace {

gentest::Bytes IntegerScalar() {
    return {0, 0, 0, 0};
}

TEST(MessageToScalar, PacksTheThreeBytes) {
    MidiHost host(CLSID_MidiMessageToScalar);
    ASSERT_EQ(host.Init(), S_OK);
    host.Feed({{0x90, 0x3C, 0x40}});
    EXPECT_EQ(host.OutputInt(), 0x403C90);
}

TEST(ScalarToMessage, UnpacksTheLowThreeBytes) {
    const struct {
        int value;
        Message message;
    } cases[] = {
        {0x403C90, {0x90, 0x3C, 0x40}}, {-1, {0xFF, 0xFF, 0xFF}}, {0x7F000080, {0x80, 0, 0}}};
    for (const auto& c : cases) {
        MidiHost host(CLSID_MidiScalarToMessage);
        auto* scalar = As<IDTScalar>(host.scheduler.SetInput(0, CLSID_DTScalar, IntegerScalar()),
                                     IID_IDTScalar);
        ASSERT_EQ(host.Init(), S_OK);
        ASSERT_EQ(host.Check(), S_OK);
        scalar->SetIntValue(c.value);
        ASSERT_EQ(host.Execute(), S_OK);
        EXPECT_EQ(host.PublishedMessages(), (std::vector<Message>{c.message}));
    }
}

TEST(ScalarToMessage, RefusesAFloatingInput) {
    MidiHost host(CLSID_MidiScalarToMessage);
    host.scheduler.SetInput(0, CLSID_DTScalar, {1, 0, 0, 0});
    ASSERT_EQ(host.Init(), S_OK);
    EXPECT_EQ(host.Check(), E_FAIL);
    ASSERT_EQ(host.manager.Texts(ZTRM_ERROR_LEVEL).size(), 1u);
}

TEST(MessageToBuffer, PublishesEveryMessageSinceTheLastSyncInWithItsStamp) {
    MidiHost host(CLSID_MidiMessageToBuffer);
    host.scheduler.SetInput(0, CLSID_DTScalar, IntegerScalar());
    host.SetMessage(1, {0x90, 60, 100});
    ASSERT_EQ(host.Init(), S_OK);
    ASSERT_EQ(host.Start(), S_OK);
    const Message sent[] = {{0x90, 60, 100}, {0x80, 60, 0}, {0xB0, 7, 3}};
    DWORD stamp = 1000;
    for (const Message& m : sent) {
        host.SetMessage(1, m);
        host.scheduler.SetInputStamp(1, 0, stamp);
        ASSERT_TRUE(host.scheduler.RunInputCallback(1));
        stamp += 10;
    }
    ASSERT_EQ(host.Execute(), S_OK);
    ASSERT_EQ(host.Execute(), S_OK);
    const auto published = host.scheduler.Published(0);
    ASSERT_EQ(published.size(), 2u);
    EXPECT_EQ(
        CommandsOf(published[0].serialized),
        (std::vector<Command>{{0x90, 60, 100, 1000}, {0x80, 60, 0, 1010}, {0xB0, 7, 3, 1020}}));
    EXPECT_TRUE(CommandsOf(published[1].serialized).empty());
    host.Stop();
    host.Done();
}

TEST(MessageToBuffer, AFullBufferKeepsTheOldestMessages) {
    MidiHost host(CLSID_MidiMessageToBuffer);
    ASSERT_EQ(host.SetInt(0, 2), S_OK);
    host.scheduler.SetInput(0, CLSID_DTScalar, IntegerScalar());
    host.SetMessage(1, {0x90, 1, 1});
    ASSERT_EQ(host.Init(), S_OK);
    ASSERT_EQ(host.Start(), S_OK);
    for (int note = 1; note <= 3; ++note) {
        host.SetMessage(1, {0x90, note, 1});
        ASSERT_TRUE(host.scheduler.RunInputCallback(1));
    }
    ASSERT_EQ(host.Execute(), S_OK);
    const auto commands = CommandsOf(host.scheduler.Published(0).at(0).serialized);
    ASSERT_EQ(commands.size(), 2u);
    EXPECT_EQ(commands[1].data1, 2);
    host.Done();
}

class BufferToMessageTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_buffer =
            As<IDTMIDIBuffer>(host.scheduler.SetInput(0, CLSID_DTMIDIBuffer), IID_IDTMIDIBuffer);
    }
    void Deliver(const std::vector<Command>& commands) {
        m_buffer->Clear();
        for (const Command& c : commands) {
            m_buffer->AddCommand(static_cast<char>(c.status), static_cast<char>(c.data1),
                                 static_cast<char>(c.data2), c.time);
        }
        ASSERT_TRUE(host.scheduler.RunInputCallback(0));
    }
    void Play(int times) {
        for (int i = 0; i < times; ++i) {
            ASSERT_EQ(host.Execute(), S_OK);
        }
    }

    MidiHost host{CLSID_MidiBufferToMessage};
    IDTMIDIBuffer* m_buffer = nullptr;
};

TEST_F(BufferToMessageTest, DelayThenRelativeTimesThenOneMillisecondForEqualTimes) {
    ASSERT_EQ(host.SetInt(0, 200), S_OK);
    ASSERT_EQ(host.Init(), S_OK);
    Deliver({{0x90, 1, 1, 0}, {0x90, 2, 1, 500}, {0x90, 3, 1, 500}});
    Play(3);
    EXPECT_EQ(host.scheduler.PollingTimes(), (std::vector<DWORD>{60000, 200, 500, 1, 60000}));
    EXPECT_EQ(host.PublishedMessages(),
              (std::vector<Message>{{0x90, 1, 1}, {0x90, 2, 1}, {0x90, 3, 1}}));
}

TEST_F(BufferToMessageTest, OneSequenceIsOrderedByTimeStampWhateverTheArrival) {
    ASSERT_EQ(host.Init(), S_OK);
    Deliver({{0x90, 1, 1, 1500}, {0x90, 2, 1, 2000}});
    Deliver({{0x90, 3, 1, 1000}, {0x90, 4, 1, 1200}});
    Play(4);
    EXPECT_EQ(host.PublishedMessages(),
              (std::vector<Message>{{0x90, 3, 1}, {0x90, 4, 1}, {0x90, 1, 1}, {0x90, 2, 1}}));
}

TEST_F(BufferToMessageTest, AMarkerStartsANewSequencePlayedAfterTheFirst) {
    ASSERT_EQ(host.Init(), S_OK);
    Deliver({{0xFF, 0, 0, 0}, {0x90, 1, 1, 900}});
    Deliver({{0xFF, 0, 0, 5}, {0x90, 2, 1, 10}});
    Play(4);
    EXPECT_EQ(host.PublishedMessages(),
              (std::vector<Message>{{0xFF, 0, 0}, {0x90, 1, 1}, {0xFF, 0, 0}, {0x90, 2, 1}}));
}

TEST_F(BufferToMessageTest, AnEmptyBufferOnlyRearmsThePollingTime) {
    ASSERT_EQ(host.Init(), S_OK);
    Deliver({{0x90, 1, 1, 0}, {0x90, 2, 1, 40}});
    Play(1);
    Deliver({});
    EXPECT_EQ(host.scheduler.PollingTimes(), (std::vector<DWORD>{60000, 1, 40, 40}));
    Play(1);
    EXPECT_EQ(host.PublishedMessages().size(), 2u);
}

}  // namespace
}  // namespace miditest
