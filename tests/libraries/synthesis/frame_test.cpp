// The component table of the sound synthesis library, its registration and what every block of
// it shares, seen through the plug-in exports, the registry and the class factory.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QString>
#include <string>
#include <vector>

#include "block_table_checks.h"
#include "generic_environment.h"
#include "generic_host.h"
#include "library_table_checks.h"
#include "synthesis_clsids.h"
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
    // The block's face: its icons (amplitude, then frequency), how it runs and its output.
    std::vector<DWORD> icons;
    DWORD executionFlags;  // 2 polling, 4 passive
    const char* output;
};

// The whole table, in component-index order.
const Component kComponents[] = {
    {"Audio2Double",
     "{D9C34956-1AD1-4CDA-B727-5FFB4C4E4266}",
     "Brevalcorp",
     "1.0",
     "Sound.Synthesis",
     {22002},
     4,
     "Scalar Out"},
    {"MIDI_Adsr",
     "{29A5050D-04BF-416A-A4D1-0C38814F79AB}",
     "Brevalcorp",
     "1.0",
     "Sound.Synthesis",
     {22014, 22003},
     2,
     "Ampl. env."},
    {"MIDI_PolyAdsr",
     "{7E105616-1D88-46DD-8A61-940CFF285BC0}",
     "Brevalcorp",
     "1.0",
     "Sound.Synthesis",
     {22015, 22004},
     2,
     "Amps. env."},
};

CLSID ClassOf(const Component& c) {
    return tabletest::ClassOf(c);
}

TEST(SynthesisLibrary, ExportsEveryComponentInTableOrderAndRegistersThem) {
    tabletest::ExpectExportsEveryLineAtItsIndex<Component>(gentest::LibraryHandle(), kComponents,
                                                           "SoundSynthesis");
    for (const Component& c : kComponents) {
        SCOPED_TRACE(c.name);
        tabletest::ExpectClassKey(c, true);
    }
}

TEST(SynthesisLibrary, EveryBlockShowsItsIconsAndRunsAsDeclared) {
    for (const Component& c : kComponents) {
        SCOPED_TRACE(c.name);
        gentest::Ptr<IZontaraBlockEx> block = gentest::CreateBlock(ClassOf(c));
        ASSERT_TRUE(block);
        ZTR_BLOCK_INFO* info = nullptr;
        ASSERT_EQ(block->GetBlockInfo(&info), S_OK);
        EXPECT_EQ(info->dwExecutionFlags, c.executionFlags);
        EXPECT_NE(info->dwGuiFlags & ZTRGF_ABOUT_DIALOG, 0u);
        EXPECT_EQ(info->iMaxNumInstances, 0);
        ASSERT_EQ(info->iNumOutputs, 1);
        EXPECT_STREQ(info->pOutput[0].pchName, c.output);
        ASSERT_EQ(
            std::vector<DWORD>(info->lpdwIconResource, info->lpdwIconResource + info->iNumIcons),
            c.icons);
        for (DWORD icon : c.icons) {
            const QString path = QString(":/ZtrSoundSynthesis/icons/%1").arg(icon);
            EXPECT_TRUE(QFile::exists(path)) << path.toStdString();
        }
    }
}

// The parameters both envelope blocks declare, then MIDI_PolyAdsr's count of voices.
std::vector<soundtest::ParamRow> EnvelopeParams(bool voices) {
    std::vector<soundtest::ParamRow> rows{
        {0, "Frame rate (msec)", nullptr, ZTRP_INTEGER_PARAM, 26, 5, 1000, 25},
        {1, "ADSR type", nullptr, ZTRP_COMBO_PARAM, 2, 0, 0, 0},
        {2, "a0", "[0-1]", ZTRP_DOUBLE_PARAM, 30, 0, 1, 0.0},
        {3, "a1", "[0-1]", ZTRP_DOUBLE_PARAM, 30, 0, 1, 1.0},
        {4, "a2", "[0-1]", ZTRP_DOUBLE_PARAM, 31, 0, 1, 0.8},
        {5, "a3", "[0-1]", ZTRP_DOUBLE_PARAM, 30, 0, 1, 0.0},
        {6, "Ta", "msec", ZTRP_INTEGER_PARAM, 15, 0, 0, 0},
        {7, "Td", "msec", ZTRP_INTEGER_PARAM, 15, 0, 0, 0},
        {8, "Tr", "msec", ZTRP_INTEGER_PARAM, 15, 0, 0, 0}};
    if (voices) {
        rows.push_back({9, "N. of voices", nullptr, ZTRP_INTEGER_PARAM, 10, 1, 0, 1});
    }
    return rows;
}

TEST(SynthesisLibrary, EveryBlockDeclaresItsPinsAndParameters) {
    using soundtest::PinRow;
    const std::vector<PinRow> midi{{"In_MIDIBUFFER", 1}};
    struct Face {
        const CLSID* clsid;
        std::vector<PinRow> inputs;
        std::vector<soundtest::ParamRow> params;
    } faces[] = {{&CLSID_SynthesisAudio2Double, {{"Audio In", 1}}, {}},
                 {&CLSID_SynthesisMIDIAdsr, midi, EnvelopeParams(false)},
                 {&CLSID_SynthesisMIDIPolyAdsr, midi, EnvelopeParams(true)}};
    for (std::size_t i = 0; i < std::size(faces); ++i) {
        gentest::Ptr<IZontaraBlockEx> block = gentest::CreateBlock(*faces[i].clsid);
        ASSERT_TRUE(block);
        const std::vector<PinRow> outputs{{kComponents[i].output, 0}};
        soundtest::ExpectPins(block.get(), faces[i].inputs, outputs);
        soundtest::ExpectParams(block.get(), faces[i].params);
    }
}

TEST(SynthesisLibrary, AboutBoxNamesTheLibrary) {
    int argc = 1;
    char name[] = "synthesis_frame_test";
    char* argv[] = {name, nullptr};
    QApplication application(argc, argv);
    for (const Component& c : kComponents) {
        SCOPED_TRACE(c.name);
        gentest::Ptr<IZontaraBlockEx> block = gentest::CreateBlock(ClassOf(c));
        HWND window = nullptr;
        ASSERT_EQ(block->OpenAboutDlg(&window), S_OK);
        auto* dialog = qobject_cast<QDialog*>(static_cast<QObject*>(window));
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->windowTitle(), QStringLiteral("About Sound Synthesis Blocks"));
        EXPECT_EQ(block->CloseAboutDlg(), S_OK);
    }
}

}  // namespace
