// The effect record a plug-in's "main" hands out is checked before the host builds anything on
// it: a record with negative or impossible counts, or without the calls the host makes, is
// refused with its reason and the library unloaded, never used.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "vst_effect.h"

namespace {

using ztr::vst::Effect;

TEST(EffectRecord, ADamagedRecordIsRefusedWithItsReason) {
    const struct {
        const char* damage;
        const char* reason;
    } cases[] = {
        {"negative inputs", "it declares a negative or impossible number of channels"},
        {"negative outputs", "it declares a negative or impossible number of channels"},
        {"no dispatcher", "it has no dispatcher"},
        {"negative parameters",
         "it declares a negative or impossible number of parameters or programs"},
        {"huge programs", "it declares a negative or impossible number of parameters or programs"},
        {"parameters without calls", "it has parameters but no calls to set or get them"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.damage);
        ASSERT_EQ(::setenv("ZTR_TEST_BROKEN_RECORD", c.damage, 1), 0);
        Effect effect;
        std::string reason;
        EXPECT_EQ(effect.Load(ZTR_BROKEN_PLUGIN_PATH, &reason), Effect::LoadResult::kBadRecord);
        EXPECT_EQ(reason, c.reason);
        EXPECT_FALSE(effect.IsOpen());
    }
    ASSERT_EQ(::unsetenv("ZTR_TEST_BROKEN_RECORD"), 0);
    Effect sound;
    std::string reason;
    EXPECT_EQ(sound.Load(ZTR_BROKEN_PLUGIN_PATH, &reason), Effect::LoadResult::kLoaded) << reason;
    EXPECT_EQ(sound.Record().numInputs, 2);
}

}  // namespace
