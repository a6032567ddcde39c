// The geometric transform blocks while the patch runs: an input image made anew in another size,
// depth or channel count is refused with one message (not one a frame) and nothing is published
// for it; a pin that cannot be locked fails Execute with every lock given back; a failure of the
// image layer is reported once a pass, Resize's too. Never a crash.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "geometry_merge.h"
#include "geometry_mirror.h"
#include "geometry_rescale.h"
#include "image_host.h"

namespace imagingtest {
namespace {

struct Subject {
    std::string name;
    std::function<IZontaraBlock*()> make;
    int inputs = 1;
    bool inPlace = false;
    double factor = 0;  // both scale factors, when not 0
};

template <class Block>
IZontaraBlock* Make() {
    return new Block;
}

std::vector<Subject> Subjects() {
    return {
        {"Decimate", &Make<CDecimate>, 1, false, 2.0},
        {"Resize", &Make<CResize>, 1, false, 0.5},
        {"Zoom", &Make<CZoom>, 1, false, 2.0},
        {"Mirror", &Make<CMirror>, 1, true},
        {"Merge", &Make<CMerge>, 2},
    };
}

const ZTR_IMAGE_INIT_DATA kFormat = Format(8, 6, IPL_DEPTH_8U, 1);

void Prepare(BlockUnderTest& host, const Subject& s) {
    if (s.factor != 0) {
        ASSERT_EQ(host.SetDouble(0, s.factor), S_OK);
        ASSERT_EQ(host.SetDouble(1, s.factor), S_OK);
    }
    if (s.inPlace)
        host.scheduler.MakeInPlace(0, 0);
    for (int ID = 0; ID < s.inputs; ++ID)
        ASSERT_NE(host.scheduler.SetInput(ID, kFormat), nullptr);
    ASSERT_EQ(host.Ready(), S_OK);
}

std::vector<ZTR_IMAGE_INIT_DATA> ChangesOf(const ZTR_IMAGE_INIT_DATA& format) {
    ZTR_IMAGE_INIT_DATA wider = format;
    wider.iWidth += 2;
    ZTR_IMAGE_INIT_DATA deeper = format;
    deeper.iDepth = IPL_DEPTH_16U;
    ZTR_IMAGE_INIT_DATA more = format;
    more.iNumberOfChannels = 3;
    more.eColorModel = ZTR_IMAGE_BGR;
    return {wider, deeper, more};
}

TEST(GeometryBlocksWhileRunning, AnImageOfAnotherFormatIsRefusedOnce) {
    for (const Subject& s : Subjects()) {
        for (const ZTR_IMAGE_INIT_DATA& changed : ChangesOf(kFormat)) {
            const std::string label = s.name + " to " + std::to_string(changed.iWidth) +
                                      " wide, depth " + std::to_string(changed.iDepth) + ", " +
                                      std::to_string(changed.iNumberOfChannels) + " channels";
            BlockUnderTest host(s.make());
            Prepare(host, s);
            ASSERT_EQ(host.Execute(), S_OK) << label;
            ASSERT_EQ(host.scheduler.Publications(0), 1) << label;
            ASSERT_TRUE(host.TakeErrors().empty()) << label;

            const int changing = s.inputs - 1;
            ASSERT_NE(host.scheduler.ReplaceInputImage(changing, changed), nullptr) << label;
            for (int frame = 0; frame < 3; ++frame)
                EXPECT_EQ(host.Execute(), S_OK) << label;
            EXPECT_EQ(host.TakeErrors().size(), 1u) << label;
            EXPECT_EQ(host.scheduler.Publications(0), 1) << label;

            ASSERT_NE(host.scheduler.ReplaceInputImage(changing, kFormat), nullptr) << label;
            EXPECT_EQ(host.Execute(), S_OK) << label;
            EXPECT_EQ(host.scheduler.Publications(0), 2) << label;
            EXPECT_TRUE(host.TakeErrors().empty()) << label;
        }
    }
}

TEST(GeometryBlocksWhileRunning, APinThatCannotBeLockedFailsExecute) {
    for (const Subject& s : Subjects()) {
        for (bool input : {true, false}) {
            const std::string label = s.name + (input ? " input" : " output");
            BlockUnderTest host(s.make());
            Prepare(host, s);
            if (input)
                host.scheduler.RefuseInputLock(s.inputs - 1);
            else
                host.scheduler.RefuseOutputLock(0);
            EXPECT_EQ(host.Execute(), E_FAIL) << label;
            EXPECT_EQ(host.scheduler.CountOf("UnlockInput"), s.inputs - (input ? 1 : 0)) << label;
            EXPECT_EQ(host.scheduler.Publications(0), 0) << label;
            host.scheduler.RefuseInputLock(-1);
            host.scheduler.RefuseOutputLock(-1);
            EXPECT_EQ(host.Execute(), S_OK) << label;
            EXPECT_TRUE(host.TakeErrors().empty()) << label;
        }
    }
}

// An input whose region of interest names a channel the image lacks makes the image layer fail:
// one report a pass, at error level, and the pass after it starts clear.
TEST(GeometryBlocksWhileRunning, AnImageLayerFailureIsReportedOnceAPass) {
    for (const Subject& s : Subjects()) {
        BlockUnderTest host(s.make());
        Prepare(host, s);
        IplImage* src = host.scheduler.InputImage(0);
        IplROI* bad = iplCreateROI(5, 0, 0, kFormat.iWidth, kFormat.iHeight);
        src->roi = bad;
        for (int pass = 0; pass < 2; ++pass) {
            EXPECT_EQ(host.Execute(), S_OK) << s.name;
            EXPECT_EQ(host.TakeErrors(), std::vector<std::string>{"Bad channel of interest\n"})
                << s.name;
        }
        src->roi = nullptr;
        iplDeleteROI(bad);
        EXPECT_EQ(host.Execute(), S_OK) << s.name;
        EXPECT_TRUE(host.TakeErrors().empty()) << s.name;
    }
}

}  // namespace
}  // namespace imagingtest
