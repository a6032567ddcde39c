// What registering the library writes: one class key per datatype with its link colour, the
// string's typed interface, and the common tasks.
#include <gtest/gtest.h>

#include <string>

#include "generic_test_support.h"
#include "platform/registry.h"
#include "zontara/contract_ids.h"

namespace {

using namespace generictest;

TEST(Registration, EachDatatypeHasItsClassKeyAndLinkColour) {
    struct Component {
        CLSID clsid;
        const char* name;
        const char* version;
        DWORD linkColour;
        const IID* typedInterface;
    };
    const Component components[] = {
        {CLSID_DTBang, "Bang", "2.2", 0x323232, nullptr},
        {CLSID_DTList, "List", "1.0", 0x963296, nullptr},
        {CLSID_DTString, "StringDatatype", "2.2", 0x0AE1E1, &IID_IDTString},
    };
    for (const Component& c : components) {
        SCOPED_TRACE(c.name);
        const std::string key = ClassKey(c.clsid);
        const std::string progId = std::string("KELVORA.GenericDatatype.") + c.name + ".1";
        EXPECT_EQ(Text(key), std::string("ZontaraDatatype ") + c.name);
        EXPECT_EQ(Text(key + "\\ProgID"), progId);
        EXPECT_EQ(Text(progId + "\\CLSID"), ztr::GuidToString(c.clsid));
        EXPECT_EQ(Text(key + "\\Version"), c.version);
        EXPECT_EQ(Text(key + "\\ZtrLibraries"), "Generic");
        EXPECT_EQ(Text(key + "\\InprocServer32", "ThreadingModel"), "Free");
        EXPECT_EQ(Dword(key + "\\linkColorRef"), c.linkColour);
        EXPECT_TRUE(KeyExists(key + "\\Implemented Categories\\" +
                              ztr::GuidToString(CATID_ZontaraDatatypes)));
        EXPECT_EQ(Text(key + "\\Interface", ztr::GuidToString(IID_IZontaraDatatype).c_str()),
                  "IZontaraDatatype");
        // The default value, IZontaraDatatype and, for the string only, its typed interface.
        if (c.typedInterface != nullptr) {
            EXPECT_EQ(Text(key + "\\Interface", ztr::GuidToString(*c.typedInterface).c_str()),
                      "IDTString");
        }
        EXPECT_EQ(ValueCount(key + "\\Interface"), c.typedInterface != nullptr ? 3u : 2u);
        // The library has no type library.
        EXPECT_FALSE(KeyExists(key + "\\TypeLib"));
    }
}

TEST(Registration, CommonTasks) {
    const std::string any = "CLSID\\{9445EC02-A4F8-41FD-AEAB-BF541C6C5CD2}\\CommonTasks";
    EXPECT_EQ(Dword(any, "Count"), 1u);
    EXPECT_EQ(Text(any + "\\Task0", "ShortName"), "FPS");
    EXPECT_EQ(Text(any + "\\Task0", "LongName"), "Generic.FramesPerSecond");
    EXPECT_EQ(Text(any + "\\Task0", "Macro"), "Generic.FramesPerSecond");

    const std::string string = ClassKey(CLSID_DTString) + "\\CommonTasks";
    EXPECT_EQ(Dword(string, "Count"), 2u);
    EXPECT_EQ(Text(string + "\\Task0", "ShortName"), "LogToFile");
    EXPECT_EQ(Text(string + "\\Task0", "LongName"), "Logs the string to file.");
    EXPECT_EQ(Text(string + "\\Task0", "BlockCLSID"), "{AA395FD5-F83C-4EAE-9309-ADC439E2E6F7}");
    EXPECT_EQ(Text(string + "\\Task1", "ShortName"), "Display");
    EXPECT_EQ(Text(string + "\\Task1", "LongName"), "Displays the string in a popup window.");
    EXPECT_EQ(Text(string + "\\Task1", "BlockCLSID"), "{4DDA3E37-FCAF-4734-AC7A-712C18DEA06B}");
    EXPECT_EQ(Text(string + "\\Task1", "Macro"), "<missing>");

    EXPECT_FALSE(KeyExists(ClassKey(CLSID_DTBang) + "\\CommonTasks"));
    EXPECT_FALSE(KeyExists(ClassKey(CLSID_DTList) + "\\CommonTasks"));
}

}  // namespace
