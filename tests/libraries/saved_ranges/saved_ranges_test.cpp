// Blocks whose parameter ranges follow another parameter, saved in a patch and opened again: every
// value comes back as it was saved (none cut to the range the block had before the parameter it
// follows was loaded), and the reopened patch plays with it. MIDI_Adsr and MIDI_PolyAdsr in
// "Freq." take levels from 0.5 to 2.0, a real-time MessageGenerator functions from 0 to 15, and
// FFTCues as many MFCCs as it has mel filters.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "datatype_test_support.h"
#include "engine_fakes.h"
#include "example_builder.h"
#include "midi_clsids.h"
#include "sound_analysis_clsids.h"
#include "synthesis_clsids.h"
#include "temp_folder.h"
#include "zontara/app/editor/block_view.h"
#include "zontara/app/editor/patch_file.h"
#include "zontara/app/editor/patch_view.h"
#include "zontara/core/block_instance.h"
#include "zontara/core/channel.h"
#include "zontara/core/manager.h"
#include "zontara/core/param_value.h"
#include "zontara/core/patch_data.h"
#include "zontara/datatypes/math.h"
#include "zontara/datatypes/sound.h"

namespace {

[[maybe_unused]] auto* const g_environment =
    ::testing::AddGlobalTestEnvironment(new dttest::RegisteredLibraries(
        {ZTR_MATH_DATATYPE_PATH, ZTR_GENERIC_DATATYPE_PATH, ZTR_SOUND_DATATYPE_PATH,
         ZTR_SOUND_ANALYSIS_DATATYPE_PATH, ZTR_MIDI_LIBRARY_PATH, ZTR_SYNTHESIS_LIBRARY_PATH,
         ZTR_SOUND_ANALYSIS_LIBRARY_PATH}));

using ztr::examples::ExampleBuilder;

// MessageGenerator (periodic): Period, then MsgType, Channel (the function of a real-time
// message), Byte1, Byte2.
enum { kPeriod, kMsgType, kChannel, kByte1, kByte2 };
constexpr int kNoteOn = 1;
constexpr int kRealTime = 7;
// MIDI_Adsr and MIDI_PolyAdsr.
enum { kAdsrType = 1, kA0, kA1, kA2, kA3, kVoices = 9 };
constexpr int kFreq = 1;
// FFTCues.
enum { kMatrixCue = 2, kFilters, kCoefficients };
constexpr int kMfcc = 1;

constexpr int kA4 = 69;  // 440 Hz

// Waits (on real threads) until the condition holds; false if it never does in 30 s.
bool WaitUntil(const std::function<bool()>& condition) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

class SavedRanges : public ::testing::Test {
protected:
    SavedRanges() {
        manager.SetHost(&host);
        manager.Initialize(&sink);
        CPatchView::SetApplicationManager(&manager);
    }
    ~SavedRanges() override {
        CPatchView::SetApplicationManager(nullptr);
        manager.Uninitialize();
        manager.SetHost(nullptr);
    }

    // The patch the builder makes, saved to a file and opened again from it.
    std::unique_ptr<CPatchView> SavedAndOpened(const std::function<void(ExampleBuilder&)>& make) {
        std::string error;
        {
            CPatchView made;
            ExampleBuilder builder(manager, made);
            make(builder);
            EXPECT_FALSE(builder.Failed()) << builder.GetError() << sink.Text();
            EXPECT_TRUE(ztr::SavePatchFile(m_path, made, &error)) << error;
        }
        std::unique_ptr<CPatchView> opened = ztr::LoadPatchFile(m_path, &error);
        EXPECT_NE(opened, nullptr) << error;
        return opened;
    }

    static CBlockInstance* Instance(CPatchView& view, const std::string& label) {
        for (CObjectView* pObject : view.GetObjects()) {
            auto* pBlock = dynamic_cast<CBlockView*>(pObject);
            if (pBlock != nullptr && pBlock->GetBlockInstance()->GetLabel() == label)
                return pBlock->GetBlockInstance();
        }
        ADD_FAILURE() << "no block " << label;
        return nullptr;
    }

    static CParamValue Param(CBlockInstance* pInstance, int ID) {
        CParamValue value;
        if (pInstance != nullptr) {
            EXPECT_EQ(pInstance->GetParam(ID, &value), S_OK);
        }
        return value;
    }

    // Locks and starts the patch, waits until `until` holds, stops, and runs `read` on the
    // outputs as the last pass left them before the patch is released and unlocked.
    void Run(CPatchView& view, const std::function<bool()>& until,
             const std::function<void()>& read) {
        CPatchData* pData = view.GetPatchData();
        ASSERT_TRUE(pData->Initialize(FALSE)) << sink.Text();
        view.OnLock();
        EXPECT_TRUE(pData->Start()) << sink.Text();
        const bool bReached = WaitUntil(until);
        pData->Stop();
        EXPECT_TRUE(bReached) << sink.Text();
        if (bReached)
            read();
        EXPECT_TRUE(pData->Release()) << sink.Text();
        view.OnUnlock();
    }

    enginefakes::MessageLog sink{true};
    enginefakes::RecordingHost host;
    CManager manager;

private:
    std::filesystem::path m_folder = tempfolder::OwnTempFolder("ztr-saved-ranges");
    std::string m_path = (m_folder / "ranges.ztr").string();
};

// How often the block's output has been written since the patch started.
DWORD Written(CBlockInstance* pInstance, int nOutput) {
    const CChannel* pChannel = pInstance->GetOutputChannel(nOutput);
    return pChannel != nullptr ? pChannel->GetCounter() : 0;
}

// The block's output 0 as a double: a scalar's value, a matrix's first element.
double ScalarOut(CBlockInstance* pInstance) {
    double value = -1.0;
    auto* pScalar = static_cast<IDTScalar*>(pInstance->LockOutput(0));
    if (pScalar != nullptr)
        pScalar->GetDoubleValue(&value);
    pInstance->UnlockOutput(0, 0);
    return value;
}

double MatrixOut(CBlockInstance* pInstance) {
    double value = -1.0;
    auto* pMatrix = static_cast<IDTMatrix*>(pInstance->LockOutput(0));
    if (pMatrix != nullptr)
        pMatrix->GetDoubleValue(0, 0, &value);
    pInstance->UnlockOutput(0, 0);
    return value;
}

// A note-on of A4 every 10 ms, as a buffer, into an envelope of each kind in "Freq." with every
// level at the one saved; the reopened patch sustains A4 at that multiple of 440 Hz.
TEST_F(SavedRanges, AFreqEnvelopeKeepsItsLevelsAboveOneAndPlaysThem) {
    for (double level : {1.5, 2.0}) {
        SCOPED_TRACE(level);
        const CParamValue saved(level);
        std::unique_ptr<CPatchView> opened = SavedAndOpened([&](ExampleBuilder& b) {
            CBlockView* pNotes = b.Block(CLSID_MidiMessageGenerator, "notes", POINT{60, 100},
                                         {{kPeriod, CParamValue(10)},
                                          {kMsgType, CParamValue(kNoteOn)},
                                          {kChannel, CParamValue(1)},
                                          {kByte1, CParamValue(kA4)},
                                          {kByte2, CParamValue(100)}});
            CBlockView* pBuffer = b.Block(CLSID_MidiMessageToBuffer, "buffer", POINT{200, 100});
            b.Link(pNotes, 0, pBuffer, 0);
            b.Link(pNotes, 0, pBuffer, 1);
            const ztr::examples::Setting levels[] = {
                {kA0, saved}, {kA1, saved}, {kA2, saved}, {kA3, saved}};
            CBlockView* pMono = b.Block(
                CLSID_SynthesisMIDIAdsr, "mono", POINT{340, 60},
                {{kAdsrType, CParamValue(kFreq)}, levels[0], levels[1], levels[2], levels[3]});
            CBlockView* pPoly = b.Block(CLSID_SynthesisMIDIPolyAdsr, "poly", POINT{340, 160},
                                        {{kAdsrType, CParamValue(kFreq)},
                                         levels[0],
                                         levels[1],
                                         levels[2],
                                         levels[3],
                                         {kVoices, CParamValue(1)}});
            b.Link(pBuffer, 0, pMono, 0);
            b.Link(pBuffer, 0, pPoly, 0);
        });
        ASSERT_NE(opened, nullptr);
        CBlockInstance* pMono = Instance(*opened, "mono");
        CBlockInstance* pPoly = Instance(*opened, "poly");
        ASSERT_TRUE(pMono != nullptr && pPoly != nullptr);
        for (CBlockInstance* pInstance : {pMono, pPoly}) {
            SCOPED_TRACE(pInstance->GetLabel());
            EXPECT_EQ(Param(pInstance, kAdsrType).GetInt(), kFreq);
            for (int ID : {kA0, kA1, kA2, kA3})
                EXPECT_EQ(Param(pInstance, ID).GetDouble(), level) << "a" << ID - kA0;
        }
        EXPECT_EQ(sink.Text().find("out of range"), std::string::npos) << sink.Text();

        // Every frame reads the buffer on its input: the frames after the first buffer with the
        // note sustain it.
        CBlockInstance* pBuffer = Instance(*opened, "buffer");
        DWORD nFramesBefore = 0;
        Run(
            *opened,
            [&] {
                if (nFramesBefore == 0 && Written(pBuffer, 0) > 0)
                    nFramesBefore = std::max(Written(pMono, 0), Written(pPoly, 0)) + 1;
                return nFramesBefore != 0 && Written(pMono, 0) > nFramesBefore &&
                       Written(pPoly, 0) > nFramesBefore;
            },
            [&] {
                EXPECT_DOUBLE_EQ(ScalarOut(pMono), 440.0 * level);
                EXPECT_DOUBLE_EQ(MatrixOut(pPoly), 440.0 * level);
            });
    }
}

// A real-time MessageGenerator sends function 0 (0xF0), below the channels' 1 to 16; FFTCues with
// 40 mel filters gives 35 MFCCs, above the 30 filters it starts with. Both come back and play.
TEST_F(SavedRanges, ValuesOutsideTheRangeTheBlockStartsWithComeBackAndPlay) {
    std::unique_ptr<CPatchView> opened = SavedAndOpened([](ExampleBuilder& b) {
        b.Block(CLSID_MidiMessageGenerator, "clock", POINT{60, 60},
                {{kPeriod, CParamValue(10)},
                 {kMsgType, CParamValue(kRealTime)},
                 {kChannel, CParamValue(0)}});
        CBlockView* pTone = b.Block(CLSID_SoundAnalysisSPLTone, "tone", POINT{60, 160});
        CBlockView* pFft = b.Block(CLSID_SoundAnalysis1DFFT, "spectra", POINT{200, 160});
        CBlockView* pCues = b.Block(CLSID_SoundAnalysisFFTCues, "cues", POINT{340, 160},
                                    {{kMatrixCue, CParamValue(kMfcc)},
                                     {kFilters, CParamValue(40)},
                                     {kCoefficients, CParamValue(35)}});
        b.Link(pTone, 0, pFft, 0);
        b.Link(pFft, 0, pCues, 0);
    });
    ASSERT_NE(opened, nullptr);
    CBlockInstance* pClock = Instance(*opened, "clock");
    CBlockInstance* pCues = Instance(*opened, "cues");
    ASSERT_TRUE(pClock != nullptr && pCues != nullptr);
    EXPECT_EQ(Param(pClock, kMsgType).GetInt(), kRealTime);
    EXPECT_EQ(Param(pClock, kChannel).GetInt(), 0);
    EXPECT_EQ(Param(pCues, kFilters).GetInt(), 40);
    EXPECT_EQ(Param(pCues, kCoefficients).GetInt(), 35);
    EXPECT_EQ(sink.Text().find("out of range"), std::string::npos) << sink.Text();

    constexpr int kMatrixCues = 1;
    Run(
        *opened, [&] { return Written(pClock, 0) > 0 && Written(pCues, kMatrixCues) > 0; },
        [&] {
            ZTR_MIDIMESSAGE message{};
            auto* pMessage = static_cast<IDTMIDIMessage*>(pClock->LockOutput(0));
            ASSERT_NE(pMessage, nullptr);
            pMessage->GetMessage(&message);
            pClock->UnlockOutput(0, 0);
            EXPECT_EQ(static_cast<unsigned char>(message.StatusByte), 0xF0);

            void* pInit = nullptr;
            auto* pMatrix = static_cast<IDTMatrix*>(pCues->LockOutput(kMatrixCues));
            ASSERT_NE(pMatrix, nullptr);
            pMatrix->GetInitData(&pInit);
            ASSERT_NE(pInit, nullptr);
            EXPECT_EQ(static_cast<ZTR_MATRIX_INIT_DATA*>(pInit)->nRow, 35);
            pCues->UnlockOutput(kMatrixCues, 0);
        });
}

}  // namespace
