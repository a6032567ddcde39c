// The SDK's per-thread error record as two plug-in-like libraries see it: shared through the
// kernel library when that is found complete, kept by each library itself otherwise.
#include <gtest/gtest.h>
#include <unistd.h>

#include <barrier>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "platform/module.h"
#include "platform/types.h"

namespace {

#ifdef NDEBUG
constexpr bool kDebugBuild = false;
#else
constexpr bool kDebugBuild = true;
#endif

constexpr char kVersionMismatch[] = "Failed to use Zontara Kernel Library: version mismatch";

// What a library finds as its kernel library (passed to the libraries in ZTR_TEST_KERNEL).
enum class Kernel { Complete, Missing, ThreeExports };

const char* KernelPath(Kernel kernel) {
    switch (kernel) {
        case Kernel::Complete:
            return nullptr;  // the SDK's own bare name, found beside the program's libraries
        case Kernel::Missing:
            return "/nonexistent/ZtrKernel.so";
        case Kernel::ThreeExports:
            return ZTR_TEST_THREE_EXPORT_KERNEL;
    }
    return nullptr;
}

void UseKernel(Kernel kernel) {
    if (const char* path = KernelPath(kernel)) {
        setenv("ZTR_TEST_KERNEL", path, 1);
    } else {
        unsetenv("ZTR_TEST_KERNEL");
    }
}

// Everything written to standard error while it lives.
class StderrCapture {
public:
    StderrCapture() : file_(std::tmpfile()) {
        std::fflush(stderr);
        saved_ = dup(STDERR_FILENO);
        dup2(fileno(file_), STDERR_FILENO);
    }
    ~StderrCapture() {
        Release();
        std::fclose(file_);
    }
    std::string Text() {
        Release();
        std::string text;
        std::rewind(file_);
        for (int c = std::fgetc(file_); c != EOF; c = std::fgetc(file_)) {
            text.push_back(static_cast<char>(c));
        }
        return text;
    }

private:
    void Release() {
        if (saved_ >= 0) {
            std::fflush(stderr);
            dup2(saved_, STDERR_FILENO);
            close(saved_);
            saved_ = -1;
        }
    }
    std::FILE* file_;
    int saved_ = -1;
};

int Occurrences(const std::string& text, const std::string& part) {
    int count = 0;
    for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) {
        ++count;
    }
    return count;
}

// One loaded test library and the calls it exports.
class TestPlugin {
public:
    explicit TestPlugin(const char* path) : module_(LoadLibrary(path)) {
        if (module_ == nullptr) {
            ADD_FAILURE() << ztr::LastModuleErrorText();
            return;
        }
        SetErrorCode = Bind<void (*)(HRESULT)>("TestPlugin_SetErrorCode");
        GetErrorCode = Bind<HRESULT (*)()>("TestPlugin_GetErrorCode");
        SetErrorString = Bind<void (*)(const char*)>("TestPlugin_SetErrorString");
        GetErrorString = Bind<char* (*)()>("TestPlugin_GetErrorString");
        StoreAfterShutDown = Bind<HRESULT (*)(char**)>("TestPlugin_StoreAfterShutDown");
        LockInputUnconnected = Bind<void* (*)()>("TestPlugin_LockInputUnconnected");
    }
    ~TestPlugin() {
        if (module_ != nullptr) {
            FreeLibrary(module_);
        }
    }
    TestPlugin(const TestPlugin&) = delete;
    TestPlugin& operator=(const TestPlugin&) = delete;

    bool Loaded() const {
        return module_ != nullptr && SetErrorCode && GetErrorCode && SetErrorString &&
               GetErrorString && StoreAfterShutDown && LockInputUnconnected;
    }

    void (*SetErrorCode)(HRESULT) = nullptr;
    HRESULT (*GetErrorCode)() = nullptr;
    void (*SetErrorString)(const char*) = nullptr;
    char* (*GetErrorString)() = nullptr;
    HRESULT (*StoreAfterShutDown)(char** text) = nullptr;
    void* (*LockInputUnconnected)() = nullptr;

private:
    template <typename Fn>
    Fn Bind(const char* name) {
        return reinterpret_cast<Fn>(reinterpret_cast<void (*)()>(GetProcAddress(module_, name)));
    }
    HMODULE module_;
};

// Loads library A and then library B with the kernel library given; stderr of each load is kept.
class TwoLibraries {
public:
    explicit TwoLibraries(Kernel kernel) {
        UseKernel(kernel);
        {
            StderrCapture capture;
            a_ = std::make_unique<TestPlugin>(ZTR_TEST_PLUGIN_A);
            stderrOfA_ = capture.Text();
        }
        {
            StderrCapture capture;
            b_ = std::make_unique<TestPlugin>(ZTR_TEST_PLUGIN_B);
            stderrOfB_ = capture.Text();
        }
    }
    ~TwoLibraries() {
        b_.reset();
        a_.reset();
        unsetenv("ZTR_TEST_KERNEL");
    }

    bool Loaded() const { return a_->Loaded() && b_->Loaded(); }
    TestPlugin& A() { return *a_; }
    TestPlugin& B() { return *b_; }
    const std::string& StderrOfA() const { return stderrOfA_; }
    const std::string& StderrOfB() const { return stderrOfB_; }

private:
    std::unique_ptr<TestPlugin> a_;
    std::unique_ptr<TestPlugin> b_;
    std::string stderrOfA_;
    std::string stderrOfB_;
};

struct KernelCase {
    const char* name;
    Kernel kernel;
    bool shared;  // whether the two libraries share one record per thread
};

void PrintTo(const KernelCase& kernelCase, std::ostream* out) {
    *out << kernelCase.name;
}

class ErrorRecord : public ::testing::TestWithParam<KernelCase> {};

INSTANTIATE_TEST_SUITE_P(Kernels, ErrorRecord,
                         ::testing::Values(KernelCase{"Complete", Kernel::Complete, true},
                                           KernelCase{"Missing", Kernel::Missing, false},
                                           KernelCase{"ThreeExports", Kernel::ThreeExports, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// Each thread reads back only what it stored; what library A stores is what library B reads on
// the same thread exactly when the kernel is shared; a thread's first read gives E_FAIL.
TEST_P(ErrorRecord, IsPerThreadAndSharedOnlyThroughTheKernel) {
    TwoLibraries libraries(GetParam().kernel);
    ASSERT_TRUE(libraries.Loaded());
    TestPlugin& a = libraries.A();
    TestPlugin& b = libraries.B();
    const bool shared = GetParam().shared;

    constexpr int kThreads = 6;
    constexpr int kRounds = 100;
    std::barrier round(kThreads);
    std::vector<std::vector<std::string>> faults(kThreads);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            auto& fault = faults[t];
            if (a.GetErrorCode() != E_FAIL || b.GetErrorCode() != E_FAIL) {
                fault.push_back("a new thread does not start with E_FAIL");
            }
            for (int i = 0; i < kRounds; ++i) {
                const HRESULT code = static_cast<HRESULT>(0x80000000u | (t << 16) | i);
                const std::string text =
                    "thread " + std::to_string(t) + " round " + std::to_string(i);
                a.SetErrorCode(code);
                a.SetErrorString(text.c_str());
                round.arrive_and_wait();
                const char* readByA = a.GetErrorString();
                if (a.GetErrorCode() != code || readByA == nullptr || text != readByA) {
                    fault.push_back("A reads another record than it stored to");
                }
                const char* readByB = b.GetErrorString();
                const bool bSees =
                    b.GetErrorCode() == code && readByB != nullptr && text == readByB;
                if (bSees != shared) {
                    fault.push_back(shared ? "B does not see A's record"
                                           : "B sees A's record without the kernel");
                }
                round.arrive_and_wait();
            }
        });
    }
    for (auto& thread : threads) {
        thread.join();
    }
    for (int t = 0; t < kThreads; ++t) {
        EXPECT_TRUE(faults[t].empty()) << "thread " << t << ": " << faults[t].front();
    }
}

// An empty text is kept as an empty text by the kernel and as no text by a library's own records.
TEST_P(ErrorRecord, EmptyTextIsKeptOnlyByTheKernel) {
    TwoLibraries libraries(GetParam().kernel);
    ASSERT_TRUE(libraries.Loaded());
    libraries.A().SetErrorString("abc");
    libraries.A().SetErrorString("");
    const char* text = libraries.A().GetErrorString();
    if (GetParam().shared) {
        ASSERT_NE(text, nullptr);
        EXPECT_STREQ(text, "");
    } else {
        EXPECT_EQ(text, nullptr);
    }
}

// A call that reaches a library after its SDK was stopped (the kernel library, if it had one, may
// be gone by then) stores nothing; debug builds report the SDK as not started.
TEST_P(ErrorRecord, CallsAfterShutDownStoreNothing) {
    UseKernel(GetParam().kernel);
    TestPlugin library(ZTR_TEST_PLUGIN_A);
    ASSERT_TRUE(library.Loaded());
    char* text = nullptr;
    HRESULT code = S_OK;
    std::string reported;
    {
        StderrCapture capture;
        code = library.StoreAfterShutDown(&text);
        reported = capture.Text();
    }
    EXPECT_EQ(code, E_FAIL);
    EXPECT_EQ(text, nullptr);
    const bool reportedNotStarted =
        reported.find("dwZtrTls == -1 and hKernelDll == NULL") != std::string::npos;
    EXPECT_EQ(reportedNotStarted, kDebugBuild) << reported;
    unsetenv("ZTR_TEST_KERNEL");
}

// A block's pin call reaches the thread's record whichever record keeps it.
TEST_P(ErrorRecord, PinCallStoresItsResult) {
    TwoLibraries libraries(GetParam().kernel);
    ASSERT_TRUE(libraries.Loaded());
    libraries.A().SetErrorCode(S_OK);
    {
        StderrCapture capture;  // debug builds report the call that comes too early
        EXPECT_EQ(libraries.A().LockInputUnconnected(), nullptr);
    }
    EXPECT_EQ(libraries.A().GetErrorCode(), E_FAIL);
}

TEST(KernelBinding, CompleteKernelIsFoundByNameAndReleasedWhenTheLibrariesUnload) {
    ASSERT_EQ(GetModuleHandle("ZtrKernel.so"), nullptr);
    {
        TwoLibraries libraries(Kernel::Complete);
        ASSERT_TRUE(libraries.Loaded());
        EXPECT_NE(GetModuleHandle("ZtrKernel.so"), nullptr);
        EXPECT_EQ(libraries.StderrOfA(), "");
        EXPECT_EQ(libraries.StderrOfB(), "");
    }
    EXPECT_EQ(GetModuleHandle("ZtrKernel.so"), nullptr);
}

TEST(KernelBinding, MissingKernelFallsBackWithoutAMessage) {
    TwoLibraries libraries(Kernel::Missing);
    ASSERT_TRUE(libraries.Loaded());
    EXPECT_EQ(libraries.StderrOfA(), "");
    EXPECT_EQ(libraries.StderrOfB(), "");
}

TEST(KernelBinding, KernelWithThreeExportsIsReportedOncePerLibraryAndReleased) {
    TwoLibraries libraries(Kernel::ThreeExports);
    ASSERT_TRUE(libraries.Loaded());
    EXPECT_EQ(Occurrences(libraries.StderrOfA(), kVersionMismatch), 1) << libraries.StderrOfA();
    EXPECT_EQ(Occurrences(libraries.StderrOfB(), kVersionMismatch), 1) << libraries.StderrOfB();
    EXPECT_EQ(GetModuleHandle(ZTR_TEST_THREE_EXPORT_KERNEL), nullptr);
}

}  // namespace
