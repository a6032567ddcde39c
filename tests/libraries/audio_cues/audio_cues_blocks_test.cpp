// The cue blocks on the fake host: AudioCues' outputs, its refusal of unequal inputs and its cue
// file lines (CR CR LF, "nofile" off, any other name on); NCues' outputs at onsets and outside
// notes and its cue file; the emotion mapping and the state model reading integer and real cues,
// and refusing inputs without init data.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "audio_cues_clsids.h"
#include "sound_feed.h"
#include "sound_test_support.h"
#include "zontara/datatypes/le_codec.h"
#include "zontara/datatypes/math.h"

namespace {

using gentest::GenericHost;
using soundtest::SoundFeed;

const ::testing::Environment* const kEnvironment =
    ::testing::AddGlobalTestEnvironment(gentest::MakeEnvironment());

std::string CueFile(const std::string& name) {
    const auto path =
        std::filesystem::temp_directory_path() / (name + "_" + std::to_string(::getpid()) + ".txt");
    std::filesystem::remove(path);
    return path.string();
}

std::string ReadText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

double LastDouble(GenericHost& host, int output) {
    const auto publications = host.scheduler.Published(output);
    return publications.empty() ? NAN : ztr::le::LoadF64(publications.back().serialized.data());
}

int LastInt(GenericHost& host, int output) {
    const auto publications = host.scheduler.Published(output);
    return publications.empty() ? -1 : ztr::le::LoadI32(publications.back().serialized.data());
}

IDTScalar* AsScalar(IZontaraDatatype* object) {
    IDTScalar* scalar = nullptr;
    object->QueryInterface(IID_IDTScalar, reinterpret_cast<void**>(&scalar));
    if (scalar != nullptr) {
        scalar->Release();  // the object stays the scheduler's
    }
    return scalar;
}

// AudioCues on two profiles: three tones of 10 s at 100 Hz (as the core test takes them).
struct AudioCuesRun {
    explicit AudioCuesRun(const std::string& file, DWORD samples2 = 1000) : feed(CLSID_AudioCues) {
        feed.host.Connect();
        feed.SetInput(0, 1, 1000, 100);
        feed.SetInput(1, 1, samples2, 100);
        EXPECT_EQ(feed.host.SetText(0, file), S_OK);
        EXPECT_EQ(feed.host.Init(), S_OK);
        std::vector<float> p1(1000, 0.0f);
        for (auto [from, to, level] :
             {std::tuple{100, 150, 0.5f}, {300, 340, 0.75f}, {600, 700, 0.5f}}) {
            std::fill(p1.begin() + from, p1.begin() + to, level);
        }
        feed.Fill(0, 0, p1);
        feed.Fill(1, 0, std::vector<float>(samples2, 0.25f));
    }
    SoundFeed feed;
};

TEST(AudioCuesBlock, PutsOutItsCuesAndAppendsThemToItsFile) {
    const std::string path = CueFile("audio_cues");
    AudioCuesRun run(path);
    ASSERT_EQ(run.feed.host.Execute(), S_OK);
    ASSERT_EQ(run.feed.host.Execute(), S_OK);
    GenericHost& host = run.feed.host;
    const double tempo = LastDouble(host, 0);
    const double artsd = LastDouble(host, 1);
    const double artm = LastDouble(host, 2);
    const double sndsd = LastDouble(host, 3);
    const double sndm = LastDouble(host, 4);
    const double attvelm = LastDouble(host, 5);
    EXPECT_DOUBLE_EQ(tempo, 0.3);
    EXPECT_NEAR(artm, (0.25 + 40.0 / 300.0 + 1.0) / 3.0, 1e-6);
    EXPECT_NEAR(sndm, 1.75 / 3.0, 1e-6);
    EXPECT_GT(artsd, 0.0);
    EXPECT_GT(sndsd, 0.0);
    EXPECT_NEAR(attvelm, 87.5 / 3.0, 1e-4);
    // One line per execution, the fields in the file's order, each ending CR CR LF.
    char line[256];
    std::snprintf(line, sizeof line, "%.5f  %.5f  %.5f %.5f %.8f  %.5f \r\r\n", tempo, artm, artsd,
                  sndm, sndsd, attvelm);
    EXPECT_EQ(ReadText(path), std::string(line) + line);
    std::filesystem::remove(path);
}

TEST(AudioCuesBlock, WritesNoFileForNofileOnlyAndRefusesUnequalInputs) {
    const auto folder =
        std::filesystem::temp_directory_path() / ("cues_cwd_" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    const auto before = std::filesystem::current_path();
    std::filesystem::current_path(folder);
    {
        AudioCuesRun off("nofile");
        ASSERT_EQ(off.feed.host.Execute(), S_OK);
        AudioCuesRun capitals("NOFILE");
        ASSERT_EQ(capitals.feed.host.Execute(), S_OK);
    }
    EXPECT_FALSE(std::filesystem::exists(folder / "nofile"));
    EXPECT_TRUE(std::filesystem::exists(folder / "NOFILE"));
    std::filesystem::current_path(before);
    std::filesystem::remove_all(folder);

    AudioCuesRun unequal("nofile", 999);
    EXPECT_EQ(unequal.feed.host.Execute(), E_FAIL);
    EXPECT_EQ(unequal.feed.host.manager.Texts(ZTRM_ERROR_LEVEL),
              std::vector<std::string>{"Files have different charachteristics!\n"});
    EXPECT_TRUE(unequal.feed.host.scheduler.Published(0).empty() ||
                std::isnan(LastDouble(unequal.feed.host, 0)) ||
                LastDouble(unequal.feed.host, 0) == 0.0);
}

// NCues with two real scalar inputs.
struct NoteRun {
    explicit NoteRun(const std::string& file) : host(CLSID_NCues) {
        host.Connect();
        p1 = AsScalar(host.scheduler.SetInput(0, CLSID_DTScalar, gentest::ScalarInitData(true)));
        p2 = AsScalar(host.scheduler.SetInput(1, CLSID_DTScalar, gentest::ScalarInitData(true)));
        EXPECT_EQ(host.SetText(0, file), S_OK);
        EXPECT_EQ(host.Init(), S_OK);
        EXPECT_EQ(host.Check(), S_OK);
        EXPECT_EQ(host.Start(), S_OK);
    }
    void Frame(double a, double b) {
        p1->SetDoubleValue(a);
        p1->SetValidFlag(TRUE);
        p2->SetDoubleValue(b);
        p2->SetValidFlag(TRUE);
        EXPECT_EQ(host.Execute(), S_OK);
    }
    GenericHost host;
    IDTScalar* p1 = nullptr;
    IDTScalar* p2 = nullptr;
};

TEST(NoteCuesBlock, ReportsAtOnsetsAndWritesEveryOnsetToItsFile) {
    const std::string path = CueFile("note_cues");
    NoteRun run(path);
    run.Frame(0.5, 0.3);  // the first onset: nothing to show yet
    for (int i = 1; i <= 20; ++i) {
        run.Frame(i == 1 ? 0.6 : 0.7, 0.3);
    }
    for (int i = 21; i <= 29; ++i) {
        run.Frame(0.1, 0.3);
        EXPECT_EQ(LastInt(run.host, 5), 0);
    }
    run.Frame(0.9, 0.3);
    EXPECT_EQ(LastDouble(run.host, 0), 0.5);  // SNDLEVEL
    EXPECT_EQ(LastDouble(run.host, 1), 0.7);  // SNDMAX
    EXPECT_DOUBLE_EQ(LastDouble(run.host, 2), 200.0 / 290.0);
    EXPECT_EQ(LastDouble(run.host, 3), 290.0);
    EXPECT_DOUBLE_EQ(LastDouble(run.host, 4), 250.0);
    EXPECT_EQ(LastInt(run.host, 5), 1);
    const std::string text = ReadText(path);
    const std::string second = "290.00000  0.68966  0.50000  0.70000  250.00000\r\r\n";
    ASSERT_GE(text.size(), second.size());
    EXPECT_EQ(text.substr(text.size() - second.size()), second);
    // The first onset's line: IOI 0 and, with no interval to measure against, articulation 0.
    EXPECT_EQ(text.substr(0, text.find("\r\r\n") + 3),
              "0.00000  0.00000  0.00000  0.00000  0.00000\r\r\n");
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 2);
    std::filesystem::remove(path);

    GenericHost unlinked(CLSID_NCues);
    unlinked.Connect();
    ASSERT_EQ(unlinked.Init(), S_OK);
    EXPECT_EQ(unlinked.Check(), E_FAIL);
    EXPECT_EQ(unlinked.manager.Texts(ZTRM_ERROR_LEVEL),
              std::vector<std::string>{
                  "CNoteCues::Init -- An error occurred while getting the init data.\n"});
}

TEST(EmotionAndStateBlocks, ReadIntegerAndRealCuesAndRefuseMissingInitData) {
    const std::string noInitData =
        "CEmotional_MDS::Init -- An error occurred while getting the init data.\n";
    for (REFCLSID clsid : {CLSID_Emotional_MDS, CLSID_HMM1}) {
        GenericHost host(clsid);
        host.Connect();
        for (int i = 0; i < 5; ++i) {
            host.scheduler.SetInput(i, CLSID_DTScalar, gentest::ScalarInitData(true));
        }
        ASSERT_EQ(host.Init(), S_OK);
        EXPECT_EQ(host.Check(), E_FAIL);
        EXPECT_EQ(host.manager.Texts(ZTRM_ERROR_LEVEL), std::vector<std::string>{noInitData});
    }
    // Emotional_MDS, "Recorder": in1 an integer 3 (3.0 x 100 x cos(25.04) = 298.7 pixels right).
    GenericHost mds(CLSID_Emotional_MDS);
    mds.Connect();
    std::vector<IDTScalar*> in;
    for (int i = 0; i < 6; ++i) {
        in.push_back(
            AsScalar(mds.scheduler.SetInput(i, CLSID_DTScalar, gentest::ScalarInitData(i != 0))));
    }
    in[0]->SetIntValue(3);
    in[0]->SetValidFlag(TRUE);
    ASSERT_EQ(mds.SetInt(1, 1000), S_OK);  // step
    ASSERT_EQ(mds.Init(), S_OK);
    ASSERT_EQ(mds.Check(), S_OK);
    ASSERT_EQ(mds.Execute(), S_OK);
    EXPECT_EQ(LastInt(mds, 0), 298 + 5);
    EXPECT_EQ(LastInt(mds, 1), 307);

    // HMM1 with cues near state 1's means.
    GenericHost hmm(CLSID_HMM1);
    hmm.Connect();
    const double cues[6] = {1.53, 0.58, 0.073, 0.054, 0.00059, 0.105};
    for (int i = 0; i < 6; ++i) {
        IDTScalar* cue =
            AsScalar(hmm.scheduler.SetInput(i, CLSID_DTScalar, gentest::ScalarInitData(true)));
        cue->SetDoubleValue(cues[i]);
        cue->SetValidFlag(TRUE);
    }
    ASSERT_EQ(hmm.Init(), S_OK);
    ASSERT_EQ(hmm.Check(), S_OK);
    ASSERT_EQ(hmm.Execute(), S_OK);
    EXPECT_EQ(LastInt(hmm, 0), 1);
    EXPECT_GT(LastInt(hmm, 1), 20);
    for (int w = 0; w < 6; ++w) {
        ASSERT_EQ(hmm.SetDouble(w, 0.0), S_OK);
    }
    ASSERT_EQ(hmm.Execute(), S_OK);
    EXPECT_EQ(LastInt(hmm, 0), 4);
    EXPECT_EQ(LastInt(hmm, 1), 0);
}

}  // namespace
