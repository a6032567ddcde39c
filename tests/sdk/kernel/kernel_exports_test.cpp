// The kernel library's four exports, loaded by name as every module of the process loads them.
#include <gtest/gtest.h>

#include <barrier>
#include <string>
#include <thread>
#include <vector>

#include "platform/module.h"
#include "zontara/kernel/ztr_kernel.h"

namespace {

class KernelExports : public ::testing::Test {
protected:
    void SetUp() override {
        kernel_ = LoadLibrary("ZtrKernel.so");
        ASSERT_NE(kernel_, nullptr) << ztr::LastModuleErrorText();
        setCode_ = Bind<ZtrKernel_SetErrorCode_t>("ZtrKernel_SetErrorCode");
        getCode_ = Bind<ZtrKernel_GetErrorCode_t>("ZtrKernel_GetErrorCode");
        setString_ = Bind<ZtrKernel_SetString_t>("ZtrKernel_SetString");
        getString_ = Bind<ZtrKernel_GetString_t>("ZtrKernel_GetString");
        ASSERT_TRUE(setCode_ && getCode_ && setString_ && getString_);
    }

    void TearDown() override {
        if (kernel_ != nullptr) {
            FreeLibrary(kernel_);
        }
    }

    template <typename Fn>
    Fn Bind(const char* name) {
        return reinterpret_cast<Fn>(reinterpret_cast<void (*)()>(GetProcAddress(kernel_, name)));
    }

    HMODULE kernel_ = nullptr;
    ZtrKernel_SetErrorCode_t setCode_ = nullptr;
    ZtrKernel_GetErrorCode_t getCode_ = nullptr;
    ZtrKernel_SetString_t setString_ = nullptr;
    ZtrKernel_GetString_t getString_ = nullptr;
};

TEST_F(KernelExports, NewThreadStartsWithEFailAndNoText) {
    setCode_(S_OK);
    setString_("main thread");
    HRESULT code = S_OK;
    const char* text = "not read";
    std::thread([&] {
        code = getCode_();
        text = getString_();
    }).join();
    EXPECT_EQ(code, E_FAIL);
    EXPECT_EQ(text, nullptr);
}

TEST_F(KernelExports, SetStringStoresItsOwnCopy) {
    struct Case {
        const char* stored;  // NULL: store NULL
    };
    for (const Case& c : {Case{"abc"}, Case{""}, Case{nullptr}, Case{"abc"}}) {
        SCOPED_TRACE(c.stored != nullptr ? c.stored : "(null)");
        std::string source = c.stored != nullptr ? c.stored : "";
        setString_(c.stored != nullptr ? source.c_str() : nullptr);
        const char* text = getString_();
        if (c.stored == nullptr) {
            EXPECT_EQ(text, nullptr);
            continue;
        }
        ASSERT_NE(text, nullptr) << "an empty text is kept as an empty text";
        EXPECT_NE(text, source.c_str());
        source.assign("changed by the caller");
        EXPECT_STREQ(text, c.stored);
    }
    setString_(nullptr);
}

TEST_F(KernelExports, EachThreadReadsOnlyWhatItStored) {
    constexpr int kThreads = 8;
    constexpr int kRounds = 200;
    std::barrier round(kThreads);
    std::vector<int> mismatches(kThreads, 0);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            for (int i = 0; i < kRounds; ++i) {
                const HRESULT code = static_cast<HRESULT>(0x80000000u | (t << 16) | i);
                const std::string text =
                    "thread " + std::to_string(t) + " round " + std::to_string(i);
                setCode_(code);
                setString_(text.c_str());
                // Every thread has stored before any reads back.
                round.arrive_and_wait();
                const char* stored = getString_();
                if (getCode_() != code || stored == nullptr || text != stored) {
                    ++mismatches[t];
                }
                round.arrive_and_wait();
            }
            // The thread ends holding a text: its record must be freed with it.
        });
    }
    for (auto& thread : threads) {
        thread.join();
    }
    for (int t = 0; t < kThreads; ++t) {
        EXPECT_EQ(mismatches[t], 0) << "thread " << t;
    }
}

#if defined(__x86_64__)
// The code slot: a thread's slot is empty until its first store, then holds the very code the
// exports store and read for that thread, and for no other.
TEST_F(KernelExports, CodeSlotHoldsEachThreadsOwnCode) {
    const auto getSlot = Bind<ZtrKernel_GetCodeSlotOffset_t>("ZtrKernel_GetCodeSlotOffset");
    ASSERT_NE(getSlot, nullptr);
    const INT_PTR offset = getSlot();
    if (offset == 0) {
        GTEST_SKIP() << "this build keeps the codes at no fixed place";
    }
    const auto slot = [offset] {
        return *reinterpret_cast<HRESULT**>(static_cast<char*>(__builtin_thread_pointer()) +
                                            offset);
    };
    setCode_(S_OK);
    HRESULT* const mine = slot();
    ASSERT_NE(mine, nullptr);
    EXPECT_EQ(*mine, S_OK);
    std::thread([&] {
        EXPECT_EQ(slot(), nullptr) << "a thread that never stored has no record yet";
        setCode_(S_FALSE);
        HRESULT* const theirs = slot();
        ASSERT_NE(theirs, nullptr);
        EXPECT_NE(theirs, mine);
        EXPECT_EQ(*theirs, S_FALSE);
        *theirs = E_OUTOFMEMORY;
        EXPECT_EQ(getCode_(), E_OUTOFMEMORY);
    }).join();
    EXPECT_EQ(getCode_(), S_OK);
    *mine = E_INVALIDARG;
    EXPECT_EQ(getCode_(), E_INVALIDARG);
}
#endif

}  // namespace
