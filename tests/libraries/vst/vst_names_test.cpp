// The naming rules of plug-in components: the hash and class id examples, names cut at their last
// dot, sub-folder library paths and the way back to the folder, and the collisions the hash makes.
#include <gtest/gtest.h>

#include <string>

#include "platform/guid.h"
#include "vst_names.h"

namespace {

using namespace ztr::vst;

TEST(VstNamesTest, HashesAndClassIdsOfTheExamples) {
    EXPECT_EQ(NameHash("ab"), 0xCE3u);
    EXPECT_EQ(ztr::GuidToString(ComponentClsid(kRootLibraryPath, "ab")),
              "{0CB4EC9A-AD28-48BB-9BAF-8884E30C0000}");
    EXPECT_EQ(NameHash("Delay"), 0x74ACD0Fu);
    EXPECT_EQ(NameHash("delay"), 0x74ACD0Fu);
    EXPECT_EQ(ztr::GuidToString(ComponentClsid(kRootLibraryPath, "Delay")),
              "{0CB4EC9A-AD28-48BB-9BAF-88840FCD4A07}");
    EXPECT_EQ(NameHash(""), 0u);
    // A character from 0x80 on counts as its code minus 256: 0xA0 adds -96.
    EXPECT_EQ(NameHash("\xA0"), static_cast<std::uint32_t>(-96));
    EXPECT_EQ(NameHash("a\xA0"), 97u * 33u - 96u);
}

TEST(VstNamesTest, NamesAreCutAtTheirLastDot) {
    EXPECT_EQ(PluginName("My.Plugin.so"), "My.Plugin");
    EXPECT_EQ(PluginName("Delay.so"), "Delay");
    EXPECT_EQ(PluginName("NoDot"), "NoDot");
}

TEST(VstNamesTest, SubFoldersExtendTheLibraryPathAndLeadBackToTheFolder) {
    const std::string reverb = SubFolderLibraryPath(kRootLibraryPath, "Reverb.Pack");
    EXPECT_EQ(reverb, "Sound.VSTPlugin.Reverb\xA0Pack");
    const std::string deeper = SubFolderLibraryPath(reverb, "a.b.c");
    EXPECT_EQ(deeper,
              "Sound.VSTPlugin.Reverb\xA0Pack.a\xA0"
              "b\xA0"
              "c");
    EXPECT_EQ(SubFolderOf(reverb), "Reverb.Pack/");
    EXPECT_EQ(SubFolderOf(deeper), "Reverb.Pack/a.b.c/");
    EXPECT_EQ(SubFolderOf(kRootLibraryPath), "");
    EXPECT_EQ(SubFolderOf("Sound.Other.x"), "");
}

TEST(VstNamesTest, TheHashedTextOfASubFolderDropsItsFirstCharacter) {
    // "Sound.VSTPlugin.Reverb\xA0Pack" less 17 characters, then the name.
    EXPECT_EQ(ComponentClsid("Sound.VSTPlugin.Reverb\xA0Pack", "Echo"),
              ComponentClsid(NameHash("everb\xA0PackEcho")));
    // So DELAY in Ab and delay in Xb hash the same text "bdelay" and collide ...
    EXPECT_EQ(ComponentClsid(SubFolderLibraryPath(kRootLibraryPath, "Ab"), "DELAY"),
              ComponentClsid(SubFolderLibraryPath(kRootLibraryPath, "Xb"), "delay"));
    // ... and a one-letter folder hashes like the root, while another folder does not.
    EXPECT_EQ(ComponentClsid(SubFolderLibraryPath(kRootLibraryPath, "A"), "Delay"),
              ComponentClsid(kRootLibraryPath, "Delay"));
    EXPECT_NE(ComponentClsid(SubFolderLibraryPath(kRootLibraryPath, "Ab"), "Delay"),
              ComponentClsid(kRootLibraryPath, "Delay"));
}

}  // namespace
