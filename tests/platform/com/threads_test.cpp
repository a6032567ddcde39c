// Creation from many threads at once while another thread keeps freeing unused libraries.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "com_test_support.h"
#include "platform/com.h"
#include "test_server.h"

namespace {

TEST(ComThreads, ConcurrentCreationsShareOneLoadAndSurviveFreeing) {
    comtest::ComScope com;
    for (REFCLSID clsid : {CLSID_TestThing, CLSID_TestNested})
        ASSERT_TRUE(comtest::SetDefaultText(
            "CLSID\\" + ztr::GuidToString(clsid) + "\\InprocServer32", ZTR_TEST_SERVER_PATH));

    constexpr int kThreads = 8;
    constexpr int kObjectsPerThread = 100;
    std::vector<std::vector<ITestThing*>> made(kThreads);
    std::vector<HRESULT> firstFailure(kThreads, S_OK);
    std::atomic<int> ready{0};
    std::atomic<bool> creating{true};

    std::thread freer([&] {
        while (creating.load())
            CoFreeUnusedLibraries();
    });
    std::vector<std::thread> creators;
    for (int t = 0; t < kThreads; ++t) {
        creators.emplace_back([&, t] {
            // Half the threads join the apartment, the others use it implicitly.
            if (t % 2 == 0)
                CoInitializeEx(nullptr, COINIT_MULTITHREADED);
            ++ready;
            while (ready.load() < kThreads) {
            }
            for (int i = 0; i < kObjectsPerThread; ++i) {
                ITestThing* thing = nullptr;
                // Nested creations re-enter the runtime from inside the server.
                REFCLSID clsid = (i + t) % 3 == 0 ? CLSID_TestNested : CLSID_TestThing;
                HRESULT result = CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER,
                                                  IID_ITestThing, reinterpret_cast<void**>(&thing));
                if (FAILED(result)) {
                    if (firstFailure[t] == S_OK)
                        firstFailure[t] = result;
                    continue;
                }
                made[t].push_back(thing);
            }
            if (t % 2 == 0)
                CoUninitialize();
        });
    }
    for (std::thread& creator : creators)
        creator.join();
    creating = false;
    freer.join();

    for (int t = 0; t < kThreads; ++t) {
        EXPECT_EQ(firstFailure[t], S_OK) << "thread " << t;
        EXPECT_EQ(made[t].size(), static_cast<std::size_t>(kObjectsPerThread));
        for (ITestThing* thing : made[t]) {
            EXPECT_EQ(thing->Answer(), kServerAnswer);
            thing->Release();
        }
    }
    // One table entry, one load: freeing once unloads it.
    CoFreeUnusedLibraries();
    EXPECT_FALSE(comtest::IsLoaded(ZTR_TEST_SERVER_PATH));
}

}  // namespace
