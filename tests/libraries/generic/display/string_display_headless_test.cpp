// The string display in a program without a Qt application: no window can be made, so the patch
// cannot run it; every command still answers.
#include <gtest/gtest.h>

#include "generic_clsids.h"
#include "generic_host.h"
#include "zontara/datatypes/generic.h"

namespace {

using gentest::GenericHost;

const ::testing::Environment* const kEnvironment =
    ::testing::AddGlobalTestEnvironment(gentest::MakeEnvironment());

TEST(StringDisplayWithoutWindows, CheckRefusesTheRunInsteadOfWaiting) {
    GenericHost host(CLSID_GenericDisplay);
    host.Connect();
    IZontaraDatatype* in = host.scheduler.SetInput(0, CLSID_DTString);
    ASSERT_EQ(host.Init(), S_OK);
    EXPECT_EQ(host.Check(), E_FAIL);
    gentest::SetStringValue(in, "nowhere to show");
    EXPECT_EQ(host.Execute(), S_OK);
    EXPECT_EQ(host.Command(4), S_OK);  // "Clear Text"
    EXPECT_EQ(host.SetInt(0, 5), S_OK);
    EXPECT_EQ(host.Done(), S_OK);
    EXPECT_EQ(host.scheduler.OpenLocks(), 0);
}

}  // namespace
