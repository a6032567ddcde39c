// The crosspoint switcher's commands: a routing vector as rows of character codes (Crosspoint) or
// as one string a wake (CrosspointString), and a single switch as a string per clock.
#include <gtest/gtest.h>

#include <vector>

#include "bts_clsids.h"
#include "generic_host.h"
#include "zontara/datatypes/generic.h"
#include "zontara/datatypes/math.h"

namespace {

using gentest::Bytes;
using gentest::GenericHost;

const ::testing::Environment* const kEnvironment =
    ::testing::AddGlobalTestEnvironment(gentest::MakeEnvironment());

Bytes MatrixInitData(bool isFloat, int rows, int cols) {
    Bytes bytes;
    dttest::AppendI32(bytes, isFloat ? 1 : 0);
    dttest::AppendI32(bytes, rows);
    dttest::AppendI32(bytes, cols);
    return bytes;
}

// Input 0 as a matrix of that shape, valid and holding `values` in element order.
IDTMatrix* VectorInput(GenericHost& host, int rows, int cols, const std::vector<double>& values,
                       bool isFloat = false) {
    auto* object = host.scheduler.SetInput(0, CLSID_DTMatrix, MatrixInitData(isFloat, rows, cols));
    IDTMatrix* matrix = nullptr;
    object->QueryInterface(IID_IDTMatrix, reinterpret_cast<void**>(&matrix));
    matrix->Release();
    for (int i = 0; i < static_cast<int>(values.size()); ++i) {
        const int row = rows == 1 ? 0 : i;
        const int col = rows == 1 ? i : 0;
        if (isFloat) {
            matrix->SetDoubleValue(row, col, values[i]);
        } else {
            matrix->SetIntValue(row, col, static_cast<int>(values[i]));
        }
    }
    matrix->SetValidFlag(TRUE);
    return matrix;
}

// The rows of the Crosspoint's output as texts ('\r' for the code 13).
std::vector<std::string> CommandRows(GenericHost& host, int rows) {
    IDTMatrix* output = nullptr;
    host.scheduler.Output(0)->QueryInterface(IID_IDTMatrix, reinterpret_cast<void**>(&output));
    output->Release();
    std::vector<std::string> texts;
    for (int r = 0; r < rows; ++r) {
        std::string text;
        for (int c = 0; c < 5; ++c) {
            int code = 0;
            output->GetIntValue(r, c, &code);
            text += static_cast<char>(code);
        }
        texts.push_back(text);
    }
    return texts;
}

TEST(Crosspoint, EachElementBecomesACommandRowBoundedToTheVector) {
    struct Case {
        int rows, cols;
        std::vector<double> values;
        bool isFloat;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {3, 1, {3, 1, 2}, false, {"\r0301", "\r0102", "\r0203"}},
        {1, 4, {7, 0, 2, 4}, false, {"\r0401", "\r0102", "\r0203", "\r0404"}},
        {1, 2, {2.9, 1.2}, true, {"\r0201", "\r0102"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected[0]);
        GenericHost host(CLSID_BTSCrosspoint);
        host.Connect();
        IDTMatrix* input = VectorInput(host, c.rows, c.cols, c.values, c.isFloat);
        ASSERT_EQ(host.Init(), S_OK);
        ASSERT_EQ(host.Execute(), S_OK);
        EXPECT_EQ(CommandRows(host, static_cast<int>(c.expected.size())), c.expected);
        // An invalid vector publishes nothing.
        input->SetValidFlag(FALSE);
        ASSERT_EQ(host.Execute(), S_OK);
        EXPECT_EQ(host.scheduler.Published(0).size(), 1u);
    }
}

TEST(Crosspoint, InputsThatAreNoVectorFailInit) {
    struct Case {
        CLSID clsid;
        const char* message;
    };
    const Case cases[] = {
        {CLSID_BTSCrosspoint,
         "Serial.BTS.Crosspoint -- Input must be a vector; i.e., one of the two matrix "
         "dimensions must be one\n"},
        {CLSID_BTSCrosspointString,
         "Serial.BTSString.Crosspoint -- Input must be a vector; i.e., one of the two matrix "
         "dimensions must be one\n"},
    };
    for (const Case& c : cases) {
        GenericHost host(c.clsid);
        host.Connect();
        VectorInput(host, 2, 3, {});
        EXPECT_EQ(host.Init(), E_FAIL);
        EXPECT_EQ(host.manager.Texts(ZTRM_ERROR_LEVEL), std::vector<std::string>{c.message});
        host.Done();
    }
    GenericHost host(CLSID_BTSCrosspoint);
    host.Connect();
    EXPECT_EQ(host.Init(), E_FAIL);
    EXPECT_EQ(host.manager.Texts(ZTRM_ERROR_LEVEL),
              std::vector<std::string>{
                  "Serial.BTS.Crosspoint -- Failed to get input initialization data\n"});
}

TEST(CrosspointString, SendsOneStringAWakeAndIgnoresVectorsMeanwhile) {
    GenericHost host(CLSID_BTSCrosspointString);
    host.Connect();
    IDTMatrix* input = VectorInput(host, 1, 2, {2, 1});
    ASSERT_EQ(host.Init(), S_OK);
    ASSERT_EQ(host.Start(), S_OK);
    ASSERT_TRUE(host.scheduler.RunInputCallback(0));
    ASSERT_EQ(host.Execute(), S_OK);
    // A vector arriving while the first is still being sent is not taken.
    input->SetIntValue(0, 0, 9);
    input->SetIntValue(0, 1, 9);
    ASSERT_TRUE(host.scheduler.RunInputCallback(0));
    ASSERT_EQ(host.Execute(), S_OK);
    // The wake after the last string ends the sending and publishes nothing.
    ASSERT_EQ(host.Execute(), S_OK);
    std::vector<std::string> sent;
    for (const auto& publication : host.scheduler.Published(0)) {
        sent.push_back(gentest::TextOf(publication));
    }
    EXPECT_EQ(sent, (std::vector<std::string>{"\n0201", "\n0102"}));
    // Idle again: the next vector is taken.
    ASSERT_TRUE(host.scheduler.RunInputCallback(0));
    ASSERT_EQ(host.Execute(), S_OK);
    EXPECT_EQ(gentest::TextOf(host.scheduler.Published(0).back()), "\n0901");
    host.Stop();
    host.Done();
    EXPECT_EQ(host.scheduler.OpenLocks(), 0);
}

TEST(CrosspointStringSingleSwitch, ResetChoosesTheLineFeedLeadIn) {
    for (const auto& [reset, expected] :
         {std::pair<int, const char*>{1, "\n1203"}, std::pair<int, const char*>{0, "1203"}}) {
        GenericHost host(CLSID_BTSCrosspointStringSingleSwitch);
        host.Connect();
        host.scheduler.SetInput(0, CLSID_DTString);
        ASSERT_EQ(host.SetInt(0, 12), S_OK);
        ASSERT_EQ(host.SetInt(1, 3), S_OK);
        ASSERT_EQ(host.SetInt(2, reset), S_OK);
        EXPECT_EQ(host.GetInt(2), reset);
        ASSERT_EQ(host.Init(), S_OK);
        ASSERT_EQ(host.Execute(), S_OK);
        ASSERT_EQ(host.scheduler.Published(0).size(), 1u);
        EXPECT_EQ(gentest::TextOf(host.scheduler.Published(0)[0]), expected);
    }
}

}  // namespace
