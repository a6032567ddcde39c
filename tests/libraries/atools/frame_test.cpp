// The component table of the audio tool library, its registration and what every block of it
// shares, seen through the plug-in exports, the registry and the class factory.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QString>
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
    // A table line whose block is not written yet: it keeps its index but is neither registered
    // nor made by the class factory.
    bool pending;
};

// The whole table, in component-index order.
const Component kComponents[] = {
    {"BigBuffer", "{8392E5D3-B905-4D40-91A6-36A4CC283217}", "QARN", "1.0", "Sound.ATools", true},
    {"DelayLine", "{0803940A-5F4F-4E6C-AED5-209D067CAFA3}", "QARN-YLM", "1.0",
     "Unsupported.Sound.ATools", true},
    {"LogBuffer", "{3013CB0B-776B-47BD-BA79-0CB67B062523}", "YLM", "1.0", "Sound.ATools", true},
    {"Norma", "{4712DA04-7FE9-494B-B62B-8E69E7078410}", "qarn-ylm", "1.0", "Sound.ATools", true},
    {"Squared", "{60D6D8DE-CE39-483F-A3A8-A1F07A460B41}", "YLM", "1.0", "Sound.ATools", true},
    {"SoundDiff", "{56B1EB49-079A-4FD8-8F8C-16D055D7975A}", "YLM", "1.0", "Sound.ATools", true},
    {"XLowPass", "{326FA411-D74B-4E88-ADF1-FDC212281F49}", "YLM-QARN", "1.0", "Sound.ATools", true},
    {"Psycho1", "{E9DB84B3-E8CD-4114-97D3-4ACFCAFDD1B0}", "QARN", "1.0", "Sound.ATools", false},
    {"SndToText", "{921A7893-2D2D-4972-9C4A-15BAD63422FA}", "QARN-YLM", "1.0", "Sound.ATools",
     false},
    {"SndToScalar", "{671166A6-A84C-4125-896B-5797E06E3B9C}", "QARN", "1.0",
     "Unsupported.Sound.ATools", false},
};

CLSID ClassOf(const Component& c) {
    return tabletest::ClassOf(c);
}

TEST(AToolsLibrary, ExportsEveryComponentInTableOrder) {
    tabletest::ExpectExportsEveryLineAtItsIndex<Component>(gentest::LibraryHandle(), kComponents,
                                                           "ATools");
}

TEST(AToolsLibrary, RegistersTheBuiltComponentsAndRefusesThePendingOnes) {
    const auto getClassObject = tabletest::Export<HRESULT (*)(REFCLSID, REFIID, void**)>(
        gentest::LibraryHandle(), "DllGetClassObject");
    for (const Component& c : kComponents) {
        SCOPED_TRACE(c.name);
        tabletest::ExpectClassKey(c, !c.pending);
        gentest::Ptr<IClassFactory> factory;
        ASSERT_EQ(getClassObject(ClassOf(c), IID_IClassFactory, factory.out()), S_OK);
        gentest::Ptr<IZontaraBlockEx> block;
        EXPECT_EQ(factory->CreateInstance(nullptr, IID_IZontaraBlockEx, block.out()),
                  c.pending ? CLASS_E_CLASSNOTAVAILABLE : S_OK);
    }
}

// Passive, at most ten in a patch, one icon of the library's own and its about dialog.
TEST(AToolsLibrary, EveryBlockSharesTheLibrarysFace) {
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
        EXPECT_EQ(info->dwExecutionFlags, static_cast<DWORD>(ZTREF_PASSIVE));
        EXPECT_EQ(info->iMaxNumInstances, 10);
        ASSERT_EQ(info->iNumIcons, 1);
        const QString icon = QString(":/ZtrATools/icons/%1").arg(info->lpdwIconResource[0]);
        EXPECT_TRUE(QFile::exists(icon)) << icon.toStdString();
    }
}

TEST(AToolsLibrary, AboutBoxNamesTheLibrary) {
    int argc = 1;
    char name[] = "atools_frame_test";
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
        EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Zontara ATools Library ver. 1.1"));
        EXPECT_EQ(block->CloseAboutDlg(), S_OK);
    }
}

}  // namespace
