// What registering the library writes: one class key per datatype with its link colour and typed
// interface, and the common tasks.
#include <gtest/gtest.h>

#include <string>

#include "platform/registry.h"
#include "sound_test_support.h"
#include "zontara/contract_ids.h"

namespace {

using namespace soundtest;

TEST(Registration, EachDatatypeHasItsClassKeyLinkColourAndTypedInterface) {
    struct Component {
        CLSID clsid;
        const char* name;
        const char* libraries;
        DWORD linkColour;
        IID typedInterface;
        const char* interfaceName;
    };
    const Component components[] = {
        {CLSID_DTMIDIBuffer, "MIDIBuffer", "MIDI", 0, IID_IDTMIDIBuffer, "IDTMIDIBuffer"},
        {CLSID_DTMIDIMessage, "MIDIMessage", "MIDI", 0, IID_IDTMIDIMessage, "IDTMIDIMessage"},
        {CLSID_DTSoundBuffer, "SoundBuffer", "Sound", 0x0000FF, IID_IDTSoundBuffer,
         "IDTSoundBuffer"},
    };
    for (const Component& c : components) {
        SCOPED_TRACE(c.name);
        const std::string key = ClassKey(c.clsid);
        const std::string progId = std::string("Kelvora.SoundDatatype.") + c.name + ".1";
        EXPECT_EQ(Text(key), std::string("ZontaraDatatype ") + c.name);
        EXPECT_EQ(Text(key + "\\ProgID"), progId);
        EXPECT_EQ(Text(progId + "\\CLSID"), ztr::GuidToString(c.clsid));
        EXPECT_EQ(Text(key + "\\Version"), "2.2");
        EXPECT_EQ(Text(key + "\\ZtrLibraries"), c.libraries);
        EXPECT_EQ(Text(key + "\\InprocServer32", "ThreadingModel"), "Free");
        EXPECT_EQ(Dword(key + "\\linkColorRef"), c.linkColour);
        EXPECT_TRUE(KeyExists(key + "\\Implemented Categories\\" +
                              ztr::GuidToString(CATID_ZontaraDatatypes)));
        EXPECT_EQ(Text(key + "\\Interface", ztr::GuidToString(c.typedInterface).c_str()),
                  c.interfaceName);
    }
}

TEST(Registration, CommonTasksInTheirOrder) {
    const std::string midiBuffer = ClassKey(CLSID_DTMIDIBuffer) + "\\CommonTasks";
    EXPECT_EQ(Dword(midiBuffer, "Count"), 1u);
    EXPECT_EQ(Text(midiBuffer + "\\Task0", "ShortName"), "Play");
    EXPECT_EQ(Text(midiBuffer + "\\Task0", "LongName"),
              "Plays the midi stream through an output device.");
    EXPECT_EQ(Text(midiBuffer + "\\Task0", "Macro"), "Midi.Output.BufferOutput");
    EXPECT_EQ(Text(midiBuffer + "\\Task0", "BlockCLSID"), "<missing>");

    const std::string midiMessage = ClassKey(CLSID_DTMIDIMessage) + "\\CommonTasks";
    EXPECT_EQ(Dword(midiMessage, "Count"), 1u);
    EXPECT_EQ(Text(midiMessage + "\\Task0", "ShortName"), "Play");
    EXPECT_EQ(Text(midiMessage + "\\Task0", "LongName"),
              "Plays the midi stream through an output device.");
    EXPECT_EQ(Text(midiMessage + "\\Task0", "BlockCLSID"),
              "{5047C6FB-2167-44D9-BEC5-46814686CEDA}");
    EXPECT_EQ(Text(midiMessage + "\\Task0", "Macro"), "<missing>");

    const std::string sound = ClassKey(CLSID_DTSoundBuffer) + "\\CommonTasks";
    EXPECT_EQ(Dword(sound, "Count"), 2u);
    EXPECT_EQ(Text(sound + "\\Task0", "ShortName"), "Play");
    EXPECT_EQ(Text(sound + "\\Task0", "LongName"),
              "Plays the sound stream through an audio device (sound card)");
    EXPECT_EQ(Text(sound + "\\Task0", "BlockCLSID"), "{4430BBA1-6798-46FB-8282-6102B20F295D}");
    EXPECT_EQ(Text(sound + "\\Task1", "ShortName"), "Save");
    EXPECT_EQ(Text(sound + "\\Task1", "LongName"),
              "Save the sound stream on file (<filename>.wav)");
    EXPECT_EQ(Text(sound + "\\Task1", "BlockCLSID"), "{9835DFD3-20EB-4165-BCEB-218CA78B2B5B}");
}

}  // namespace
