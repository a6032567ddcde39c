// The error model: a refused call reports through the thread's handler and leaves its output as
// it was; statuses and modes belong to the thread that set them.
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "spl/errors.h"
#include "spl/fft.h"
#include "spl/vector.h"

namespace {

struct Report {
    NSPStatus status = NSP_StsOk;
    std::string function;
};
thread_local Report t_report;

int Recorder(NSPStatus status, const char* funcName, const char*, const char*, int) {
    t_report = {status, funcName};
    nspSetErrStatus(status);
    return status;
}

class ErrorsTest : public ::testing::Test {
protected:
    void SetUp() override {
        nspSetErrMode(NSP_ErrModeSilent);
        m_previous = nspRedirectError(&Recorder);
        nspSetErrStatus(NSP_StsOk);
        t_report = {};
    }
    void TearDown() override {
        nspRedirectError(m_previous);
        nspSetErrMode(NSP_ErrModeLeaf);
    }

private:
    NSPErrorCallBack m_previous = nullptr;
};

TEST_F(ErrorsTest, RefusedCallsReportThroughTheHandlerAndLeaveTheirOutput) {
    std::vector<float> v{1.0f, -2.0f};
    nspsbThresh1(v.data(), 2, 0.0f, 7);
    EXPECT_EQ(t_report.status, NSP_StsBadArg);
    EXPECT_EQ(t_report.function, "nspsbThresh1");
    nspsbAdd1(1.0f, v.data(), -1);
    EXPECT_EQ(nspGetErrStatus(), NSP_StsBadLen);
    nspsbAdd2(nullptr, v.data(), 2);
    EXPECT_EQ(nspGetErrStatus(), NSP_StsBadPtr);
    nspsbInvThresh1(v.data(), 2, 0.0f);
    EXPECT_EQ(nspGetErrStatus(), NSP_StsBadArg);
    EXPECT_EQ(v, (std::vector<float>{1.0f, -2.0f}));

    NSPsRealFftPlan tooLarge(31);
    EXPECT_FALSE(tooLarge.valid());
    EXPECT_EQ(nspGetErrStatus(), NSP_StsBadOrder);
    NSPsRealFftPlan plan(2);
    std::vector<float> x(4, 1.0f);
    std::vector<SCplx> spectrum(3, SCplx{9.0f, 9.0f});
    nspsRealFftNip(x.data(), spectrum.data(), plan, NSP_Inv);
    EXPECT_EQ(nspGetErrStatus(), NSP_StsBadArg);
    nspsRealFftNip(x.data(), spectrum.data(), tooLarge, NSP_Forw);
    EXPECT_EQ(nspGetErrStatus(), NSP_StsBadPlan);
    EXPECT_EQ(spectrum[0].re, 9.0f);
}

TEST_F(ErrorsTest, StatusModeAndHandlerArePerThread) {
    nspSetErrStatus(NSP_StsNoMem);
    std::thread other([] {
        EXPECT_EQ(nspGetErrStatus(), NSP_StsOk);
        EXPECT_EQ(nspGetErrMode(), NSP_ErrModeLeaf);
        nspSetErrMode(NSP_ErrModeSilent);
        nspsbAbs1(nullptr, 3);  // the default handler records it
        EXPECT_EQ(nspGetErrStatus(), NSP_StsBadPtr);
        EXPECT_TRUE(t_report.function.empty());
    });
    other.join();
    EXPECT_EQ(nspGetErrStatus(), NSP_StsNoMem);
    EXPECT_EQ(nspGetErrMode(), NSP_ErrModeSilent);
}

TEST_F(ErrorsTest, EveryStatusHasAText) {
    for (NSPStatus status = NSP_StsBadPlan; status <= NSP_StsOk; ++status) {
        EXPECT_STRNE(nspErrorStr(status), "Unknown status") << status;
    }
    EXPECT_STREQ(nspErrorStr(-999), "Unknown status");
}

}  // namespace
