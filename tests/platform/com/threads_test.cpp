// Creation from many threads at once while another thread keeps freeing unused libraries.
#include <gtest/gtest.h>

#include <atomic>
#include <string>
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

// Threads that all want the same class the moment it is first needed, as the scheduler threads
// of a patch being locked do: every one gets its object, from one load of the server.
TEST(ComThreads, ManyFirstCreationsAtOnceAllSucceed) {
    comtest::ComScope com;
    const std::string key = "CLSID\\" + ztr::GuidToString(CLSID_TestThing) + "\\InprocServer32";
    ASSERT_TRUE(comtest::SetDefaultText(key, ZTR_TEST_SERVER_PATH));
    CoFreeUnusedLibraries();
    ASSERT_FALSE(comtest::IsLoaded(ZTR_TEST_SERVER_PATH));

    constexpr int kThreads = 64;
    std::vector<HRESULT> results(kThreads, E_FAIL);
    std::vector<ITestThing*> things(kThreads, nullptr);
    std::atomic<bool> go{false};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            while (!go.load())
                std::this_thread::yield();
            results[t] = CoCreateInstance(CLSID_TestThing, nullptr, CLSCTX_INPROC_SERVER,
                                          IID_ITestThing, reinterpret_cast<void**>(&things[t]));
        });
    }
    go = true;
    for (std::thread& thread : threads)
        thread.join();
    for (int t = 0; t < kThreads; ++t) {
        ASSERT_EQ(results[t], S_OK) << "thread " << t;
        EXPECT_EQ(things[t]->Answer(), kServerAnswer);
        things[t]->Release();
    }
    CoFreeUnusedLibraries();
    EXPECT_FALSE(comtest::IsLoaded(ZTR_TEST_SERVER_PATH));
}

// A class registered while other threads keep asking for it (and being told it is not
// registered) is found by the very next creation of the thread that registered it: that thread
// never takes the answer of a registry read begun before its write.
TEST(ComThreads, AClassRegisteredWhileOthersAskIsFoundAtOnce) {
    comtest::ComScope com;
    ASSERT_TRUE(comtest::SetDefaultText(
        "CLSID\\" + ztr::GuidToString(CLSID_TestThing) + "\\InprocServer32", ZTR_TEST_SERVER_PATH));
    const std::string nested = "CLSID\\" + ztr::GuidToString(CLSID_TestNested);
    constexpr int kRounds = 20;
    constexpr int kAskers = 4;
    for (int round = 0; round < kRounds; ++round) {
        RegDeleteTree(HKEY_CLASSES_ROOT, nested.c_str());
        CoFreeUnusedLibraries();  // forgets the class with its server
        ASSERT_FALSE(comtest::IsLoaded(ZTR_TEST_SERVER_PATH)) << "round " << round;
        std::atomic<int> refusals{0};
        std::atomic<bool> asking{true};
        std::vector<std::thread> askers;
        for (int a = 0; a < kAskers; ++a) {
            askers.emplace_back([&] {
                while (asking.load()) {
                    ITestThing* thing = nullptr;
                    if (SUCCEEDED(CoCreateInstance(CLSID_TestNested, nullptr, CLSCTX_INPROC_SERVER,
                                                   IID_ITestThing,
                                                   reinterpret_cast<void**>(&thing))))
                        thing->Release();
                    else
                        ++refusals;
                }
            });
        }
        while (refusals.load() < kAskers)
            std::this_thread::yield();
        ASSERT_TRUE(comtest::SetDefaultText(nested + "\\InprocServer32", ZTR_TEST_SERVER_PATH));
        ITestThing* thing = nullptr;
        const HRESULT result = CoCreateInstance(CLSID_TestNested, nullptr, CLSCTX_INPROC_SERVER,
                                                IID_ITestThing, reinterpret_cast<void**>(&thing));
        asking = false;
        for (std::thread& asker : askers)
            asker.join();
        ASSERT_EQ(result, S_OK) << "round " << round;
        thing->Release();
    }
    RegDeleteTree(HKEY_CLASSES_ROOT, nested.c_str());
    CoFreeUnusedLibraries();
}

}  // namespace
