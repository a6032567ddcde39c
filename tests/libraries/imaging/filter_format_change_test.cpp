// The filter blocks while the patch runs: an input image made anew in another size, depth or
// channel count is refused with one message (not one a frame) and nothing is published for it; a
// pin that cannot be locked fails Execute and gives back what was locked.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "filter_linear.h"
#include "filter_morphology.h"
#include "filter_nonlinear.h"
#include "image_host.h"

namespace imagingtest {
namespace {

struct Subject {
    std::string name;
    std::function<IZontaraBlock*()> make;
    bool inPlace;
    int type;  // the filter or operation set before Init
};

template <class Block>
IZontaraBlock* Make() {
    return new Block;
}

std::vector<Subject> Subjects() {
    return {
        {"LinearFilterBlur", &Make<CLinearFilterBlur>, true, -1},
        {"LinearFilterFixed", &Make<CLinearFilterFixed>, false, 3},
        {"Nonlinear Filter", &Make<CNonlinearFilter>, false, 1},
        {"MorphologicalOp", &Make<CMorphologicalOp>, true, 2},
    };
}

std::vector<ZTR_IMAGE_INIT_DATA> ChangesOf(const ZTR_IMAGE_INIT_DATA& format) {
    ZTR_IMAGE_INIT_DATA wider = format;
    wider.iWidth += 2;
    ZTR_IMAGE_INIT_DATA deeper = format;
    deeper.iDepth = IPL_DEPTH_16U;
    ZTR_IMAGE_INIT_DATA colour = Format(format.iWidth, format.iHeight, format.iDepth, 3);
    return {wider, deeper, colour};
}

void Prepare(BlockUnderTest& host, const Subject& s, const ZTR_IMAGE_INIT_DATA& format) {
    if (s.type >= 0) {
        ASSERT_EQ(host.SetInt(0, s.type), S_OK);
    }
    if (s.inPlace)
        host.scheduler.MakeInPlace(0, 0);
    ASSERT_NE(host.scheduler.SetInput(0, format), nullptr);
    ASSERT_EQ(host.Ready(), S_OK);
}

TEST(FilterBlocksWhileRunning, AnImageOfAnotherFormatIsRefusedOnce) {
    const ZTR_IMAGE_INIT_DATA grey = Format(10, 7, IPL_DEPTH_8U, 1);
    for (const Subject& s : Subjects()) {
        for (const ZTR_IMAGE_INIT_DATA& changed : ChangesOf(grey)) {
            const std::string label = s.name + " to " + std::to_string(changed.iWidth) +
                                      " wide, depth " + std::to_string(changed.iDepth) + ", " +
                                      std::to_string(changed.iNumberOfChannels) + " channels";
            BlockUnderTest host(s.make());
            Prepare(host, s, grey);
            ASSERT_EQ(host.Execute(), S_OK) << label;
            ASSERT_EQ(host.scheduler.Publications(0), 1) << label;
            ASSERT_TRUE(host.TakeErrors().empty()) << label;

            ASSERT_NE(host.scheduler.ReplaceInputImage(0, changed), nullptr) << label;
            for (int frame = 0; frame < 3; ++frame)
                EXPECT_EQ(host.Execute(), S_OK) << label;
            EXPECT_EQ(host.TakeErrors().size(), 1u) << label;
            EXPECT_EQ(host.scheduler.Publications(0), 1) << label;

            ASSERT_NE(host.scheduler.ReplaceInputImage(0, grey), nullptr) << label;
            EXPECT_EQ(host.Execute(), S_OK) << label;
            EXPECT_EQ(host.scheduler.Publications(0), 2) << label;
            EXPECT_TRUE(host.TakeErrors().empty()) << label;
        }
    }
}

TEST(FilterBlocksWhileRunning, APinThatCannotBeLockedFailsExecute) {
    for (const Subject& s : Subjects()) {
        for (bool input : {true, false}) {
            const std::string label = s.name + (input ? " input" : " output");
            BlockUnderTest host(s.make());
            Prepare(host, s, Format(10, 7, IPL_DEPTH_8U, 1));
            if (input)
                host.scheduler.RefuseInputLock(0);
            else
                host.scheduler.RefuseOutputLock(0);
            EXPECT_EQ(host.Execute(), E_FAIL) << label;
            EXPECT_EQ(host.scheduler.CountOf("UnlockInput"), input ? 0 : 1) << label;
            host.scheduler.RefuseInputLock(-1);
            host.scheduler.RefuseOutputLock(-1);
            EXPECT_EQ(host.Execute(), S_OK) << label;
        }
    }
}

}  // namespace
}  // namespace imagingtest
