// Scalars turned into text and back in running patches: the exact texts "FromScalar" writes for
// each format, framed by "Concatenate" and appended to a file by "LogToFile", and a round trip
// through "ToScalar".
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "generic_clsids.h"
#include "generic_patch_fixture.h"
#include "patch_expect.h"

namespace genpatch {
namespace {

constexpr int kFixedDecimals = 0;
constexpr int kDecimalDigits = 1;
constexpr int kFromIntBase = 2;
constexpr int kToScalarType = 0;
constexpr int kToScalarReal = 1;
constexpr int kPrefix = 0;
constexpr int kPostfix = 1;
constexpr int kLogFilename = 0;
constexpr int kLogAppend = 1;
constexpr int kPeriodicBangPeriod = 0;
constexpr int kTimingInfoType = 0;
constexpr int kTimingInfoCounter = 3;

// The whole lines of a text file written in text mode (each ended by a carriage return and a
// line feed); a line still being written is left out.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    size_t nFrom = 0;
    for (size_t nEnd = text.find("\r\n"); nEnd != std::string::npos;
         nEnd = text.find("\r\n", nFrom)) {
        lines.push_back(text.substr(nFrom, nEnd - nFrom));
        nFrom = nEnd + 2;
    }
    return lines;
}

// The lines of a file that is complete: nothing after the last line end.
std::vector<std::string> AllLines(const std::string& text) {
    const std::vector<std::string> lines = Lines(text);
    size_t nSize = 0;
    for (const std::string& line : lines)
        nSize += line.size() + 2;
    EXPECT_EQ(nSize, text.size()) << "text after the last line end:\n" << text;
    return lines;
}

std::string Format(const char* pszFormat, int nValue) {
    char szText[64];
    std::snprintf(szText, sizeof szText, pszFormat, nValue);
    return szText;
}

class StringPatchTest : public GenericPatchTest {
protected:
    // "Concatenate" framing each text in brackets on a line of its own, into "LogToFile" writing
    // a fresh file; returns the converter's output linked into it.
    void LogFramed(CBlockInstance* pConverter) {
        CBlockInstance* pFrame = AddGeneric(CLSID_GenericConcatenate, "frame",
                                            {{kPrefix, CParamValue(std::string("["))},
                                             {kPostfix, CParamValue(std::string("]\n"))}});
        CBlockInstance* pLog =
            AddGeneric(CLSID_GenericLogToFile, "log",
                       {{kLogFilename, CParamValue(LogPath())}, {kLogAppend, CParamValue(0)}});
        LinkPins(pConverter, 0, pFrame, 0);
        LinkPins(pFrame, 0, pLog, 0);
    }
    std::string LogPath() const { return TempPath("log.txt"); }
};

struct FloatFormatCase {
    bool bFixed;
    int nDigits;
    // The text of the source's value k (a whole number).
    const char* pszExpected;
};

class FloatFormatTest : public StringPatchTest,
                        public ::testing::WithParamInterface<FloatFormatCase> {};

TEST_P(FloatFormatTest, WritesEachValueInTheChosenFormat) {
    const FloatFormatCase& format = GetParam();
    CBlockInstance* pSource = AddSource("source");
    CBlockInstance* pText = AddGeneric(CLSID_GenericFromScalar, "text",
                                       {{kFixedDecimals, CParamValue(format.bFixed ? 1 : 0)},
                                        {kDecimalDigits, CParamValue(format.nDigits)}});
    ASSERT_FALSE(HasFailure());
    LinkPins(pSource, 0, pText, 0);
    LogFramed(pText);
    ASSERT_FALSE(HasFailure());

    ASSERT_TRUE(Run());
    ASSERT_TRUE(WaitUntil([&] { return Block(pSource).CountExecutions() >= 12; }));
    Halt();

    // The whole chain runs in the source's passes: one line per pass, in order. The file is written
    // in text mode, so each line feed of the texts is preceded by a carriage return.
    const std::vector<std::string> lines = AllLines(ReadFile(LogPath()));
    ASSERT_EQ(lines.size(), Block(pSource).CountExecutions());
    for (size_t k = 0; k < lines.size(); ++k)
        ASSERT_EQ(lines[k], Format(format.pszExpected, static_cast<int>(k + 1))) << k;
}

INSTANTIATE_TEST_SUITE_P(Formats, FloatFormatTest,
                         ::testing::Values(FloatFormatCase{false, 2, "[%d]"},
                                           FloatFormatCase{true, 3, "[%d.000]"},
                                           FloatFormatCase{true, 1, "[%d.0]"},
                                           FloatFormatCase{true, 0, "[%d]"}));

TEST_F(StringPatchTest, IntegerCounterInHexadecimal) {
    CBlockInstance* pBang =
        AddGeneric(CLSID_GenericPeriodicBang, "bang", {{kPeriodicBangPeriod, CParamValue(1)}});
    CBlockInstance* pCounter = AddGeneric(CLSID_GenericTimingInfo, "counter",
                                          {{kTimingInfoType, CParamValue(kTimingInfoCounter)}});
    CBlockInstance* pText =
        AddGeneric(CLSID_GenericFromScalar, "text", {{kFromIntBase, CParamValue(1)}});
    ASSERT_FALSE(HasFailure());
    LinkPins(pBang, 0, pCounter, 0);
    LinkPins(pCounter, 0, pText, 0);
    LogFramed(pText);
    ASSERT_FALSE(HasFailure());

    ASSERT_TRUE(Run());
    ASSERT_TRUE(WaitUntil([&] { return Lines(ReadFile(LogPath())).size() >= 20; }));
    Halt();

    // Eight upper-case digits after 0x, one line per bang counted.
    const std::vector<std::string> lines = AllLines(ReadFile(LogPath()));
    ASSERT_FALSE(lines.empty());
    unsigned int nFirst = 0;
    ASSERT_EQ(std::sscanf(lines.front().c_str(), "[0x%8X]", &nFirst), 1) << lines.front();
    for (size_t k = 0; k < lines.size(); ++k)
        ASSERT_EQ(lines[k], Format("[0x%08X]", static_cast<int>(nFirst + k))) << k;
}

TEST_F(StringPatchTest, RoundTripThroughTextKeepsEveryValue) {
    CBlockInstance* pSource = AddSource("source");
    CBlockInstance* pText =
        AddGeneric(CLSID_GenericFromScalar, "text",
                   {{kFixedDecimals, CParamValue(1)}, {kDecimalDigits, CParamValue(2)}});
    CBlockInstance* pNumber =
        AddGeneric(CLSID_GenericToScalar, "number", {{kToScalarType, CParamValue(kToScalarReal)}});
    CBlockInstance* pSink = AddSink("sink");
    ASSERT_FALSE(HasFailure());
    LinkPins(pSource, 0, pText, 0);
    LinkPins(pText, 0, pNumber, 0);
    LinkPins(pNumber, 0, pSink, 0);

    ASSERT_TRUE(Run());
    ASSERT_TRUE(WaitUntil([&] { return Block(pSink).CountExecutions() >= 20; }));
    Halt();

    const std::vector<double> received = Received(pSink);
    ASSERT_EQ(received.front(), 1.0);
    EXPECT_TRUE(Consecutive(received, 1.0));
    EXPECT_EQ(received.size(), Block(pSource).CountExecutions());
}

}  // namespace
}  // namespace genpatch
