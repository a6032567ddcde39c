// What registering the library writes: the image's class key with its link colour and typed
// interface, and its three common tasks in order.
#include <gtest/gtest.h>

#include <string>

#include "imaging_test_support.h"
#include "platform/registry.h"
#include "zontara/contract_ids.h"

namespace {

using namespace imagingtest;

const std::string kClassKey = "CLSID\\{3897339F-60B4-11D4-A28A-CF461A886A4A}";

TEST(Registration, ImageClassKey) {
    const std::string progId = "QARN_KELVORA.ImagingDatatype.Image.1";
    EXPECT_EQ(ztr::GuidToString(CLSID_DTImage), "{3897339F-60B4-11D4-A28A-CF461A886A4A}");
    EXPECT_EQ(Text(kClassKey), "ZontaraDatatype Image");
    EXPECT_EQ(Text(kClassKey + "\\ProgID"), progId);
    EXPECT_EQ(Text(kClassKey + "\\VersionIndependentProgID"), progId);
    EXPECT_EQ(Text(progId + "\\CLSID"), ztr::GuidToString(CLSID_DTImage));
    EXPECT_EQ(Text(kClassKey + "\\Version"), "2.2");
    EXPECT_EQ(Text(kClassKey + "\\ZtrLibraries"), "Imaging");
    EXPECT_EQ(Text(kClassKey + "\\InprocServer32", "ThreadingModel"), "Free");
    EXPECT_EQ(Dword(kClassKey + "\\linkColorRef"), 0xE10A0Au);
    EXPECT_TRUE(KeyExists(kClassKey + "\\Implemented Categories\\" +
                          ztr::GuidToString(CATID_ZontaraDatatypes)));
    EXPECT_EQ(Text(kClassKey + "\\Interface"), "IUnknown");
    EXPECT_EQ(Text(kClassKey + "\\Interface", ztr::GuidToString(IID_IZontaraDatatype).c_str()),
              "IZontaraDatatype");
    EXPECT_EQ(Text(kClassKey + "\\Interface", "{3897339E-60B4-11D4-A28A-CF461A886A4A}"),
              "IDTImage");
}

TEST(Registration, CommonTasksInOrder) {
    const std::string tasks = kClassKey + "\\CommonTasks";
    EXPECT_EQ(Dword(tasks, "Count"), 3u);
    EXPECT_EQ(Text(tasks + "\\Task0", "ShortName"), "Display");
    EXPECT_EQ(Text(tasks + "\\Task0", "LongName"), "Displays the image in a popup window.");
    EXPECT_EQ(Text(tasks + "\\Task0", "BlockCLSID"), "{A3DC1F8F-90C3-43FB-BA27-89707BEBE66F}");
    EXPECT_EQ(Text(tasks + "\\Task0", "Macro"), "<missing>");
    EXPECT_EQ(Text(tasks + "\\Task1", "ShortName"), "SaveToFile");
    EXPECT_EQ(Text(tasks + "\\Task1", "LongName"), "Writes the video stream to an AVI file.");
    EXPECT_EQ(Text(tasks + "\\Task1", "BlockCLSID"), "{FC1F1D1E-3341-479E-83F1-6005CF0B2C73}");
    EXPECT_EQ(Text(tasks + "\\Task2", "ShortName"), "BackgroundSubtract");
    EXPECT_EQ(Text(tasks + "\\Task2", "LongName"),
              "Subtracts the background from the video stream.");
    EXPECT_EQ(Text(tasks + "\\Task2", "Macro"), "Imaging.Operations.BackgroundSubtraction");
    EXPECT_EQ(Text(tasks + "\\Task2", "BlockCLSID"), "<missing>");
    // The library offers no task for every datatype.
    EXPECT_FALSE(KeyExists("CLSID\\{9445EC02-A4F8-41FD-AEAB-BF541C6C5CD2}\\CommonTasks"));
}

}  // namespace
