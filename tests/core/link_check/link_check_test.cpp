// Link compatibility: an output's datatype class (its own, or the one it takes from an input)
// against an input's class, or against what a parameter pin can receive.
#include <gtest/gtest.h>

#include "instance_test_support.h"
#include "zontara/core/patch_data.h"
#include "zontara/datatypes/generic.h"
#include "zontara/datatypes/math.h"

namespace insttest {
namespace {

// {7F3E2D1C-0B9A-4887-9665-443322110FED}: a class nothing registered.
constexpr CLSID kMissing = {
    0x7F3E2D1C, 0x0B9A, 0x4887, {0x96, 0x65, 0x44, 0x33, 0x22, 0x11, 0x0F, 0xED}};

struct Producer {
    Producer(OutputSpec outputSpec, const CLSID& inputClass = CLSID_NULL)
        : output(outputSpec), input0(inputClass) {}

    OutputSpec output;
    CLSID input0 = CLSID_NULL;  // the class of the producer's own input 0
};

class LinkCheckTest : public InstanceTest {
protected:
    // The producer's output 0 against the consumer's input 0 or parameter nParam.
    BOOL Check(const Producer& producer, const BlockRecipe& consumerRecipe, int nIndex, int nKind) {
        BlockRecipe producerRecipe;
        producerRecipe.inputs = {InputSpec{producer.input0}};
        producerRecipe.outputs = {producer.output};
        CBlockInstance* pProducer = Make(producerRecipe);
        CBlockInstance* pConsumer = Make(consumerRecipe);
        const BOOL bResult = pProducer != nullptr && pConsumer != nullptr &&
                             patch.CheckLinkCompatibility(pProducer, 0, pConsumer, nIndex, nKind);
        Delete(pProducer);
        Delete(pConsumer);
        return bResult;
    }

    CPatchData patch{nullptr};
};

BlockRecipe WithInput(const CLSID& clsid) {
    BlockRecipe recipe;
    recipe.inputs = {InputSpec{clsid}};
    return recipe;
}

TEST_F(LinkCheckTest, OutputToInput) {
    struct Case {
        const char* what;
        Producer producer;
        CLSID input;
        bool compatible;
    };
    const Case cases[] = {
        {"same class", {{CLSID_DTScalar}}, CLSID_DTScalar, true},
        {"other class", {{CLSID_DTScalar}}, CLSID_DTMatrix, false},
        {"into a typeless input", {{CLSID_DTScalar}}, CLSID_NULL, true},
        {"typeless following an input", {{CLSID_NULL, -1, 0}}, CLSID_DTMatrix, true},
        {"typeless without a source", {{CLSID_NULL, -1, -1}}, CLSID_DTMatrix, true},
        {"in place on a matching input",
         {{CLSID_NULL, 0, -1}, CLSID_DTScalar},
         CLSID_DTScalar,
         true},
        {"in place on another input", {{CLSID_NULL, 0, -1}, CLSID_DTScalar}, CLSID_DTMatrix, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Check(c.producer, WithInput(c.input), 0, LINK_TO_INPUT) != 0, c.compatible)
            << c.what;
    // A kind other than a parameter pin is an input.
    EXPECT_FALSE(Check({{CLSID_DTScalar}}, WithInput(CLSID_DTMatrix), 0, 7));
    // Pins that do not exist.
    EXPECT_FALSE(Check({{CLSID_DTScalar}}, WithInput(CLSID_DTScalar), 1, LINK_TO_INPUT));
}

TEST_F(LinkCheckTest, OutputToParameterPin) {
    BlockRecipe consumer;
    consumer.params = {{"Level", nullptr, ZTRP_DOUBLE_PARAM, ZTRP_RUNTIME_FLAG},
                       {"Title", nullptr, ZTRP_STRING_PARAM, ZTRP_RUNTIME_FLAG},
                       {"Design", nullptr, ZTRP_DOUBLE_PARAM, ZTRP_DESIGNTIME_FLAG},
                       {"Trigger", nullptr, ZTRP_COMMAND_PARAM, ZTRP_RUNTIME_FLAG}};
    const int nPriority = 4 + kSystemParamRate;  // passive: MaxDataRate, run time
    const int nActivation = 4 + kSystemParamActivation;
    const int nLabel = 4 + kSystemParamLabel;  // design time only
    struct Case {
        const char* what;
        Producer producer;
        int param;
        bool compatible;
    };
    const Case cases[] = {
        {"scalar to double", {{CLSID_DTScalar}}, 0, true},
        {"string to double", {{CLSID_DTString}}, 0, false},
        {"string to string", {{CLSID_DTString}}, 1, true},
        {"scalar to a design-time parameter", {{CLSID_DTScalar}}, 2, false},
        {"matrix to a command", {{CLSID_DTMatrix}}, 3, true},
        {"matrix to double", {{CLSID_DTMatrix}}, 0, false},
        {"not installed", {{kMissing}}, 0, false},
        {"typeless following an input", {{CLSID_NULL, -1, 0}}, 0, true},
        {"typeless without a source", {{CLSID_NULL, -1, -1}}, 0, false},
        {"in place on a scalar input", {{CLSID_NULL, 0, -1}, CLSID_DTScalar}, 0, true},
        {"in place on a matrix input", {{CLSID_NULL, 0, -1}, CLSID_DTMatrix}, 0, false},
        {"scalar to MaxDataRate", {{CLSID_DTScalar}}, nPriority, true},
        {"matrix to the activation command", {{CLSID_DTMatrix}}, nActivation, true},
        {"scalar to the label", {{CLSID_DTScalar}}, nLabel, false},
        {"beyond the parameters", {{CLSID_DTScalar}}, nLabel + 2, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Check(c.producer, consumer, c.param, LINK_TO_PARAM) != 0, c.compatible) << c.what;
}

}  // namespace
}  // namespace insttest
