// Run-time parameter changes on one thread while another runs the block: every output is whole
// and comes from one of the values set.
#include <gtest/gtest.h>

#include <atomic>
#include <set>
#include <thread>

#include "generic_clsids.h"
#include "generic_host.h"
#include "temp_folder.h"
#include "zontara/datatypes/generic.h"

namespace {

using gentest::GenericHost;

const ::testing::Environment* const kEnvironment =
    ::testing::AddGlobalTestEnvironment(gentest::MakeEnvironment());

constexpr int kPasses = 300;

TEST(StringThreads, GeneratorTextChangesWhileItRuns) {
    GenericHost host(CLSID_GenericGeneratorSync);
    host.SetText(0, "first value");
    host.Connect();
    host.scheduler.SetInput(0, CLSID_DTBang);
    ASSERT_EQ(host.Init(), S_OK);
    std::thread scheduler([&] {
        for (int i = 0; i < kPasses; ++i)
            host.Execute();
    });
    for (int i = 0; i < kPasses; ++i)
        host.SetText(0, i % 2 == 0 ? "a rather longer second value" : "third");
    scheduler.join();
    const std::set<std::string> allowed = {"first value", "a rather longer second value", "third"};
    for (const gentest::Publication& p : host.scheduler.Published(0))
        EXPECT_TRUE(allowed.count(gentest::TextOf(p))) << gentest::TextOf(p);
    EXPECT_EQ(host.scheduler.Published(0).size(), static_cast<std::size_t>(kPasses));
}

TEST(StringThreads, FromFileChangesFilesWhileItRuns) {
    TempFolder folder;
    const std::string a = folder.Write("a.txt", "a1\na2\na3\n");
    const std::string b = folder.Write("b.txt", "b1\nb2\n");
    GenericHost host(CLSID_GenericFromFileSync);
    host.SetText(0, a);
    host.Connect();
    host.scheduler.SetInput(0, CLSID_DTBang);
    ASSERT_EQ(host.Init(), S_OK);
    std::thread scheduler([&] {
        for (int i = 0; i < kPasses; ++i)
            host.Execute();
    });
    for (int i = 0; i < kPasses / 10; ++i)
        host.SetText(0, i % 2 == 0 ? b : a);
    scheduler.join();
    const std::set<std::string> allowed = {"a1\n", "a2\n", "a3\n", "b1\n", "b2\n"};
    for (const gentest::Publication& p : host.scheduler.Published(0))
        EXPECT_TRUE(allowed.count(gentest::TextOf(p))) << gentest::TextOf(p);
    EXPECT_EQ(host.Done(), S_OK);
}

TEST(StringThreads, ListFilesRefreshesWhileItRuns) {
    TempFolder folder;
    folder.Write("x.txt", "");
    folder.Write("y.txt", "");
    GenericHost host(CLSID_GenericListFiles);
    host.SetText(0, folder.path() + "*.txt");
    host.Connect();
    host.scheduler.SetInput(0, CLSID_DTBang);
    ASSERT_EQ(host.Init(), S_OK);
    std::thread scheduler([&] {
        for (int i = 0; i < kPasses; ++i)
            host.Execute();
    });
    for (int i = 0; i < kPasses / 10; ++i) {
        host.SetInt(4, i % 2);  // "Reverse"
        host.Command(5);        // "Refresh"
    }
    scheduler.join();
    EXPECT_EQ(host.scheduler.Published(0).size(), static_cast<std::size_t>(kPasses));
}

}  // namespace
