// ConstantFromFile and VectorSequenceFromFile over small files: the header's separators, files
// that end too early or hold no number, sizes no file may ask for, a matrix file changed while
// running, and vectors read with or without starting again at the end.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "math_clsids.h"
#include "math_host.h"

namespace {

using mathtest::MathHost;
using mathtest::Matrix;
using mathtest::Real;

const ::testing::Environment* const kEnvironment =
    ::testing::AddGlobalTestEnvironment(mathtest::MakeEnvironment());

enum { kFileName = 0, kPeriod = 1, kRowVector = 2, kLoop = 3 };

class TextFile : public ::testing::Test {
protected:
    TextFile() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "math-text-XXXXXX").string();
        EXPECT_NE(mkdtemp(pattern.data()), nullptr);
        m_folder = pattern;
    }
    ~TextFile() override { std::filesystem::remove_all(m_folder); }

    std::string Write(const std::string& name, const std::string& text) {
        const std::string path = (m_folder / name).string();
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }

    std::filesystem::path m_folder;
};

TEST_F(TextFile, MatrixFilesByTheirHeader) {
    const struct {
        const char* text;
        Matrix expected;
    } cases[] = {
        {"2x3\n1 2 3\n4 5 6\n", Real(2, 3, {1, 2, 3, 4, 5, 6})},
        {"2,3 1 2 3 4 5 6 7", Real(2, 3, {1, 2, 3, 4, 5, 6})},
        {"2 3\r\n1.5e1 -2 3\r\n4 5 6\r\n", Real(2, 3, {15, -2, 3, 4, 5, 6})},
        // A blank before the separator: the blank is the separator, "," is no column count.
        {"2 , 3 1 2 3", Real(2, 0, {})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        MathHost host(CLSID_MathConstantFromFileSync);
        host.Connect();
        ASSERT_EQ(host.SetText(kFileName, Write("m.txt", c.text)), S_OK);
        host.scheduler.SetInput(0, CLSID_DTScalar, gentest::ScalarInitData(true));
        ASSERT_EQ(host.Init(), S_OK);
        ASSERT_EQ(host.Execute(), S_OK);
        EXPECT_EQ(host.Output(), c.expected);
    }
}

TEST_F(TextFile, MatrixFilesThatCannotBeRead) {
    const struct {
        const char* text;
        ZTR_ERROR_LEVEL level;
        const char* report;
    } cases[] = {
        {"2x3\n1 2 3\n4 5\n", ZTRM_MESSAGE_LEVEL, "Error in reading data from file \n"},
        {"2x2\n1 two 3 4\n", ZTRM_MESSAGE_LEVEL, "Error in reading data from file \n"},
        {"-2x3\n1 2 3\n", ZTRM_MESSAGE_LEVEL, "Error in reading data from file \n"},
        // A header that promises more than the file holds allocates nothing from it.
        {"100000x100000\n1 2 3\n", ZTRM_MESSAGE_LEVEL, "Error in reading data from file \n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        MathHost host(CLSID_MathConstantFromFile);
        host.Connect();
        host.SetText(kFileName, Write("m.txt", c.text));
        EXPECT_EQ(host.Init(), E_FAIL);
        EXPECT_EQ(host.manager.Texts(c.level), std::vector<std::string>{c.report});
    }
    MathHost host(CLSID_MathConstantFromFile);
    host.Connect();
    host.SetText(kFileName, (m_folder / "missing.txt").string());
    EXPECT_EQ(host.Init(), E_FAIL);
    EXPECT_EQ(host.manager.Texts(ZTRM_ERROR_LEVEL),
              std::vector<std::string>{"Invalid File Name \n"});
}

// A new name while running is loaded when its matrix has the loaded size; otherwise the old
// matrix stays and the parameter shows the old name again.
TEST_F(TextFile, AMatrixFileChangedWhileRunning) {
    const std::string first = Write("first.txt", "1x2 1 2");
    MathHost host(CLSID_MathConstantFromFile);
    host.Connect();
    host.SetText(kFileName, first);
    ASSERT_EQ(host.Init(), S_OK);
    EXPECT_EQ(host.scheduler.PollingTimes(), std::vector<DWORD>{100});
    host.SetText(kFileName, Write("same.txt", "1 2 3 4"));
    ASSERT_EQ(host.Execute(), S_OK);
    EXPECT_EQ(host.Output(), Real(1, 2, {3, 4}));
    host.manager.ClearCalls();
    host.SetText(kFileName, Write("other.txt", "2x1 5 6"));
    ASSERT_EQ(host.Execute(), S_OK);
    EXPECT_EQ(host.Output(), Real(1, 2, {3, 4}));
    EXPECT_EQ(host.GetText(kFileName), (m_folder / "same.txt").string());
    EXPECT_EQ(host.manager.Texts(ZTRM_ERROR_LEVEL),
              std::vector<std::string>{"Error in reading the new file. The block will continue "
                                       "to hold the old one. \n"});
    EXPECT_EQ(host.manager.Calls(), std::vector<std::string>{"NotifyParamChange 0"});
}

// Runs a vector file block over `executions` passes; each pass's result and its output.
std::vector<std::pair<HRESULT, Matrix>> RunVectors(MathHost& host, int executions) {
    std::vector<std::pair<HRESULT, Matrix>> passes;
    for (int k = 0; k < executions; ++k) {
        const HRESULT result = host.Execute();
        passes.emplace_back(result, host.Output());
    }
    return passes;
}

TEST_F(TextFile, VectorsUntilTheEndOrAroundIt) {
    const std::string seven = Write("v.txt", "3\n1 2 3\n4 5 6\n7\n");
    {
        MathHost host(CLSID_MathVectorSequenceFromFile);
        host.Connect();
        host.SetText(kFileName, seven);
        ASSERT_EQ(host.Init(), S_OK);
        const auto passes = RunVectors(host, 5);
        EXPECT_EQ(passes[0].second, Real(3, 1, {1, 2, 3}));
        EXPECT_EQ(passes[1].second, Real(3, 1, {4, 5, 6}));
        EXPECT_EQ(passes[2].first, E_FAIL);
        EXPECT_EQ(host.manager.Texts(ZTRM_ERROR_LEVEL),
                  std::vector<std::string>{
                      "Invalid file data. The number of data cannot be divided by 3\n"});
        // The end at a vector boundary: the buffer from then on.
        EXPECT_EQ(passes[3], std::make_pair(S_OK, Real(3, 1, {7, 5, 6})));
        EXPECT_EQ(passes[4], std::make_pair(S_OK, Real(3, 1, {7, 5, 6})));
    }
    {
        MathHost host(CLSID_MathVectorSequenceFromFileSync);
        host.Connect();
        host.SetText(kFileName, seven);
        host.SetInt(kLoop, 1);
        host.SetInt(kRowVector, 1);
        host.scheduler.SetInput(0, CLSID_DTScalar, gentest::ScalarInitData(true));
        ASSERT_EQ(host.Init(), S_OK);
        const auto passes = RunVectors(host, 4);
        EXPECT_EQ(passes[2].second, Real(1, 3, {7, 1, 2}));
        EXPECT_EQ(passes[3].second, Real(1, 3, {3, 4, 5}));
    }
}

TEST_F(TextFile, VectorValuesAreSinglePrecision) {
    MathHost host(CLSID_MathVectorSequenceFromFile);
    host.Connect();
    host.SetText(kFileName, Write("v.txt", "2 0.1 0.2 x"));
    ASSERT_EQ(host.Init(), S_OK);
    ASSERT_EQ(host.Execute(), S_OK);
    EXPECT_EQ(host.Output(), Real(2, 1, {static_cast<double>(0.1f), static_cast<double>(0.2f)}));
    EXPECT_EQ(host.Execute(), E_FAIL);
    EXPECT_EQ(host.manager.Texts(ZTRM_ERROR_LEVEL),
              std::vector<std::string>{"Error in reading data from file \n"});
}

TEST_F(TextFile, VectorLengthsNoFileMayAskFor) {
    for (const char* text : {"-3 1 2 3", "x 1 2", "999999999 1", "16000000 1 2", "4 1 2"}) {
        SCOPED_TRACE(text);
        MathHost host(CLSID_MathVectorSequenceFromFile);
        host.Connect();
        host.SetText(kFileName, Write("v.txt", text));
        EXPECT_EQ(host.Init(), E_FAIL);
        EXPECT_EQ(host.manager.Texts(ZTRM_ERROR_LEVEL),
                  std::vector<std::string>{"Error in reading data from file \n"});
    }
}

}  // namespace
