// The multicast component's groups on their own: joining, waiting for init data, the first
// writer's class, removal of idle groups, reader ids, and the copies it hands out.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "multicast.h"

namespace {

using ztr::cast::CMultiCast;

class CountingSink : public ztr::cast::ISink {
public:
    void OnData(const BYTE* bytes, DWORD size) override {
        last.assign(bytes, bytes + size);
        ++count;
    }
    std::vector<BYTE> last;
    std::atomic<int> count{0};
};

constexpr CLSID kFirst = {1, 0, 0, {0}};
constexpr CLSID kSecond = {2, 0, 0, {0}};

TEST(MultiCast, EveryWaitingReaderIsReleasedByTheInitData) {
    CMultiCast cast;
    DWORD ids[3] = {};
    for (DWORD& id : ids) {
        ASSERT_EQ(cast.ConnectReader("r", "g", std::make_shared<CountingSink>(), &id), S_OK);
    }
    std::atomic<int> released{0};
    std::vector<std::thread> waiters;
    for (DWORD id : ids) {
        waiters.emplace_back([&, id] {
            DWORD size = 0;
            if (cast.WaitGroupInitData(id, "g", 0, &size) == S_OK && size == 3) {
                ++released;
            }
        });
    }
    ASSERT_EQ(cast.ConnectWriter("g"), S_OK);
    const BYTE init[3] = {7, 8, 9};
    ASSERT_EQ(cast.SetGroupInitData("g", init, 3), S_OK);
    for (auto& t : waiters) {
        t.join();
    }
    EXPECT_EQ(released.load(), 3);
    // A reader joining now returns at once.
    DWORD late = 0;
    DWORD size = 0;
    ASSERT_EQ(cast.ConnectReader("late", "g", std::make_shared<CountingSink>(), &late), S_OK);
    EXPECT_EQ(cast.WaitGroupInitData(late, "g", 0, &size), S_OK);
    EXPECT_EQ(size, 3u);
    EXPECT_EQ(late, 3u);
    // No more than the group holds is copied.
    std::vector<BYTE> copy;
    ASSERT_EQ(cast.GetGroupInitData(late, "g", 1000, &copy), S_OK);
    EXPECT_EQ(copy, (std::vector<BYTE>{7, 8, 9}));
    EXPECT_EQ(cast.GetGroupInitData(99, "g", 3, &copy), E_FAIL);
}

TEST(MultiCast, WaitTimesOutAndUnknownsFail) {
    CMultiCast cast;
    DWORD id = 0;
    DWORD size = 0;
    ASSERT_EQ(cast.ConnectReader("r", "g", std::make_shared<CountingSink>(), &id), S_OK);
    EXPECT_EQ(cast.WaitGroupInitData(id, "g", 50, &size), E_FAIL);
    EXPECT_EQ(cast.WaitGroupInitData(id + 1, "g", 50, &size), E_FAIL);
    EXPECT_EQ(cast.WaitGroupInitData(id, "other", 50, &size), E_FAIL);
    EXPECT_EQ(cast.SendData("other", nullptr, 0), E_FAIL);
    EXPECT_EQ(cast.DisconnectWriter("other"), E_FAIL);
    CLSID clsid{};
    EXPECT_EQ(cast.GetGroupCLSID("g", &clsid), E_FAIL);  // no writer typed it yet
}

TEST(MultiCast, FirstClassStandsAndValuesReachEveryReader) {
    CMultiCast cast;
    auto a = std::make_shared<CountingSink>();
    auto b = std::make_shared<CountingSink>();
    DWORD ia = 0;
    DWORD ib = 0;
    ASSERT_EQ(cast.ConnectWriter("g"), S_OK);
    ASSERT_EQ(cast.ConnectWriter("g"), S_OK);
    EXPECT_EQ(cast.SetGroupCLSID("g", kFirst), S_OK);
    EXPECT_EQ(cast.SetGroupCLSID("g", kSecond), E_FAIL);
    CLSID clsid{};
    ASSERT_EQ(cast.GetGroupCLSID("g", &clsid), S_OK);
    EXPECT_TRUE(IsEqualGUID(clsid, kFirst));
    ASSERT_EQ(cast.ConnectReader("a", "g", a, &ia), S_OK);
    ASSERT_EQ(cast.ConnectReader("b", "g", b, &ib), S_OK);
    const BYTE v[2] = {1, 2};
    ASSERT_EQ(cast.SendData("g", v, 2), S_OK);
    EXPECT_EQ(a->last, (std::vector<BYTE>{1, 2}));
    EXPECT_EQ(b->count.load(), 1);
    // The last reader leaving keeps a group with writers; the last writer leaving removes it, and
    // a new writer starts it afresh with no class.
    ASSERT_EQ(cast.DisconnectReader("g", ia), S_OK);
    ASSERT_EQ(cast.DisconnectReader("g", ib), S_OK);
    EXPECT_EQ(cast.GetNumGroups(), 1);
    ASSERT_EQ(cast.DisconnectWriter("g"), S_OK);
    ASSERT_EQ(cast.DisconnectWriter("g"), S_OK);
    EXPECT_EQ(cast.GetNumGroups(), 0);
    ASSERT_EQ(cast.ConnectWriter("g"), S_OK);
    EXPECT_EQ(cast.GetGroupCLSID("g", &clsid), E_FAIL);
}

}  // namespace
