// The component table of the sound library, its registration and what every block of it shares,
// seen through the plug-in exports, the registry and the class factory.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QString>
#include <iterator>
#include <string>

#include "generic_environment.h"
#include "generic_host.h"
#include "library_table_checks.h"
#include "zontara/sdk/plugin_exports.h"

namespace {

const ::testing::Environment* const kEnvironment =
    ::testing::AddGlobalTestEnvironment(gentest::MakeEnvironment());

struct Component {
    const char* name;
    const char* clsid;
    const char* company;
    const char* version;
    const char* libraries;
    bool registered;
    // A table line whose block is not written yet: it keeps its index but is neither registered
    // nor made by the class factory.
    bool pending;
};

// The whole table, in component-index order.
const Component kComponents[] = {
    {"AudioFileReader", "{B7DA5A79-3DDD-4B6F-A75F-00EDD5347E3E}", "Kelvora", "1.0",
     "Sound.Input;Input.Sound", true, false},
    {"AudioOutputDevice", "{27A97206-20A1-4749-AE18-0B13DEF35885}", "Kelvora", "2.2", "Sound.Clock",
     true, false},
    {"BinaryOp", "{19BB215B-73E3-4A3B-B540-5B5CC73CA042}", "Kelvora", "2.2", "Sound.Operations",
     true, false},
    {"BufferDescription", "{818D4E85-4BE6-4C29-BF1C-06AEB012F184}", "QARN_KELVORA", "2.2",
     "Sound.Conversions", true, false},
    {"BufferSizeAdaptToClock", "{66314EE1-045A-4FA2-AF44-8EDDF5F7E73C}", "Kelvora", "2.2",
     "Sound.Conversions", true, false},
    {"BufferSizeMultiplier", "{26DFAD51-66E5-4F21-8D19-4F6B8F76D551}", "Kelvora", "2.2",
     "Sound.Conversions", true, false},
    {"ChannelsMixer", "{1A22967B-7E55-4016-82F7-6654AE497F65}", "Kelvora", "2.2",
     "Sound.Operations", true, false},
    {"ComposeChannels", "{D118FF22-B917-418A-851B-1CB42DF8D48F}", "Kelvora", "2.2",
     "Sound.Conversions", true, false},
    {"ConvertFromMatrix", "{BCDA4861-302D-438E-AE84-2EFFA911725A}", "QARN_KELVORA", "2.2.1",
     "Sound.Conversions", true, false},
    {"ConvertFromMatrixEx", "{2CBD5647-50EF-420E-A97E-4D9F38FFD50F}", "QARN_KELVORA", "2.2.1",
     "Sound.Conversions", true, false},
    {"ConvertToMatrix", "{87BC809D-4CE7-45A5-8FE0-EBEB8F995120}", "QARN_KELVORA", "2.2.1",
     "Sound.Conversions", true, false},
    {"ExtractChannel", "{D735E47E-F5E3-4F91-AB6A-5C05D811B3A3}", "Kelvora", "2.2",
     "Sound.Conversions", true, false},
    {"FrameFeatures", "{ED11D9BA-8C1C-4041-B632-E7DF32854F44}", "Kelvora", "2.2",
     "Sound.Operations", true, false},
    {"Generator", "{8D0463EE-A5BB-4AE4-9F87-26B8175BE6D8}", "Kelvora", "2.2", "Sound.Input", true,
     false},
    {"GeneratorExternalClock", "{11214363-A6D8-4886-91E8-F84FE92CD4CC}", "Kelvora", "2.2.2",
     "Sound.Input", true, false},
    {"AudioFileReader", "{E74BE884-5E61-4299-8EFB-ED26BF42C09D}", "Kelvora", "1.0",
     "Unsupported.Sound.Input", true, false},
    {"AudioFileReaderExternalClock", "{38DE4D4E-2855-462E-9E8E-86AF73C2E683}", "Kelvora", "1.0",
     "Unsupported.Sound.Input", true, false},
    {"PhaseLock", "{1B675ED7-C212-43CA-9CA4-BB316581C207}", "Kelvora", "2.2", "Sound.Operations",
     false, false},
    {"SampleLevelDelay", "{0F673BCC-022D-45FE-94AE-972EED1789E5}", "Kelvora", "2.2",
     "Sound.Operations", true, false},
    {"SamplesExtractor", "{67A81600-874D-4ED9-B1E8-5ADE50E5569A}", "Kelvora", "2.2",
     "Sound.Operations", true, false},
    {"Synchronize", "{D8AF0263-991F-42D0-ABF7-11BB8FF57D29}", "Kelvora", "2.2", "Sound.Operations",
     false, false},
    {"UnaryOp", "{30BDF47D-A263-45CE-A154-6816030689DF}", "Kelvora", "2.2", "Sound.Operations",
     true, false},
    {"FixedBufferWaveInput", "{E3132EAE-77FC-498E-B6C6-9B658F05F3BF}", "Kelvora", "1.0",
     "Sound.Input;Input.Sound", true, false},
    {"FixedBufferWaveOutput", "{4430BBA1-6798-46FB-8282-6102B20F295D}", "Kelvora", "1.0",
     "Sound.Output;Output.Sound", true, false},
    {"WaveFileReader", "{4B89A506-9307-4916-88B8-EA1F33B19243}", "Kelvora", "2.2",
     "Unsupported.Sound.Input", true, false},
    {"WaveFileReaderExternalClock", "{689B5A51-33F9-42CD-8EF9-6C2F23BC3E0B}", "Kelvora", "2.2",
     "Unsupported.Sound.Input", true, false},
    {"WaveFileReaderVariableSpeed", "{C2CDCA15-08EA-4C80-8583-4D770DEA67B7}", "Kelvora", "2.2",
     "Sound.Input;Input.Sound", false, false},
    {"WaveFileReaderVariableSpeedExternalClock", "{8AA2FF19-725A-4A46-A0F3-40EA73AFEBC5}",
     "Kelvora", "2.2", "Sound.Input;Input.Sound", false, false},
    {"WaveFileWriter", "{9835DFD3-20EB-4165-BCEB-218CA78B2B5B}", "Kelvora", "2.2",
     "Sound.Output;Output.Sound", true, false},
    {"WaveInput", "{14511575-42F3-4482-8AAD-0D4FFAB82C34}", "Kelvora", "2.2",
     "Sound.Input;Input.Sound", true, false},
    {"WaveInputExternalClock", "{44EB951A-0ED3-433A-A8CF-942FB4D060A1}", "Kelvora", "2.2",
     "Sound.Input;Input.Sound", true, false},
    {"WaveOutput", "{3EC23D26-DDD1-4C29-B9F7-7806D9649F3A}", "Kelvora", "2.2",
     "Sound.Output;Output.Sound", true, false},
    {"WaveOutputEx", "{315363C3-EA4B-4629-945E-6331A23E641A}", "Kelvora", "2.2",
     "Unsupported.Sound.Output", true, false},
    {"Generator", "{60840E19-3678-4F53-AFE3-66E3B5F18670}", "Kelvora", "2.2.2",
     "Unsupported.Sound.Input", true, false},
    {"GeneratorSync", "{CE9E7D2C-ADC0-4D0F-9C04-895F07EB2E02}", "Kelvora", "2.2.2",
     "Unsupported.Sound.Input", true, false},
    {"GeneratorOld2", "{8D48EEF7-2C13-45A8-ABE2-FEAB2433716F}", "Kelvora", "2.2",
     "Unsupported.Sound.Input", true, false},
    {"WaveFileReaderOld", "{0B16B2B8-6C7D-4B38-8389-D8C451FB4920}", "Kelvora", "2.2",
     "Unsupported.Sound.Input", true, false},
    {"WaveFileReaderOldSync", "{08DEEE8B-268D-46D8-89C7-68DB6B5F724B}", "Kelvora", "2.2",
     "Unsupported.Sound.Input", true, false},
    {"WaveInputOld", "{A237F6F6-BA92-42D6-A0E1-ABF45B6B8B77}", "Kelvora", "2.2",
     "Unsupported.Sound.Input", true, false},
    {"WaveInputOldSync", "{4D8B7419-26F3-4603-A6DA-702DD897ECCC}", "Kelvora", "2.2",
     "Unsupported.Sound.Input", true, false},
};

template <class Fn>
Fn Export(const char* name) {
    return tabletest::Export<Fn>(gentest::LibraryHandle(), name);
}

CLSID ClassOf(const Component& c) {
    return tabletest::ClassOf(c);
}

TEST(SoundLibrary, ExportsEveryComponentInTableOrder) {
    tabletest::ExpectExportsEveryLineAtItsIndex<Component>(gentest::LibraryHandle(), kComponents,
                                                           "Sound");
}

// Both generators named "Generator" stay registered under their own class ids; the shared ProgID
// names the one registered last, the superseded block. Self-registration leaves out the lines not
// marked registered and the pending ones, whose blocks the factory refuses to make.
TEST(SoundLibrary, RegistersTheBuiltComponentsAndTheSharedProgIdNamesTheLaterOne) {
    const auto getClassObject = Export<HRESULT (*)(REFCLSID, REFIID, void**)>("DllGetClassObject");
    for (const Component& c : kComponents) {
        SCOPED_TRACE(c.name);
        tabletest::ExpectClassKey(c, c.registered && !c.pending);
        if (c.pending) {
            gentest::Ptr<IClassFactory> factory;
            ASSERT_EQ(getClassObject(ClassOf(c), IID_IClassFactory, factory.out()), S_OK);
            gentest::Ptr<IZontaraBlockEx> block;
            EXPECT_EQ(factory->CreateInstance(nullptr, IID_IZontaraBlockEx, block.out()),
                      CLASS_E_CLASSNOTAVAILABLE);
            EXPECT_FALSE(block);
        }
    }
    EXPECT_EQ(dttest::Text("Kelvora.Sound.Generator.1\\CLSID"), kComponents[33].clsid);
}

TEST(SoundLibrary, EveryComponentCreatesADescribedBlockWithTheLibrarysIcons) {
    for (const Component& c : kComponents) {
        if (c.pending)
            continue;
        SCOPED_TRACE(c.name);
        gentest::Ptr<IZontaraBlockEx> block = gentest::CreateBlock(ClassOf(c));
        ASSERT_TRUE(block);
        ZTR_BLOCK_INFO* info = nullptr;
        ASSERT_EQ(block->GetBlockInfo(&info), S_OK);
        ASSERT_NE(info->pchInfo, nullptr);
        EXPECT_GT(std::string(info->pchInfo).size(), 10u);
        EXPECT_NE(info->dwGuiFlags & ZTRGF_ABOUT_DIALOG, 0u);
        // PhaseLock, registered only on request, has no face of its own.
        if (std::string(c.name) != "PhaseLock") {
            ASSERT_GT(info->iNumIcons, 0);
        }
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
        if (c.pending)
            continue;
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
