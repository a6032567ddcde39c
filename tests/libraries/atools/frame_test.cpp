// The component table of the audio tool library, its registration and what every block of it
// shares, seen through the plug-in exports, the registry and the class factory.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QString>
#include <string>
#include <vector>

#include "atools_clsids.h"
#include "block_table_checks.h"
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
    // The block's face: its one icon and its most instances in a patch (0: no limit).
    DWORD icon;
    int maxInstances;
};

// The whole table, in component-index order.
const Component kComponents[] = {
    {"BigBuffer", "{8392E5D3-B905-4D40-91A6-36A4CC283217}", "QARN", "1.0", "Sound.ATools", false,
     22011, 10},
    {"DelayLine", "{0803940A-5F4F-4E6C-AED5-209D067CAFA3}", "QARN-YLM", "1.0",
     "Unsupported.Sound.ATools", false, 22008, 10},
    {"LogBuffer", "{3013CB0B-776B-47BD-BA79-0CB67B062523}", "YLM", "1.0", "Sound.ATools", false,
     22006, 10},
    {"Norma", "{4712DA04-7FE9-494B-B62B-8E69E7078410}", "qarn-ylm", "1.0", "Sound.ATools", false,
     22009, 10},
    {"Squared", "{60D6D8DE-CE39-483F-A3A8-A1F07A460B41}", "YLM", "1.0", "Sound.ATools", false,
     22004, 0},
    {"SoundDiff", "{56B1EB49-079A-4FD8-8F8C-16D055D7975A}", "YLM", "1.0", "Sound.ATools", false,
     22005, 10},
    {"XLowPass", "{326FA411-D74B-4E88-ADF1-FDC212281F49}", "YLM-QARN", "1.0", "Sound.ATools", false,
     22003, 0},
    {"Psycho1", "{E9DB84B3-E8CD-4114-97D3-4ACFCAFDD1B0}", "QARN", "1.0", "Sound.ATools", false,
     22010, 10},
    {"SndToText", "{921A7893-2D2D-4972-9C4A-15BAD63422FA}", "QARN-YLM", "1.0", "Sound.ATools",
     false, 22007, 10},
    {"SndToScalar", "{671166A6-A84C-4125-896B-5797E06E3B9C}", "QARN", "1.0",
     "Unsupported.Sound.ATools", false, 22002, 10},
};

CLSID ClassOf(const Component& c) {
    return tabletest::ClassOf(c);
}

TEST(AToolsLibrary, ExportsEveryComponentInTableOrder) {
    tabletest::ExpectExportsEveryLineAtItsIndex<Component>(gentest::LibraryHandle(), kComponents,
                                                           "ATools");
}

// Self-registration writes every built block and leaves out the pending lines, whose blocks the
// factory refuses to make.
TEST(AToolsLibrary, RegistersTheBuiltComponents) {
    const auto getClassObject = tabletest::Export<HRESULT (*)(REFCLSID, REFIID, void**)>(
        gentest::LibraryHandle(), "DllGetClassObject");
    for (const Component& c : kComponents) {
        SCOPED_TRACE(c.name);
        tabletest::ExpectClassKey(c, !c.pending);
        if (c.pending) {
            gentest::Ptr<IClassFactory> factory;
            ASSERT_EQ(getClassObject(ClassOf(c), IID_IClassFactory, factory.out()), S_OK);
            gentest::Ptr<IZontaraBlockEx> block;
            EXPECT_EQ(factory->CreateInstance(nullptr, IID_IZontaraBlockEx, block.out()),
                      CLASS_E_CLASSNOTAVAILABLE);
            EXPECT_FALSE(block);
        }
    }
}

// Every block is passive, with the library's about box, its own icon and its instance limit.
TEST(AToolsLibrary, EveryBlockIsPassiveWithItsIconAndInstanceLimit) {
    for (const Component& c : kComponents) {
        if (c.pending)
            continue;
        SCOPED_TRACE(c.name);
        gentest::Ptr<IZontaraBlockEx> block = gentest::CreateBlock(ClassOf(c));
        ASSERT_TRUE(block);
        ZTR_BLOCK_INFO* info = nullptr;
        ASSERT_EQ(block->GetBlockInfo(&info), S_OK);
        EXPECT_EQ(info->dwSchedulerFlags, 2u);
        EXPECT_EQ(info->dwExecutionFlags, 4u);
        EXPECT_NE(info->dwGuiFlags & ZTRGF_ABOUT_DIALOG, 0u);
        EXPECT_EQ(info->iMaxNumInstances, c.maxInstances);
        ASSERT_EQ(info->iNumIcons, 1);
        EXPECT_EQ(info->lpdwIconResource[0], c.icon);
        const QString icon = QString(":/ZtrATools/icons/%1").arg(c.icon);
        EXPECT_TRUE(QFile::exists(icon)) << icon.toStdString();
    }
}

using soundtest::ParamRow;
using soundtest::PinRow;

// Each block's pins and parameters; the inputs' flags: 1 required for initialisation, 3 also for
// execution.
struct BlockFace {
    const CLSID* clsid;
    std::vector<PinRow> inputs;
    std::vector<PinRow> outputs;
    std::vector<ParamRow> params;
};

TEST(AToolsLibrary, EveryBlockDeclaresItsPinsAndParameters) {
    const BlockFace faces[] = {
        {&CLSID_AToolsBigBuffer,
         {{"InBuffer", 3}},
         {{"OutBuffer", 0}},
         {{0, "Total_Buffer_Length", "s", ZTRP_DOUBLE_PARAM, 10, 0.5, 0, 4.0},
          {1, "Buffer mode", nullptr, ZTRP_COMBO_PARAM, 2, 0, 0, 0}}},
        {&CLSID_AToolsDelayLine,
         {{"InBuffer", 1}},
         {{"OutBuffer", 0}},
         {{0, "Value", nullptr, ZTRP_INTEGER_PARAM, 7, 0, 0, 0},
          {1, "Type", nullptr, ZTRP_COMBO_PARAM, 6, 0, 0, 0}}},
        {&CLSID_AToolsLogBuffer, {{"InBuffer", 1}}, {{"OutBuffer", 0}}, {}},
        {&CLSID_AToolsNorma,
         {{"InBuffer", 3}},
         {{"OutBuffer", 0}},
         {{0, "Max", nullptr, ZTRP_DOUBLE_PARAM, 6, 0, 0, 0.0},
          {1, "Level", nullptr, ZTRP_DOUBLE_PARAM, 6, 0, 0, 1.0}}},
        {&CLSID_AToolsSquared, {{"InBuffer", 3}}, {{"OutBuffer", 0, 0}}, {}},
        {&CLSID_AToolsSoundDiff,
         {{"InBuff1", 1}, {"InBuff2", 1}},
         {{"OutBuff", 0}},
         {{0, "Operations", nullptr, ZTRP_COMBO_PARAM, 6, 0, 0, 1}}},
        {&CLSID_AToolsXLowPass,
         {{"InBuff", 1}},
         {{"OutBuff", 0}},
         {{0, "fc", nullptr, ZTRP_DOUBLE_PARAM, 15, 0.0, 0, 2000.0},
          {1, "NFilter", nullptr, ZTRP_INTEGER_PARAM, 14, 1, 0, 1},
          {2, "Reset", nullptr, ZTRP_COMMAND_PARAM, 4, 0, 0, 0}}},
    };
    for (const BlockFace& face : faces) {
        gentest::Ptr<IZontaraBlockEx> block = gentest::CreateBlock(*face.clsid);
        ASSERT_TRUE(block);
        soundtest::ExpectPins(block.get(), face.inputs, face.outputs);
        soundtest::ExpectParams(block.get(), face.params);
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
