// The MIDI buffer and the MIDI message: serialised forms, refusals of streams of the wrong size,
// the command accessors, copies and the dispatch twins.
#include <gtest/gtest.h>

#include "sound_test_support.h"

namespace {

using namespace soundtest;

Ptr<IDTMIDIBuffer> MakeMidiBuffer() {
    Ptr<IDTMIDIBuffer> buffer = Create<IDTMIDIBuffer>(CLSID_DTMIDIBuffer, IID_IDTMIDIBuffer);
    EXPECT_EQ(buffer->Init(nullptr), S_OK);
    return buffer;
}

char Byte(int value) {
    return static_cast<char>(value);
}

// Note on, note off, a controller with a time stamp that shows the byte order.
Ptr<IDTMIDIBuffer> ThreeCommands() {
    Ptr<IDTMIDIBuffer> buffer = MakeMidiBuffer();
    EXPECT_EQ(buffer->AddCommand(Byte(0x90), 60, 100, 500), S_OK);
    EXPECT_EQ(buffer->AddCommand(Byte(0x80), 60, 0, 1000), S_OK);
    EXPECT_EQ(buffer->AddCommand(Byte(0xB0), 7, 127, 0x01020304), S_OK);
    return buffer;
}

const Bytes kThreeCommandsForm = {
    0x03, 0x00, 0x00, 0x00,                          // count
    0x90, 0x3C, 0x64, 0x00, 0xF4, 0x01, 0x00, 0x00,  // 0x90 60 100 at 500
    0x80, 0x3C, 0x00, 0x00, 0xE8, 0x03, 0x00, 0x00,  // 0x80 60 0 at 1000
    0xB0, 0x07, 0x7F, 0x00, 0x04, 0x03, 0x02, 0x01,  // 0xB0 7 127 at 0x01020304
};

DWORD CountOf(IDTMIDIBuffer* buffer) {
    DWORD count = 0xDEAD;
    EXPECT_EQ(buffer->GetNumCommands(&count), S_OK);
    return count;
}

TEST(MidiBuffer, SerialisedFormOfThreeCommands) {
    Ptr<IDTMIDIBuffer> buffer = ThreeCommands();
    EXPECT_EQ(InitDataOf(buffer.get()), Bytes{});
    EXPECT_EQ(SerializedForm(buffer.get()), kThreeCommandsForm);

    Ptr<IDTMIDIBuffer> copy = MakeMidiBuffer();
    Bytes stream = kThreeCommandsForm;
    ASSERT_EQ(copy->Unserialize(28, stream.data()), S_OK);
    EXPECT_EQ(CountOf(copy.get()), 3u);
    EXPECT_EQ(SerializedForm(copy.get()), kThreeCommandsForm);
}

TEST(MidiBuffer, UnserializeRefusesSizesThatDoNotMatchTheCount) {
    Ptr<IDTMIDIBuffer> buffer = MakeMidiBuffer();
    ASSERT_EQ(buffer->AddCommand(Byte(0xC0), 5, 0, 1), S_OK);
    const Bytes before = SerializedForm(buffer.get());

    Bytes stream = kThreeCommandsForm;
    stream.resize(40, 0);
    for (DWORD size : {0u, 3u, 27u, 29u, 36u}) {
        SCOPED_TRACE(size);
        EXPECT_EQ(buffer->Unserialize(size, stream.data()), E_FAIL);
    }
    // A count no stream of a DWORD's size could hold.
    Bytes huge = {0xFF, 0xFF, 0xFF, 0xFF};
    EXPECT_EQ(buffer->Unserialize(4, huge.data()), E_FAIL);
    EXPECT_EQ(buffer->Unserialize(28, nullptr), E_POINTER);
    EXPECT_EQ(SerializedForm(buffer.get()), before);

    Bytes empty = {0, 0, 0, 0};
    ASSERT_EQ(buffer->Unserialize(4, empty.data()), S_OK);
    EXPECT_EQ(CountOf(buffer.get()), 0u);
}

TEST(MidiBuffer, AddCommandAfterClearStartsAgainAtIndexZero) {
    Ptr<IDTMIDIBuffer> buffer = ThreeCommands();
    ASSERT_EQ(buffer->Clear(), S_OK);
    EXPECT_EQ(CountOf(buffer.get()), 0u);
    ZTR_MIDICOMMAND command{};
    // Cleared records are not the buffer's value any more.
    EXPECT_EQ(buffer->GetCommand(0, &command), E_INVALIDARG);

    ASSERT_EQ(buffer->AddCommand(Byte(0x90), 60, 100, 500), S_OK);
    EXPECT_EQ(CountOf(buffer.get()), 1u);
    ASSERT_EQ(buffer->GetCommand(0, &command), S_OK);
    EXPECT_EQ(static_cast<BYTE>(command.StatusByte), 0x90);
    EXPECT_EQ(command.Byte1, 0x3C);
    EXPECT_EQ(command.Byte2, 0x64);
    EXPECT_EQ(command.TimeStamp, 500u);
    EXPECT_EQ(SerializedForm(buffer.get()),
              (Bytes{1, 0, 0, 0, 0x90, 0x3C, 0x64, 0x00, 0xF4, 0x01, 0x00, 0x00}));
    EXPECT_EQ(buffer->GetCommand(1, &command), E_INVALIDARG);
    EXPECT_EQ(buffer->GetCommand(0, nullptr), E_POINTER);
}

TEST(MidiBuffer, InitAndDoneEmptyTheBuffer) {
    Ptr<IDTMIDIBuffer> buffer = ThreeCommands();
    ASSERT_EQ(buffer->Init(nullptr), S_OK);
    EXPECT_EQ(CountOf(buffer.get()), 0u);
    ASSERT_EQ(buffer->AddCommand(1, 2, 3, 4), S_OK);
    ASSERT_EQ(buffer->Done(), S_OK);
    EXPECT_EQ(CountOf(buffer.get()), 0u);
    EXPECT_EQ(SerializedForm(buffer.get()), (Bytes{0, 0, 0, 0}));
}

TEST(MidiBuffer, CopyFromTakesExactlyTheSourcesCommands) {
    Ptr<IDTMIDIBuffer> source = ThreeCommands();
    Ptr<IDTMIDIBuffer> target = MakeMidiBuffer();
    for (int i = 0; i < 5; ++i)
        ASSERT_EQ(target->AddCommand(Byte(0xF8), 0, 0, static_cast<DWORD>(i)), S_OK);
    ASSERT_EQ(target->CopyFrom(source.get()), S_OK);
    EXPECT_EQ(CountOf(target.get()), 3u);
    EXPECT_EQ(SerializedForm(target.get()), kThreeCommandsForm);

    // Later additions go after the copied commands, into the array of exactly their length.
    ASSERT_EQ(target->AddCommand(Byte(0xFC), 0, 0, 9), S_OK);
    EXPECT_EQ(CountOf(target.get()), 4u);
    EXPECT_EQ(target->CopyFrom(target.get()), S_OK);
    EXPECT_EQ(CountOf(target.get()), 4u);

    Ptr<IDTMIDIBuffer> empty = MakeMidiBuffer();
    ASSERT_EQ(target->CopyFrom(empty.get()), S_OK);
    EXPECT_EQ(CountOf(target.get()), 0u);
}

TEST(MidiBuffer, DispatchTwinWidensBytesAsSignedChars) {
    Ptr<IDTMIDIBuffer> buffer = ThreeCommands();
    VARIANT count;
    ASSERT_EQ(GetProperty(buffer.get(), "NumCommands", {}, &count), S_OK);
    EXPECT_EQ(count.vt, VT_I4);
    EXPECT_EQ(count.lVal, 3);

    Ptr<IDTMIDIBufferDisp> twin = Query<IDTMIDIBufferDisp>(buffer.get(), IID_IDTMIDIBufferDisp);
    ZTR_MIDICOMMAND_DISP command{};
    ASSERT_EQ(twin->get_Command(0, &command), S_OK);
    EXPECT_EQ(command.StatusByte, -112);
    EXPECT_EQ(command.Byte1, 60);
    EXPECT_EQ(command.Byte2, 100);
    EXPECT_EQ(command.TimeStamp, 500);
    ASSERT_EQ(twin->get_Command(2, &command), S_OK);
    EXPECT_EQ(command.StatusByte, -80);
    EXPECT_EQ(command.TimeStamp, 0x01020304);
    EXPECT_EQ(twin->get_Command(3, &command), E_ACCESSDENIED);
    EXPECT_EQ(twin->get_Command(-1, &command), E_ACCESSDENIED);
    EXPECT_EQ(twin->get_Command(0, nullptr), E_POINTER);
    EXPECT_EQ(twin->get_NumCommands(nullptr), E_POINTER);
}

TEST(MidiMessage, SerialisedFormIsItsThreeBytes) {
    Ptr<IDTMIDIMessage> message = Create<IDTMIDIMessage>(CLSID_DTMIDIMessage, IID_IDTMIDIMessage);
    ASSERT_EQ(message->Init(nullptr), S_OK);
    EXPECT_EQ(InitDataOf(message.get()), Bytes{});
    EXPECT_EQ(SerializedForm(message.get()), (Bytes{0, 0, 0}));
    ASSERT_EQ(message->SetMessage({Byte(0x90), 60, 100}), S_OK);
    EXPECT_EQ(SerializedForm(message.get()), (Bytes{0x90, 0x3C, 0x64}));

    Bytes stream = {0xE0, 0x00, 0x40, 0x55};
    for (DWORD size : {0u, 2u, 4u}) {
        SCOPED_TRACE(size);
        EXPECT_EQ(message->Unserialize(size, stream.data()), E_FAIL);
    }
    EXPECT_EQ(message->Unserialize(3, nullptr), E_POINTER);
    EXPECT_EQ(SerializedForm(message.get()), (Bytes{0x90, 0x3C, 0x64}));
    ASSERT_EQ(message->Unserialize(3, stream.data()), S_OK);
    ZTR_MIDIMESSAGE value{};
    ASSERT_EQ(message->GetMessage(&value), S_OK);
    EXPECT_EQ(static_cast<BYTE>(value.StatusByte), 0xE0);
    EXPECT_EQ(value.Byte1, 0x00);
    EXPECT_EQ(value.Byte2, 0x40);
    EXPECT_EQ(message->GetMessage(nullptr), E_POINTER);

    // Init and Done leave the message.
    ASSERT_EQ(message->Done(), S_OK);
    EXPECT_EQ(SerializedForm(message.get()), (Bytes{0xE0, 0x00, 0x40}));
}

TEST(MidiMessage, CopyFromAndDispatchTwin) {
    Ptr<IDTMIDIMessage> source = Create<IDTMIDIMessage>(CLSID_DTMIDIMessage, IID_IDTMIDIMessage);
    ASSERT_EQ(source->SetMessage({Byte(0xB1), Byte(0x80), 0x7F}), S_OK);
    Ptr<IDTMIDIMessage> target = Create<IDTMIDIMessage>(CLSID_DTMIDIMessage, IID_IDTMIDIMessage);
    ASSERT_EQ(target->CopyFrom(source.get()), S_OK);
    EXPECT_EQ(SerializedForm(target.get()), (Bytes{0xB1, 0x80, 0x7F}));

    Ptr<IDTMIDIMessageDisp> twin = Query<IDTMIDIMessageDisp>(target.get(), IID_IDTMIDIMessageDisp);
    ZTR_MIDIMESSAGE_DISP message{};
    ASSERT_EQ(twin->get_Message(&message), S_OK);
    EXPECT_EQ(message.StatusByte, -79);
    EXPECT_EQ(message.Byte1, -128);
    EXPECT_EQ(message.Byte2, 127);
    EXPECT_EQ(twin->get_Message(nullptr), E_POINTER);
}

}  // namespace
