// The component table of the sound library, its registration and what every block of it shares,
// seen through the plug-in exports, the registry and the class factory.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QString>
#include <iterator>
#include <string>

#include "generic_environment.h"
#include "generic_host.h"
#include "platform/guid.h"
#include "zontara/sdk/plugin_exports.h"

namespace {

const ::testing::Environment* const kEnvironment =
    ::testing::AddGlobalTestEnvironment(gentest::MakeEnvironment());

struct Component {
    const char* name;
    const char* clsid;
    const char* version;
    const char* libraries;
};

// In component-index order; every record is "Kelvora"'s and registered.
const Component kComponents[] = {
    {"AudioOutputDevice", "{27A97206-20A1-4749-AE18-0B13DEF35885}", "2.2", "Sound.Clock"},
    {"BufferSizeAdaptToClock", "{66314EE1-045A-4FA2-AF44-8EDDF5F7E73C}", "2.2",
     "Sound.Conversions"},
    {"Generator", "{8D0463EE-A5BB-4AE4-9F87-26B8175BE6D8}", "2.2", "Sound.Input"},
    {"GeneratorExternalClock", "{11214363-A6D8-4886-91E8-F84FE92CD4CC}", "2.2.2", "Sound.Input"},
    {"WaveFileReader", "{4B89A506-9307-4916-88B8-EA1F33B19243}", "2.2", "Unsupported.Sound.Input"},
    {"WaveFileReaderExternalClock", "{689B5A51-33F9-42CD-8EF9-6C2F23BC3E0B}", "2.2",
     "Unsupported.Sound.Input"},
    {"WaveFileWriter", "{9835DFD3-20EB-4165-BCEB-218CA78B2B5B}", "2.2",
     "Sound.Output;Output.Sound"},
    {"WaveInput", "{14511575-42F3-4482-8AAD-0D4FFAB82C34}", "2.2", "Sound.Input;Input.Sound"},
    {"WaveInputExternalClock", "{44EB951A-0ED3-433A-A8CF-942FB4D060A1}", "2.2",
     "Sound.Input;Input.Sound"},
    {"WaveOutput", "{3EC23D26-DDD1-4C29-B9F7-7806D9649F3A}", "2.2", "Sound.Output;Output.Sound"},
    {"WaveOutputEx", "{315363C3-EA4B-4629-945E-6331A23E641A}", "2.2", "Unsupported.Sound.Output"},
    {"Generator", "{60840E19-3678-4F53-AFE3-66E3B5F18670}", "2.2.2", "Unsupported.Sound.Input"},
    {"GeneratorSync", "{CE9E7D2C-ADC0-4D0F-9C04-895F07EB2E02}", "2.2.2", "Unsupported.Sound.Input"},
    {"GeneratorOld2", "{8D48EEF7-2C13-45A8-ABE2-FEAB2433716F}", "2.2", "Unsupported.Sound.Input"},
    {"WaveInputOld", "{A237F6F6-BA92-42D6-A0E1-ABF45B6B8B77}", "2.2", "Unsupported.Sound.Input"},
    {"WaveInputOldSync", "{4D8B7419-26F3-4603-A6DA-702DD897ECCC}", "2.2",
     "Unsupported.Sound.Input"},
};

template <class Fn>
Fn Export(const char* name) {
    auto fn = reinterpret_cast<Fn>(dlsym(gentest::LibraryHandle(), name));
    EXPECT_NE(fn, nullptr) << name;
    return fn;
}

CLSID ClassOf(const Component& c) {
    CLSID clsid{};
    EXPECT_TRUE(ztr::GuidFromString(c.clsid, &clsid)) << c.clsid;
    return clsid;
}

TEST(SoundLibrary, ExportsEveryComponentInTableOrder) {
    const auto count = Export<ZTR_PFN_GetNumOfComponents>("GetNumOfComponents");
    const auto getClsid = Export<ZTR_PFN_GetCLSID>("GetCLSID");
    const auto registryName = Export<ZTR_PFN_GetText>("GetRegistryName");
    const auto progId = Export<ZTR_PFN_GetText>("GetProgID");
    const auto verIndProgId = Export<ZTR_PFN_GetText>("GetVerIndProgID");
    const auto version = Export<ZTR_PFN_GetText>("GetVer");
    const auto libraries = Export<ZTR_PFN_GetText>("GetZtrLibrary");
    const auto isDatatype = Export<ZTR_PFN_IsDatatype>("IsDatatype");
    const int expected = static_cast<int>(std::size(kComponents));
    ASSERT_EQ(count(), expected);
    for (int i = 0; i < expected; ++i) {
        const Component& c = kComponents[i];
        SCOPED_TRACE(c.name);
        EXPECT_EQ(*getClsid(i), ClassOf(c));
        EXPECT_STREQ(registryName(i), (std::string("ZontaraBlock ") + c.name).c_str());
        const std::string expectedProgId = std::string("Kelvora.Sound.") + c.name + ".1";
        EXPECT_STREQ(progId(i), expectedProgId.c_str());
        EXPECT_STREQ(verIndProgId(i), expectedProgId.c_str());
        EXPECT_STREQ(version(i), c.version);
        EXPECT_STREQ(libraries(i), c.libraries);
        EXPECT_FALSE(isDatatype(i));
    }
}

// Both generators named "Generator" stay registered under their own class ids; the shared ProgID
// names the one registered last, the superseded block.
TEST(SoundLibrary, RegistersEveryComponentAndTheSharedProgIdNamesTheLaterOne) {
    for (const Component& c : kComponents) {
        SCOPED_TRACE(c.name);
        const std::string key = dttest::ClassKey(ClassOf(c));
        ASSERT_TRUE(dttest::KeyExists(key));
        EXPECT_EQ(dttest::Text(key), std::string("ZontaraBlock ") + c.name);
    }
    EXPECT_EQ(dttest::Text("Kelvora.Sound.Generator.1\\CLSID"), kComponents[11].clsid);
}

TEST(SoundLibrary, EveryComponentCreatesADescribedBlockWithTheLibrarysIcons) {
    for (const Component& c : kComponents) {
        SCOPED_TRACE(c.name);
        gentest::Ptr<IZontaraBlockEx> block = gentest::CreateBlock(ClassOf(c));
        ASSERT_TRUE(block);
        ZTR_BLOCK_INFO* info = nullptr;
        ASSERT_EQ(block->GetBlockInfo(&info), S_OK);
        ASSERT_NE(info->pchInfo, nullptr);
        EXPECT_GT(std::string(info->pchInfo).size(), 10u);
        EXPECT_NE(info->dwGuiFlags & ZTRGF_ABOUT_DIALOG, 0u);
        ASSERT_GT(info->iNumIcons, 0);
        for (int i = 0; i < info->iNumIcons; ++i) {
            const QString icon = QString(":/ZtrSound/icons/%1").arg(info->lpdwIconResource[i]);
            EXPECT_TRUE(QFile::exists(icon)) << icon.toStdString();
        }
    }
}

// Every block's About page is the library's own box.
TEST(SoundLibrary, AboutBoxNamesTheLibrary) {
    int argc = 1;
    char name[] = "sound_frame_test";
    char* argv[] = {name, nullptr};
    QApplication application(argc, argv);
    for (const Component& c : kComponents) {
        SCOPED_TRACE(c.name);
        gentest::Ptr<IZontaraBlockEx> block = gentest::CreateBlock(ClassOf(c));
        HWND window = nullptr;
        ASSERT_EQ(block->OpenAboutDlg(&window), S_OK);
        auto* dialog = qobject_cast<QDialog*>(static_cast<QObject*>(window));
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->windowTitle(), QStringLiteral("About Sound Blocks"));
        EXPECT_EQ(block->CloseAboutDlg(), S_OK);
    }
}

}  // namespace
