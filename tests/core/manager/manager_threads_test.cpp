// Blocks call the manager from their own threads all at once: every message and notice arrives
// whole, once, and in each thread's own order, and the reference counting stays exact.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sstream>
#include <thread>
#include <vector>

#include "manager_test_support.h"
#include "zontara/contract_ids.h"
#include "zontara/core/view_notices.h"

namespace mgrtest {
namespace {

constexpr int kThreads = 4;
constexpr int kEach = 60;

TEST_F(ManagerWithProbe, BlocksOnManyThreadsAtOnce) {
    const ULONG blockReferences = m_manager.AddRef() - 1;
    m_manager.Release();
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([this, t] {
            for (int i = 0; i < kEach; ++i) {
                // A second reference to the manager interface, taken and given back meanwhile.
                IZontaraManagerEx* itfEx = nullptr;
                EXPECT_EQ(m_manager.QueryInterface(IID_IZontaraManagerEx,
                                                   reinterpret_cast<void**>(&itfEx)),
                          S_OK);
                const int level = 1 + (i % 2);
                EXPECT_EQ(Command("message " + std::to_string(level) + " t" + std::to_string(t) +
                                  " #" + std::to_string(i) + "\n"),
                          S_OK);
                EXPECT_EQ(Command("paint"), S_OK);
                EXPECT_EQ(Command("info"), S_OK);
                itfEx->Release();
            }
        });
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    ASSERT_TRUE(PumpUntil([&] { return m_window.Count() == 2u * kThreads * kEach; }));

    // Every line once, whole, in its thread's order.
    std::vector<int> next(kThreads, 0);
    std::istringstream lines(m_bar.Text());
    int count = 0;
    for (std::string line; std::getline(lines, line); ++count) {
        int t = -1;
        int i = -1;
        char tag[16] = {};
        ASSERT_EQ(std::sscanf(line.c_str(), "(%9[^)]) t%d #%d", tag, &t, &i), 3) << line;
        ASSERT_TRUE(t >= 0 && t < kThreads) << line;
        EXPECT_EQ(i, next[t]++) << line;
        EXPECT_STREQ(tag, i % 2 == 0 ? "Message" : "Warning") << line;
    }
    EXPECT_EQ(count, kThreads * kEach);

    int paints = 0;
    for (const Notice& notice : m_window.Notices()) {
        EXPECT_TRUE(notice.onGuiThread);
        EXPECT_EQ(notice.wParam, Cookie());
        paints += notice.message == WM_BLOCK_UPDATEPAINT;
    }
    EXPECT_EQ(paints, kThreads * kEach);
    // The block threads never touched the editor's pins.
    EXPECT_TRUE(m_blockView.Calls().empty());

    // Only the block's own references are left.
    EXPECT_EQ(m_manager.AddRef(), blockReferences + 1);
    EXPECT_EQ(m_manager.Release(), blockReferences);
}

}  // namespace
}  // namespace mgrtest
