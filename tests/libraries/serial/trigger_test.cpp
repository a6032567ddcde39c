// Trigger: one publication of its input per "Pulse", with the icon showing the waiting pulse.
#include <gtest/gtest.h>

#include "generic_host.h"
#include "serial_clsids.h"
#include "zontara/datatypes/generic.h"

namespace {

TEST(Trigger, EachPulsePassesTheNextInputOnce) {
    gentest::GenericHost host(CLSID_SerialTrigger);
    host.Connect();
    auto* input = host.scheduler.SetInput(0, CLSID_DTString);
    ASSERT_EQ(host.Init(), S_OK);
    ASSERT_EQ(host.Start(), S_OK);
    gentest::SetStringValue(input, "before");
    ASSERT_EQ(host.Execute(), S_OK);
    EXPECT_TRUE(host.scheduler.Published(0).empty());
    ASSERT_EQ(host.Command(0), S_OK);
    EXPECT_EQ(host.manager.Calls(), std::vector<std::string>{"SetIcon 1"});
    gentest::SetStringValue(input, "after");
    ASSERT_EQ(host.Execute(), S_OK);
    ASSERT_EQ(host.Execute(), S_OK);
    const auto published = host.scheduler.Published(0);
    ASSERT_EQ(published.size(), 1u);
    EXPECT_EQ(gentest::TextOf(published[0]), "after");
    EXPECT_EQ(host.manager.Calls(), (std::vector<std::string>{"SetIcon 1", "SetIcon 0"}));
    // The command has no value, and reading it still succeeds.
    ZTR_PARAM_VALUE value{};
    EXPECT_EQ(host.block()->GetParam(0, &value), S_OK);
    EXPECT_EQ(host.block()->GetParam(1, &value), E_FAIL);
    host.Stop();
    host.Done();
}

}  // namespace
