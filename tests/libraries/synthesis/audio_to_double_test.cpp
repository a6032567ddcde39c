// Audio2Double: one number per sound buffer, its first channel's first sample.
#include <gtest/gtest.h>

#include "generic_environment.h"
#include "sound_feed.h"
#include "synthesis_clsids.h"
#include "zontara/datatypes/math.h"

namespace {

TEST(Audio2Double, SendsTheFirstSampleOfEachBuffer) {
    soundtest::SoundFeed feed(CLSID_SynthesisAudio2Double);
    feed.host.Connect();
    feed.SetInput(0, 2, 8, 8000);
    ASSERT_EQ(feed.host.Init(), S_OK);
    EXPECT_EQ(feed.host.scheduler.OutputInitData(0), (gentest::Bytes{1, 0, 0, 0}));
    for (float first : {0.25f, -0.75f}) {
        feed.Fill(0, 0, {first, 0.5f});
        feed.Fill(0, 1, {0.125f});
        ASSERT_EQ(feed.host.Execute(), S_OK);
    }
    EXPECT_EQ(feed.Publications(), 2);
    void* typed = nullptr;
    IZontaraDatatype* output = feed.host.scheduler.Output(0);
    ASSERT_EQ(output->QueryInterface(IID_IDTScalar, &typed), S_OK);
    output->Release();
    double value = 0.0;
    static_cast<IDTScalar*>(typed)->GetDoubleValue(&value);
    EXPECT_EQ(value, -0.75);
    LONG valid = FALSE;
    static_cast<IDTScalar*>(typed)->GetValidFlag(&valid);
    EXPECT_TRUE(valid);
    feed.host.Done();
}

}  // namespace
