// asio.ztr as a user runs it, against a JACK server of the test's own: locked and started, it
// plays its 440 Hz sine on the JACK driver's first output, which a JACK client of the test records.
// Every stretch the client hears is the generator's sine, continued sample after sample.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "examples_support.h"
#include "jack_server.h"
#include "zontara/app/editor/patch_file.h"
#include "zontara/app/editor/patch_view.h"
#include "zontara/core/patch_data.h"

namespace examplestest {
namespace {

using AsioRunTest = ExamplesTest;

TEST_F(AsioRunTest, PlaysATuneThroughTheJackServer) {
#if defined(__SANITIZE_THREAD__)
    // libjack is not built for the thread sanitizer, which cannot see the server's hand-over
    // between the clients of one process; the sanitizer also slows the block's client past its
    // period, and the server then plays its last buffer again.
    GTEST_SKIP() << "JACK clients are not checked by the thread sanitizer";
#endif
    jacktest::JackServer server(44100, 256);
    if (server.recorder() == nullptr) {
        GTEST_SKIP() << "jackd -d dummy could not be started here, so there is no JACK server to "
                        "play to";
    }
    jacktest::Recording recording;
    ASSERT_TRUE(recording.Begin(server.recorder(), 1));
    std::string error;
    std::unique_ptr<CPatchView> pView = ztr::LoadPatchFile(ExamplesFolder() + "/asio.ztr", &error);
    ASSERT_NE(pView, nullptr) << error;
    CPatchData* pData = pView->GetPatchData();
    ASSERT_TRUE(pData->Initialize(FALSE)) << sink.Text();
    pView->OnLock();
    const bool bStarted = pData->Start() != FALSE;
    const bool bConnected =
        bStarted && jack_connect(server.recorder(), "Zontara:out_1", "recorder:in_1") == 0;
    auto heard = [&] {
        std::size_t n = 0;
        const auto taken = recording.Take();
        for (float x : taken[0]) {
            n += x != 0.0f ? 1 : 0;
        }
        return n;
    };
    const bool bPlayed = bConnected && WaitUntil([&] { return heard() >= 44100; });
    pData->Stop();
    EXPECT_TRUE(pData->Release()) << sink.Text();
    pView->OnUnlock();
    ASSERT_TRUE(bStarted) << sink.Text();
    ASSERT_TRUE(bConnected);
    ASSERT_TRUE(bPlayed) << sink.Text();

    // A sine of angular step w satisfies x[n-1] + x[n+1] = 2 cos(w) x[n]; where a generator
    // buffer was dropped or silence came between two, the phase jumps and the relation breaks
    // for a sample or two only.
    const auto samples = recording.Take()[0];
    const double twoCos = 2 * std::cos(2 * std::numbers::pi * 440.0 / 44100.0);
    std::size_t checked = 0;
    std::size_t held = 0;
    float peak = 0.0f;
    for (std::size_t n = 1; n + 1 < samples.size(); ++n) {
        if (samples[n - 1] == 0.0f || samples[n] == 0.0f || samples[n + 1] == 0.0f) {
            continue;
        }
        ++checked;
        held += std::abs(samples[n - 1] + samples[n + 1] - twoCos * samples[n]) < 1e-4 ? 1 : 0;
        peak = std::max(peak, std::abs(samples[n]));
    }
    ASSERT_GT(checked, 40000u);
    EXPECT_GT(held, checked * 99 / 100);
    EXPECT_NEAR(peak, 1.0f, 1e-3f);
}

}  // namespace
}  // namespace examplestest
