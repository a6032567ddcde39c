// What the library's frame gives every block: the older generation's information record (passive,
// NULL units, the leading inputs required), the image layer's silent mode and recording handler
// on the creating and the starting thread with one message per failing pass, and the library's
// about box, once at a time.
#include <gtest/gtest.h>

#include <QtWidgets/QApplication>
#include <QtWidgets/QDialog>
#include <QtWidgets/QPushButton>

#include <functional>
#include <thread>

#include "about_dialog.h"
#include "dyadic_arithmetic.h"
#include "dyadic_comparison.h"
#include "dyadic_logical.h"
#include "dyadic_user_function.h"
#include "image_host.h"
#include "monadic_arithmetic.h"
#include "monadic_logical.h"
#include "monadic_user_function.h"

namespace {

using imagingtest::BlockUnderTest;
using imagingtest::Format;

struct Kind {
    const char* name;
    std::function<IZontaraBlock*()> make;
    int inputs;
};

const Kind kKinds[] = {
    {"MonadicArithmeticOp", [] { return new CMonadicArithmeticOp; }, 1},
    {"MonadicLogicalOp", [] { return new CMonadicLogicalOp; }, 1},
    {"MonadicUserFunct", [] { return new CMonadicUserFunct; }, 1},
    {"DyadicArithmeticOp", [] { return new CDyadicArithmeticOp; }, 2},
    {"DyadicLogicalOp", [] { return new CDyadicLogicalOp; }, 2},
    {"DyadicComparison", [] { return new CDyadicComparison; }, 2},
    {"DyadicUserFunct", [] { return new CDyadicUserFunct; }, 2},
};

TEST(ImagingFrame, EveryBlockIsAPassiveBlockOfTheOlderGeneration) {
    for (const Kind& kind : kKinds) {
        SCOPED_TRACE(kind.name);
        BlockUnderTest host(kind.make());
        ZTR_BLOCK_INFO* info = nullptr;
        ASSERT_EQ(host.block->GetBlockInfo(&info), S_OK);
        EXPECT_EQ(info->dwBlockInfoSize, sizeof(ZTR_BLOCK_INFO));
        EXPECT_EQ(info->dwVersion, 1u);
        EXPECT_EQ(info->dwExecutionFlags, 4u);
        EXPECT_EQ(info->dwSchedulerFlags, 2u);
        EXPECT_EQ(info->dwGuiFlags, 2u);
        EXPECT_EQ(info->iMaxNumInstances, 0);
        ASSERT_EQ(info->iNumInputs, kind.inputs);
        // Input 0 is needed to initialise and to run, input 1 only to run.
        EXPECT_EQ(info->pInput[0].dwFlags, 3u);
        if (kind.inputs == 2) {
            EXPECT_EQ(info->pInput[1].dwFlags, 2u);
        }
        for (int i = 0; i < info->iNumParams; ++i)
            EXPECT_EQ(info->pParam[i].pchUnit, nullptr);
        EXPECT_EQ(host.block->Stop(), S_OK);
        HWND given = reinterpret_cast<HWND>(0x1234);
        EXPECT_EQ(host.block->OpenCustomDlg(&given), S_OK);
        EXPECT_EQ(given, reinterpret_cast<HWND>(0x1234)) << "the handle is left as given";
        EXPECT_EQ(host.block->CloseCustomDlg(), S_OK);
        EXPECT_EQ(host.block->OnPaint(nullptr, RECT{}), S_OK);
        DWORD size = 1;
        EXPECT_EQ(host.block->GetPrivateDataSize(&size), S_OK);
        EXPECT_EQ(size, 0u);
    }
}

// A pass whose image call fails reports the layer's text once, and the next pass starts clean;
// the block's Start puts the silent handler on the thread that runs it.
TEST(ImagingFrame, AFailingImageCallGivesOneMessagePerPassOnTheStartingThread) {
    BlockUnderTest host(new CMonadicArithmeticOp);
    host.scheduler.SetInput(0, Format(4, 3, IPL_DEPTH_8S));
    host.scheduler.MakeInPlace(0);
    ASSERT_EQ(host.SetInt(0, CMonadicArithmeticOp::kMultiplyScale), S_OK);
    std::thread scheduler([&] {
        iplSetErrMode(IPL_ErrModeLeaf);
        ASSERT_EQ(host.Ready(), S_OK);
        EXPECT_EQ(iplGetErrMode(), IPL_ErrModeSilent);
        host.TakeMessages();
        const std::string expected = std::string(iplErrorStr(IPL_BadDepth)) + "\n";
        for (int pass = 0; pass < 3; ++pass) {
            EXPECT_EQ(host.Execute(), S_OK) << "an image error never fails the pass";
            EXPECT_EQ(host.TakeErrors(), std::vector<std::string>{expected});
            EXPECT_EQ(iplGetErrStatus(), IPL_StsOk);
        }
        ASSERT_EQ(host.SetInt(0, CMonadicArithmeticOp::kAdd), S_OK);
        EXPECT_EQ(host.Execute(), S_OK);
        EXPECT_TRUE(host.TakeErrors().empty());
    });
    scheduler.join();
}

TEST(ImagingFrame, TheRecordingHandlerLastsAsLongAsTheBlock) {
    {
        BlockUnderTest host(new CMonadicLogicalOp);
        EXPECT_EQ(iplRedirectError(&ztr::oldsdk::IPLBlockErrorHandler),
                  &ztr::oldsdk::IPLBlockErrorHandler);
    }
    EXPECT_NE(iplRedirectError(nullptr), &ztr::oldsdk::IPLBlockErrorHandler)
        << "the destructor gave the layer its own handler back";
}

TEST(ImagingFrame, TheAboutBoxOpensOnceAtATime) {
    BlockUnderTest host(new CDyadicLogicalOp);
    HWND window = nullptr;
    ASSERT_EQ(host.block->OpenAboutDlg(&window), S_OK);
    ASSERT_NE(window, nullptr);
    auto* dialog = qobject_cast<QDialog*>(reinterpret_cast<QObject*>(window));
    ASSERT_NE(dialog, nullptr);
    auto* button = dialog->findChild<QPushButton*>(QString::number(kQuorrinIplButton));
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->text(), QStringLiteral("About Intel IPL..."));

    HWND second = reinterpret_cast<HWND>(0x1);
    EXPECT_EQ(host.block->OpenAboutDlg(&second), E_FAIL);
    EXPECT_EQ(second, nullptr);
    EXPECT_TRUE(dialog->isVisible()) << "the first box stays open";
    EXPECT_EQ(host.block->CloseAboutDlg(), S_OK);
    EXPECT_EQ(host.block->CloseAboutDlg(), E_FAIL);
    ASSERT_EQ(host.block->OpenAboutDlg(&window), S_OK);
    EXPECT_EQ(host.block->CloseAboutDlg(), S_OK);
}

}  // namespace
