#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "flow_host.h"
#include "generic_clsids.h"
#include "zontara/datatypes/generic.h"

namespace {

const ::testing::Environment* const kEnvironment =
    ::testing::AddGlobalTestEnvironment(gentest::MakeEnvironment());

using gentest::FlowHost;

// A decoupler fed with strings, initialised and started.
class DecouplerTest : public ::testing::Test {
protected:
    void SetUp() override {
        host.Connect();
        host.scheduler.SetInput(0, CLSID_DTString);
    }
    void Begin(bool canLoseData) {
        ASSERT_EQ(host.SetInt(0, canLoseData ? 1 : 0), S_OK);
        ASSERT_EQ(host.Init(), S_OK);
        ASSERT_TRUE(host.scheduler.HasCallback(0));
        ASSERT_EQ(host.Start(), S_OK);
    }
    void TearDown() override {
        host.Stop();
        host.Done();
        EXPECT_EQ(host.scheduler.OpenLocks(), 0);
    }

    FlowHost host{CLSID_GenericDecoupler};
};

TEST_F(DecouplerTest, LosingDataKeepsOnlyTheNewestWaitingValue) {
    Begin(true);
    for (const char* text : {"a", "b", "c"}) {
        host.scheduler.DeliverText(0, text);
    }
    host.RunWoken();
    EXPECT_EQ(host.Texts(0), (std::vector<std::string>{"c"}));
}

TEST_F(DecouplerTest, LosslessOutputsEveryValueInOrderOnePerPass) {
    Begin(false);
    EXPECT_TRUE(host.scheduler.TakeWake());  // the start's own wake
    for (const char* text : {"a", "b", "c"}) {
        host.scheduler.DeliverText(0, text);
    }
    EXPECT_EQ(host.RunWoken(), 3);
    EXPECT_EQ(host.Texts(0), (std::vector<std::string>{"a", "b", "c"}));
}

TEST_F(DecouplerTest, TurningLossOnDropsThePendingValues) {
    Begin(false);
    host.scheduler.DeliverText(0, "a");
    host.scheduler.DeliverText(0, "b");
    ASSERT_EQ(host.SetInt(0, 1), S_OK);
    EXPECT_EQ(host.manager.Calls().back(), "SetIcon 0");
    host.RunWoken();
    EXPECT_TRUE(host.Texts(0).empty());
    ASSERT_EQ(host.SetInt(0, 0), S_OK);
    EXPECT_EQ(host.manager.Calls().back(), "SetIcon 1");
}

// A producer on its own thread while the block's scheduler runs its passes.
class DecouplerThreads : public DecouplerTest, public ::testing::WithParamInterface<bool> {};

TEST_P(DecouplerThreads, OutputsProducerValuesInOrder) {
    constexpr int kValues = 300;
    bool canLoseData = GetParam();
    Begin(canLoseData);
    std::atomic<bool> done{false};
    std::thread producer([&] {
        for (int i = 0; i < kValues; ++i) {
            host.scheduler.DeliverText(0, std::to_string(i));
        }
        done = true;
    });
    while (!done) {
        host.RunWoken();
    }
    producer.join();
    host.RunWoken();

    std::vector<std::string> texts = host.Texts(0);
    if (!canLoseData) {
        ASSERT_EQ(texts.size(), static_cast<size_t>(kValues));
    }
    ASSERT_FALSE(texts.empty());
    EXPECT_EQ(texts.back(), std::to_string(kValues - 1));
    for (size_t i = 1; i < texts.size(); ++i) {
        EXPECT_LT(std::stoi(texts[i - 1]), std::stoi(texts[i]));
    }
}

INSTANTIATE_TEST_SUITE_P(CanLoseData, DecouplerThreads, ::testing::Bool());

TEST(Coupler, PublishesInputZeroEveryPassAndInputOneWhenItArrived) {
    FlowHost host(CLSID_GenericCoupler);
    host.Connect();
    ZTR_BLOCK_INFO* info = host.Info();
    EXPECT_EQ(info->pOutput[0].iInPlaceNdx, 0);
    EXPECT_EQ(info->pOutput[1].iInPlaceNdx, 1);
    host.scheduler.SetInput(0, CLSID_DTString);
    host.scheduler.SetInput(1, CLSID_DTString);
    ASSERT_EQ(host.Init(), S_OK);
    host.scheduler.DeliverText(0, "zero");
    EXPECT_EQ(host.RunWoken(), 1);
    host.scheduler.DeliverText(1, "one");
    host.scheduler.DeliverText(0, "again");
    EXPECT_EQ(host.RunWoken(), 1);
    EXPECT_EQ(host.Texts(0), (std::vector<std::string>{"zero", "again"}));
    EXPECT_EQ(host.Texts(1), (std::vector<std::string>{"one"}));
    host.Done();
}

}  // namespace
