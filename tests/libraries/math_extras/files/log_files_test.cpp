// LogToFile and MatrixLogToFile write the files' own layout: entries with time stamps and the X of
// a missing value, headers and footers around each run, CR LF line ends, append or overwrite; and
// the runtime forms of numbers and dates they keep.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>

#include "crt_text.h"
#include "math_clsids.h"
#include "math_host.h"

namespace {

using mathtest::Int;
using mathtest::Invalid;
using mathtest::MathHost;
using mathtest::Real;

const ::testing::Environment* const kEnvironment =
    ::testing::AddGlobalTestEnvironment(mathtest::MakeEnvironment());

enum { kFileName, kFileMode, kTimeStamp, kHeader, kFooter, kDisableOutput, kMatrixAsVector };

TEST(RuntimeForms, GeneralNumbersHaveThreeExponentDigits) {
    const struct {
        double value;
        const char* text;
    } cases[] = {
        {1.5, "1.5"},         {1e10, "1e+010"},   {2.5e-5, "2.5e-005"},      {1e100, "1e+100"},
        {-3e-300, "-3e-300"}, {123456, "123456"}, {1234567, "1.23457e+006"}, {INFINITY, "inf"}};
    for (const auto& c : cases)
        EXPECT_EQ(ztr::math::FormatGeneral(c.value), c.text);
}

TEST(RuntimeForms, LongDateAndTime) {
    std::tm time{};
    time.tm_year = 95;
    time.tm_mon = 2;
    time.tm_mday = 14;
    time.tm_wday = 2;
    time.tm_hour = 12;
    time.tm_min = 41;
    time.tm_sec = 29;
    EXPECT_EQ(ztr::math::FormatLongDateTime(time), "Tuesday, March 14, 1995, 12:41:29");
    time.tm_mday = 5;
    time.tm_hour = 7;
    time.tm_wday = 0;
    time.tm_mon = 11;
    EXPECT_EQ(ztr::math::FormatLongDateTime(time), "Sunday, December 5, 1995, 07:41:29");
}

class LogFile : public ::testing::Test {
protected:
    LogFile() {
        std::string pattern = (std::filesystem::temp_directory_path() / "math-log-XXXXXX").string();
        EXPECT_NE(mkdtemp(pattern.data()), nullptr);
        m_folder = pattern;
    }
    ~LogFile() override { std::filesystem::remove_all(m_folder); }

    std::string Path() const { return (m_folder / "log.txt").string(); }
    std::string Contents() const {
        std::ifstream file(Path(), std::ios::binary);
        std::ostringstream text;
        text << file.rdbuf();
        return text.str();
    }
    void Prepare(MathHost& host, int mode, int stamp, bool header, bool footer) {
        host.Connect();
        ASSERT_EQ(host.SetText(kFileName, Path()), S_OK);
        host.SetInt(kFileMode, mode);
        host.SetInt(kTimeStamp, stamp);
        host.SetInt(kHeader, header ? 1 : 0);
        host.SetInt(kFooter, footer ? 1 : 0);
    }

    std::filesystem::path m_folder;
};

void SetScalar(IZontaraDatatype* object, bool real, double value, bool valid = true) {
    mathtest::Ptr<IDTScalar> scalar = dttest::Query<IDTScalar>(object, IID_IDTScalar);
    if (real)
        scalar->SetDoubleValue(value);
    else
        scalar->SetIntValue(static_cast<int>(value));
    scalar->SetValidFlag(valid ? TRUE : FALSE);
}

TEST_F(LogFile, ScalarEntriesWithAbsoluteTimeStamps) {
    {
        std::ofstream earlier(Path(), std::ios::binary);
        earlier << "earlier\r\n";
    }
    for (bool real : {false, true}) {
        MathHost host(CLSID_MathLogToFile);
        Prepare(host, 0, 1, false, false);
        IZontaraDatatype* input =
            host.scheduler.SetInput(0, CLSID_DTScalar, gentest::ScalarInitData(real));
        ASSERT_EQ(host.Init(), S_OK);
        ASSERT_EQ(host.Start(), S_OK);
        const double values[] = {real ? 2.5e-5 : 42, real ? 2.2250738585072014e-308 : INT_MIN};
        DWORD stamp = 1000;
        for (double value : values) {
            SetScalar(input, real, value);
            host.scheduler.SetInputStamp(0, 1, stamp);
            ASSERT_EQ(host.Execute(), S_OK);
            stamp += 40;
        }
        SetScalar(input, real, 0, false);
        host.scheduler.SetInputStamp(0, 1, stamp);
        ASSERT_EQ(host.Execute(), S_OK);
        ASSERT_EQ(host.Stop(), S_OK);
        ASSERT_EQ(host.Done(), S_OK);
    }
    EXPECT_EQ(Contents(),
              "earlier\r\n"
              "      1000:\t42\t\r\n      1040:\tX\t\r\n      1080:\tInvalid number.\r\n\r\n"
              "      1000:\t2.5e-005\t\r\n      1040:\tX\t\r\n      1080:\tInvalid number.\r\n"
              "\r\n");
}

TEST_F(LogFile, MatrixRowsOrOneLineAndRelativeTimeStamps) {
    for (bool asVector : {false, true}) {
        MathHost host(CLSID_MathMatrixLogToFile);
        Prepare(host, 1, 2, false, false);
        host.SetInt(kMatrixAsVector, asVector ? 1 : 0);
        EXPECT_EQ(host.Command(kDisableOutput), S_OK);
        host.Feed(0, Real(2, 3, {1, 2, 3, 4, 1e10, 6}));
        ASSERT_EQ(host.Init(), S_OK);
        ASSERT_EQ(host.Start(), S_OK);
        host.scheduler.SetInputStamp(0, 1, 500);
        ASSERT_EQ(host.Execute(), S_OK);
        host.scheduler.SetInputStamp(0, 2, 520);
        host.Refeed(0, Invalid(Real(2, 3, {1, 2, 3, 4, 5, 6})));
        ASSERT_EQ(host.Execute(), S_OK);
        ASSERT_EQ(host.Stop(), S_OK);
        ASSERT_EQ(host.Done(), S_OK);
        EXPECT_EQ(Contents(), asVector ? "         0:\t1\t2\t3\t4\t1e+010\t6\t\r\n"
                                         "        20:\tInvalid Matrix.\r\n\r\n"
                                       : "         0:\t\r\n1\t2\t3\t\r\n4\t1e+010\t6\t\r\n\r\n\r\n"
                                         "        20:\t\r\nInvalid Matrix.\r\n\r\n");
    }
}

TEST_F(LogFile, HeaderAndFooterFrameEachRun) {
    MathHost host(CLSID_MathMatrixLogToFile);
    Prepare(host, 1, 0, true, true);
    host.Feed(0, Int(1, 2, {7, -8}));
    ASSERT_EQ(host.Init(), S_OK);
    for (int run = 0; run < 2; ++run) {
        ASSERT_EQ(host.Start(), S_OK);
        ASSERT_EQ(host.Execute(), S_OK);
        ASSERT_EQ(host.Stop(), S_OK);
    }
    ASSERT_EQ(host.Done(), S_OK);
    const std::string separator(69, '/');
    const std::string date = R"([A-Z][a-z]+day, [A-Z][a-z]+ \d{1,2}, \d{4}, \d\d:\d\d:\d\d)";
    // A run shorter than a second has no samples line.
    const std::string run = "\r\n" + separator + "\r\n//  Log started at: " + date + "\r\n" +
                            separator + "\r\n\r\n7\t-8\t\r\n\r\n//  Log stopped at: " + date +
                            "\r\n//  Time elapsed: 0 days, 00 hours, 00 mins, 00 secs\r\n" +
                            separator + "\r\n\r\n";
    EXPECT_TRUE(std::regex_match(Contents(), std::regex(run + run))) << Contents();
}

// /dev/full opens but takes no write: the lock fails there with the write's message, rather than
// the run reporting every entry lost.
TEST_F(LogFile, AFileThatCannotBeOpenedOrWrittenFailsInit) {
    const std::string missing = (m_folder / "no-folder" / "log.txt").string();
    const struct {
        std::string file;
        std::string text;
    } files[] = {
        {missing, "Error attempting to open log file " + missing + ".\nNo such file or directory"},
        {"/dev/full", "Error attempting to write to log file /dev/full.\nNo space left on device"}};
    const struct {
        const CLSID* block;
        ZTR_ERROR_LEVEL level;
    } blocks[] = {{&CLSID_MathLogToFile, ZTRM_MESSAGE_LEVEL},
                  {&CLSID_MathMatrixLogToFile, ZTRM_ERROR_LEVEL}};
    for (const auto& f : files) {
        for (const auto& b : blocks) {
            MathHost host(*b.block);
            host.Connect();
            host.SetText(kFileName, f.file);
            host.Feed(0, Int(1, 1, {1}));
            EXPECT_EQ(host.Init(), E_FAIL) << f.file;
            EXPECT_EQ(host.manager.Texts(b.level), std::vector<std::string>{f.text});
        }
    }
}

}  // namespace
