#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "flow_host.h"
#include "generic_clsids.h"
#include "zontara/datatypes/generic.h"

namespace {

using gentest::FlowHost;

bool Contains(const std::vector<std::string>& items, const std::string& item) {
    return std::find(items.begin(), items.end(), item) != items.end();
}

// A passive buffer block on a string input; Feed sets the input and runs one pass.
class BufferTest : public ::testing::Test {
protected:
    void Open(REFCLSID clsid) {
        host = std::make_unique<FlowHost>(clsid);
        host->Connect();
        host->scheduler.SetInput(0, CLSID_DTString);
    }
    void Feed(const std::string& text) {
        gentest::SetStringValue(host->scheduler.Input(0), text);
        ASSERT_EQ(host->Execute(), S_OK);
    }
    size_t Published() { return host->scheduler.Published(0).size(); }
    void TearDown() override {
        if (host) {
            host->Done();
            EXPECT_EQ(host->scheduler.OpenLocks(), 0);
        }
    }

    std::unique_ptr<FlowHost> host;
};

TEST_F(BufferTest, QueueDelaysByItsLength) {
    Open(CLSID_GenericQueue);
    ASSERT_EQ(host->SetInt(0, 2), S_OK);
    ASSERT_EQ(host->Init(), S_OK);
    std::vector<size_t> counts;
    for (const char* text : {"1", "2", "3", "4"}) {
        Feed(text);
        counts.push_back(Published());
    }
    EXPECT_EQ(counts, (std::vector<size_t>{0, 0, 1, 2}));
    EXPECT_EQ(host->Texts(0), (std::vector<std::string>{"1", "2"}));
}

TEST_F(BufferTest, QueueShortenedWhileRunningKeepsTheNewestValues) {
    Open(CLSID_GenericQueue);
    ASSERT_EQ(host->SetInt(0, 3), S_OK);
    ASSERT_EQ(host->Init(), S_OK);
    for (const char* text : {"1", "2", "3"}) {
        Feed(text);
    }
    ASSERT_EQ(host->SetInt(0, 1), S_OK);
    Feed("4");
    Feed("5");
    EXPECT_EQ(host->Texts(0), (std::vector<std::string>{"3", "4"}));
}

TEST_F(BufferTest, QueueOfLengthZeroPassesTheInput) {
    Open(CLSID_GenericQueue);
    ASSERT_EQ(host->Init(), S_OK);
    Feed("now");
    EXPECT_EQ(host->Texts(0), (std::vector<std::string>{"now"}));
}

TEST_F(BufferTest, SnapshotRepeatsTheValueOfTheLastLoad) {
    Open(CLSID_GenericSnapshot);
    ASSERT_EQ(host->Init(), S_OK);
    Feed("before");
    ASSERT_EQ(host->Command(0), S_OK);
    Feed("loaded");
    Feed("later");
    Feed("still later");
    // Before the first load the buffer is an empty string, whose copy changes nothing: the input
    // passes as it is.
    EXPECT_EQ(host->Texts(0), (std::vector<std::string>{"before", "loaded", "loaded", "loaded"}));
    ZTR_PARAM_VALUE value{};
    EXPECT_EQ(host->block()->SetParam(1, &value), E_FAIL);
}

TEST_F(BufferTest, SnapshotWithoutAnInputClassFailsInit) {
    host = std::make_unique<FlowHost>(CLSID_GenericSnapshot);
    host->Connect();
    EXPECT_NE(host->Init(), S_OK);
    EXPECT_EQ(host->Execute(), S_OK);
    EXPECT_EQ(Published(), 0u);
}

TEST_F(BufferTest, CopierCopiesEveryPass) {
    Open(CLSID_GenericCopier);
    ASSERT_EQ(host->Init(), S_OK);
    Feed("x");
    Feed("y");
    EXPECT_EQ(host->Texts(0), (std::vector<std::string>{"x", "y"}));
}

struct VectorCase {
    const char* name;
    int readWriteMode;  // 0 read first, 1 write first
    int mode;           // 0 read & write, 1 read only, 2 write only
    std::vector<std::string> expected;
};

class VectorModes : public BufferTest, public ::testing::WithParamInterface<VectorCase> {};

// Length 4, both positions 2; passes fed "a" then "b".
TEST_P(VectorModes, ReadAndWriteInTheirOrder) {
    const VectorCase& c = GetParam();
    Open(CLSID_GenericVector);
    ASSERT_EQ(host->SetInt(0, 4), S_OK);
    ASSERT_EQ(host->SetInt(2, 2), S_OK);
    ASSERT_EQ(host->SetInt(3, 2), S_OK);
    ASSERT_EQ(host->SetInt(4, c.readWriteMode), S_OK);
    ASSERT_EQ(host->SetInt(1, c.mode), S_OK);
    ASSERT_EQ(host->Init(), S_OK);
    Feed("a");
    Feed("b");
    EXPECT_EQ(host->Texts(0), c.expected);
}

INSTANTIATE_TEST_SUITE_P(All, VectorModes,
                         ::testing::Values(VectorCase{"WriteFirst", 1, 0, {"a", "b"}},
                                           VectorCase{"ReadFirst", 0, 0, {"", "a"}},
                                           VectorCase{"ReadOnly", 0, 1, {"", ""}},
                                           VectorCase{"WriteOnly", 1, 2, {}}),
                         [](const auto& param) { return std::string(param.param.name); });

TEST_F(BufferTest, VectorShorterLowersThePositions) {
    Open(CLSID_GenericVector);
    ASSERT_EQ(host->SetInt(0, 4), S_OK);
    ASSERT_EQ(host->SetInt(2, 3), S_OK);
    ASSERT_EQ(host->SetInt(3, 3), S_OK);
    ASSERT_EQ(host->Init(), S_OK);
    Feed("kept");
    host->manager.ClearCalls();
    ASSERT_EQ(host->SetInt(0, 2), S_OK);
    EXPECT_EQ(host->GetInt(2), 1);
    EXPECT_EQ(host->GetInt(3), 1);
    EXPECT_EQ(host->Info()->pParam[2].dMax, 1.0);
    auto calls = host->manager.Calls();
    EXPECT_TRUE(Contains(calls, "NotifyParamChange 2"));
    EXPECT_TRUE(Contains(calls, "NotifyParamChange 3"));
    // Grown again, the new slots start empty of values.
    ASSERT_EQ(host->SetInt(0, 4), S_OK);
    ASSERT_EQ(host->SetInt(2, 3), S_OK);
    ASSERT_EQ(host->SetInt(1, 1), S_OK);
    Feed("ignored");
    EXPECT_EQ(host->Texts(0).back(), "");
    EXPECT_EQ(host->manager.Calls().back(), "SetIcon 1");
}

}  // namespace
