// What the seven operation blocks share: "No operation" hands input 0 on unchanged, the operation
// combo refuses indices outside its labels and shows the icon of its index, the two-image blocks
// refuse mismatching inputs with their own texts, an image whose format changed while running is
// refused with one message, and a pin that cannot be locked ends the pass with everything
// released.
#include <gtest/gtest.h>

#include <functional>

#include "dyadic_arithmetic.h"
#include "dyadic_comparison.h"
#include "dyadic_logical.h"
#include "dyadic_user_function.h"
#include "image_fixture.h"
#include "image_host.h"
#include "monadic_arithmetic.h"
#include "monadic_logical.h"
#include "monadic_user_function.h"

namespace {

using imagingtest::BlockUnderTest;
using imagingtest::Format;
using ztr::ipl::testing::Elements;
using ztr::ipl::testing::FillPattern;

struct Kind {
    const char* name;
    std::function<IZontaraBlock*()> make;
    int inputs;
    int operations;
    // The operation that changes the pixels of a pattern image (for the format tests).
    int working;
    bool hasNoOperation = true;
    // Init reads input 0's format (and fails without it).
    bool initReadsInput = true;
};

const Kind kKinds[] = {
    {"MonadicArithmeticOp", [] { return new CMonadicArithmeticOp; }, 1, 7,
     CMonadicArithmeticOp::kSquare},
    {"MonadicLogicalOp", [] { return new CMonadicLogicalOp; }, 1, 7, CMonadicLogicalOp::kNot, true,
     false},
    {"MonadicUserFunct", [] { return new CMonadicUserFunct; }, 1, 2, CMonadicUserFunct::kSqrt},
    {"DyadicArithmeticOp", [] { return new CDyadicArithmeticOp; }, 2, 7,
     CDyadicArithmeticOp::kSubtractAbsolute, true, false},
    {"DyadicLogicalOp", [] { return new CDyadicLogicalOp; }, 2, 4, CDyadicLogicalOp::kXor, true,
     false},
    {"DyadicComparison", [] { return new CDyadicComparison; }, 2, 3, CDyadicComparison::kLess,
     false},
    {"DyadicUserFunct", [] { return new CDyadicUserFunct; }, 2, 2, CDyadicUserFunct::kAtan2},
};

// A block fed by pattern images of one format, readied.
void Feed(BlockUnderTest& host, const Kind& kind, const ZTR_IMAGE_INIT_DATA& format) {
    for (int i = 0; i < kind.inputs; ++i)
        FillPattern(*host.scheduler.SetInput(i, format), 7 + i);
    ZTR_BLOCK_INFO* info = nullptr;
    ASSERT_EQ(host.block->GetBlockInfo(&info), S_OK);
    if (info->pOutput[0].iInPlaceNdx == 0)
        host.scheduler.MakeInPlace(0, 0);
}

TEST(OperationBlocks, NoOperationHandsTheInputOnUnchanged) {
    for (const Kind& kind : kKinds) {
        if (!kind.hasNoOperation)
            continue;
        SCOPED_TRACE(kind.name);
        BlockUnderTest host(kind.make());
        Feed(host, kind, Format(7, 4, IPL_DEPTH_8U, 3));
        const std::vector<double> before = Elements(*host.scheduler.InputImage(0));
        EXPECT_EQ(host.GetInt(0), 0);
        ASSERT_EQ(host.Ready(), S_OK);
        ASSERT_EQ(host.Execute(), S_OK);
        EXPECT_EQ(host.scheduler.OutputImage(0), host.scheduler.InputImage(0));
        EXPECT_EQ(Elements(*host.scheduler.OutputImage(0)), before);
        EXPECT_EQ(host.scheduler.Publications(0), 1);
        EXPECT_TRUE(host.TakeMessages().empty());
    }
}

TEST(OperationBlocks, TheOperationMustNameALabelAndShowsItsIcon) {
    for (const Kind& kind : kKinds) {
        SCOPED_TRACE(kind.name);
        BlockUnderTest host(kind.make());
        ZTR_BLOCK_INFO* info = nullptr;
        ASSERT_EQ(host.block->GetBlockInfo(&info), S_OK);
        EXPECT_EQ(info->pParam[0].iNumOptions, kind.operations);
        EXPECT_EQ(info->iNumIcons, kind.operations) << "one icon an operation";
        for (int op = 0; op < kind.operations; ++op) {
            ASSERT_EQ(host.SetInt(0, op), S_OK);
            EXPECT_EQ(host.GetInt(0), op);
            EXPECT_EQ(host.TakeIcons(), std::vector<int>{op});
        }
        const int last = kind.operations - 1;
        for (const int refused : {kind.operations, -1, 1000}) {
            EXPECT_EQ(host.SetInt(0, refused), E_FAIL) << refused;
            EXPECT_EQ(host.GetInt(0), last);
            EXPECT_TRUE(host.TakeIcons().empty());
        }
        EXPECT_TRUE(host.TakeMessages().empty());
        ZTR_PARAM_VALUE value{};
        EXPECT_EQ(host.block->GetParam(info->iNumParams, &value), E_FAIL);
        EXPECT_EQ(host.block->SetParam(info->iNumParams, &value), E_FAIL);
    }
}

// Each block's tests in its own order: the first that fails is the one reported.
TEST(OperationBlocks, TwoImageBlocksRefuseMismatchingInputsWithTheirTexts) {
    const ZTR_IMAGE_INIT_DATA base = Format(8, 6, IPL_DEPTH_8U, 3);
    ZTR_IMAGE_INIT_DATA otherDepth = base;
    otherDepth.iDepth = IPL_DEPTH_16U;
    ZTR_IMAGE_INIT_DATA otherChannels = Format(8, 6, IPL_DEPTH_8U, 1);
    ZTR_IMAGE_INIT_DATA planar = base;
    planar.bPixelOrder = FALSE;
    ZTR_IMAGE_INIT_DATA flipped = base;
    flipped.bFlipped = TRUE;
    ZTR_IMAGE_INIT_DATA smaller = Format(8, 5, IPL_DEPTH_8U, 3);
    ZTR_IMAGE_INIT_DATA smallerPlanar = smaller;
    smallerPlanar.bPixelOrder = FALSE;
    ZTR_IMAGE_INIT_DATA wider16 = Format(9, 6, IPL_DEPTH_16U, 1);

    const std::string order = "Source images must have the same pixel order.\n";
    struct Case {
        int kind;  // index in kKinds
        ZTR_IMAGE_INIT_DATA b;
        std::string message;  // empty: accepted
    } cases[] = {
        {3, wider16,
         "The two images must have the same depth to perform a dyadic arithmetic operation\n"},
        {3, otherChannels,
         "The two images must have the same number of channels to perform a dyadic arithmetic "
         "operation\n"},
        {3, planar, order},
        {3, flipped, order},
        {3, smaller, ""},
        {4, otherDepth,
         "Source images must have the same depth to perform a dyadic logical operation\n"},
        {4, otherChannels,
         "Source images must have the same number of channels to perform a dyadic logical "
         "operation\n"},
        {4, flipped, order},
        {4, smaller, ""},
        {5, wider16, "The two images must have the same depth to perform a dyadic comparison\n"},
        {5, otherChannels,
         "The two images must have the same number of channels to perform a dyadic "
         "comparison\n"},
        {5, smallerPlanar,
         "The two images must have the same dimension to perform a dyadic comparison\n"},
        {5, planar, order},
        {6, wider16, "The two images must have the same depth\n"},
        {6, otherChannels, "The two images must have the same number of channels\n"},
        {6, smallerPlanar, order},
        {6, smaller, "The two images must have the same size\n"},
    };
    for (const Case& c : cases) {
        const Kind& kind = kKinds[c.kind];
        SCOPED_TRACE(std::string(kind.name) + ": " + (c.message.empty() ? "accepted" : c.message));
        BlockUnderTest host(kind.make());
        host.scheduler.SetInput(0, base);
        host.scheduler.SetInput(1, c.b);
        ASSERT_EQ(host.block->Init(), S_OK);
        host.TakeMessages();
        if (c.message.empty()) {
            EXPECT_EQ(host.block->Check(), S_OK);
            EXPECT_TRUE(host.TakeMessages().empty());
        } else {
            EXPECT_EQ(host.block->Check(), E_FAIL);
            const auto messages = host.TakeMessages();
            ASSERT_EQ(messages.size(), 1u);
            EXPECT_EQ(messages[0].text, c.message);
            EXPECT_EQ(messages[0].level, ZTRM_ERROR_LEVEL);
        }
    }
}

TEST(OperationBlocks, WithoutTheInputsFormatsInitOrCheckFailWithoutAMessage) {
    for (const Kind& kind : kKinds) {
        SCOPED_TRACE(kind.name);
        BlockUnderTest host(kind.make());
        EXPECT_EQ(host.block->Init(), kind.initReadsInput ? E_FAIL : S_OK) << "no input at all";
        if (kind.inputs == 2) {
            host.scheduler.SetInput(0, Format(4, 4, IPL_DEPTH_8U));
            ASSERT_EQ(host.block->Init(), S_OK);
            EXPECT_EQ(host.block->Check(), E_FAIL) << "input 1 has no format";
        }
        EXPECT_TRUE(host.TakeMessages().empty());
    }
}

// A producer that makes its image anew with another format while the patch runs: the block
// refuses those images, with one message however many come, publishes nothing and leaves the
// image untouched; once the format is back it works again, and a later change is reported anew.
TEST(OperationBlocks, AnImageOfAnotherFormatWhileRunningIsRefusedWithOneMessage) {
    const ZTR_IMAGE_INIT_DATA format = Format(8, 6, IPL_DEPTH_8U, 1);
    ZTR_IMAGE_INIT_DATA larger = Format(16, 6, IPL_DEPTH_8U, 1);
    ZTR_IMAGE_INIT_DATA deeper = Format(8, 6, IPL_DEPTH_16U, 1);
    for (const Kind& kind : kKinds) {
        for (int input = 0; input < kind.inputs; ++input) {
            for (const auto& changed : {larger, deeper}) {
                SCOPED_TRACE(std::string(kind.name) + " input " + std::to_string(input));
                BlockUnderTest host(kind.make());
                Feed(host, kind, format);
                ASSERT_EQ(host.SetInt(0, kind.working), S_OK);
                ASSERT_EQ(host.Ready(), S_OK);
                ASSERT_EQ(host.Execute(), S_OK);
                ASSERT_EQ(host.scheduler.Publications(0), 1);
                host.TakeMessages();

                IplImage* image = host.scheduler.ReplaceInputImage(input, changed);
                FillPattern(*image, 3);
                const std::vector<double> before = Elements(*image);
                for (int pass = 0; pass < 3; ++pass)
                    EXPECT_EQ(host.Execute(), S_OK);
                const auto errors = host.TakeErrors();
                ASSERT_EQ(errors.size(), 1u);
                EXPECT_NE(errors[0].find("Input " + std::to_string(input) + ": the image changed"),
                          std::string::npos)
                    << errors[0];
                EXPECT_EQ(host.scheduler.Publications(0), 1) << "nothing published";
                EXPECT_EQ(Elements(*image), before);
                EXPECT_EQ(host.scheduler.CountOf("LockInput"),
                          host.scheduler.CountOf("UnlockInput"));

                FillPattern(*host.scheduler.ReplaceInputImage(input, format), 4);
                EXPECT_EQ(host.Execute(), S_OK);
                EXPECT_EQ(host.scheduler.Publications(0), 2);
                host.scheduler.ReplaceInputImage(input, changed);
                EXPECT_EQ(host.Execute(), S_OK);
                EXPECT_EQ(host.TakeErrors().size(), 1u) << "a new change, a new message";
            }
        }
    }
}

TEST(OperationBlocks, APinThatCannotBeLockedEndsThePassWithEverythingReleased) {
    for (const Kind& kind : kKinds) {
        for (int pin = 0; pin <= kind.inputs; ++pin) {
            const bool output = pin == kind.inputs;
            SCOPED_TRACE(std::string(kind.name) + (output ? " output" : " input ") +
                         (output ? "" : std::to_string(pin)));
            BlockUnderTest host(kind.make());
            Feed(host, kind, Format(8, 6, IPL_DEPTH_8U, 1));
            ASSERT_EQ(host.SetInt(0, kind.working), S_OK);
            ASSERT_EQ(host.Ready(), S_OK);
            const std::vector<double> before = Elements(*host.scheduler.InputImage(0));
            if (output)
                host.scheduler.RefuseOutputLock(0);
            else
                host.scheduler.RefuseInputLock(pin);
            EXPECT_EQ(host.Execute(), E_FAIL);
            EXPECT_EQ(Elements(*host.scheduler.InputImage(0)), before) << "nothing computed";
            EXPECT_EQ(host.scheduler.CountOf("UnlockInput"),
                      host.scheduler.CountOf("LockInput") - (output ? 0 : 1));
            EXPECT_EQ(host.scheduler.CountOf("UnlockOutput"), 0);
        }
    }
}

}  // namespace
