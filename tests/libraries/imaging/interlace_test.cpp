// Deinterlacer and Interlacer: the fields and the frame against numpy for even and odd heights,
// each depth's row size (1-bit included) and rows aligned differently; a frame split and joined
// again byte for byte; the refusals in their order; and both blocks while running.
#include <gtest/gtest.h>

#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "colour_test_images.h"
#include "image_host.h"
#include "image_oracle.h"
#include "interlace_blocks.h"

namespace imagingtest {
namespace {

ZTR_IMAGE_INIT_DATA Frame(int width, int height, int depth, int channels, bool bottomLeft = false,
                          bool quadWord = false) {
    ZTR_IMAGE_INIT_DATA format = Format(width, height, depth, channels);
    format.bFlipped = bottomLeft ? TRUE : FALSE;
    format.bAlignQuadWord = quadWord ? TRUE : FALSE;
    return format;
}

int DeclaredHeight(BlockUnderTest& host, int ID) {
    ZTR_IMAGE_INIT_DATA declared{};
    EXPECT_TRUE(host.scheduler.DeclaredFormat(ID, &declared));
    return declared.iHeight;
}

TEST(Deinterlacer, SplitsTheRowsAsNumpySlicesThem) {
    const ZTR_IMAGE_INIT_DATA frames[] = {
        Frame(640, 480, IPL_DEPTH_8U, 3),
        Frame(7, 5, IPL_DEPTH_16U, 1),
        Frame(13, 6, IPL_DEPTH_1U, 1),
        Frame(5, 9, IPL_DEPTH_32F, 3, true, true),
    };
    OracleCase oracle("deinterlace");
    std::ostringstream manifest;
    int n = 0;
    for (const ZTR_IMAGE_INIT_DATA& frame : frames) {
        const std::string name = CaseName('d', n++);
        BlockUnderTest host(new CDeinterlacer);
        IplImage* src = host.scheduler.SetInput(0, frame);
        ASSERT_NE(src, nullptr) << name;
        FillForConversion(*src, n);
        ASSERT_EQ(host.Ready(), S_OK) << name;
        EXPECT_EQ(DeclaredHeight(host, 0), frame.iHeight / 2 + frame.iHeight % 2) << name;
        EXPECT_EQ(DeclaredHeight(host, 1), frame.iHeight / 2) << name;
        ASSERT_EQ(host.Execute(), S_OK) << name;
        EXPECT_TRUE(host.TakeErrors().empty()) << name;
        EXPECT_EQ(host.scheduler.Publications(0), 1) << name;
        EXPECT_EQ(host.scheduler.Publications(1), 1) << name;
        oracle.Save("src_" + name, *src);
        oracle.Save("odd_" + name, *host.scheduler.OutputImage(0));
        oracle.Save("even_" + name, *host.scheduler.OutputImage(1));
        manifest << name << "\n";
    }
    oracle.SaveText("cases.txt", manifest.str());
    oracle.ExpectAgreement("interlace_oracle.py", "deinterlace");
}

TEST(Interlacer, JoinsTheRowsAsNumpyInterleavesThem) {
    struct Fields {
        ZTR_IMAGE_INIT_DATA odd;
        ZTR_IMAGE_INIT_DATA even;
    } const fields[] = {
        {Frame(640, 240, IPL_DEPTH_8U, 3), Frame(640, 240, IPL_DEPTH_8U, 3)},
        {Frame(640, 241, IPL_DEPTH_8U, 1), Frame(640, 240, IPL_DEPTH_8U, 1)},
        {Frame(7, 3, IPL_DEPTH_16S, 1, true), Frame(7, 3, IPL_DEPTH_16S, 1, true)},
        {Frame(13, 4, IPL_DEPTH_1U, 1), Frame(13, 3, IPL_DEPTH_1U, 1)},
        // Rows of 4 bytes from the odd field, of 8 from the even one and the frame.
        {Frame(3, 2, IPL_DEPTH_8U, 1), Frame(3, 2, IPL_DEPTH_8U, 1, false, true)},
        {Frame(3, 2, IPL_DEPTH_8U, 1, false, true), Frame(3, 2, IPL_DEPTH_8U, 1)},
    };
    OracleCase oracle("interlace");
    std::ostringstream manifest;
    int n = 0;
    for (const Fields& f : fields) {
        const std::string name = CaseName('i', n++);
        BlockUnderTest host(new CInterlacer);
        IplImage* odd = host.scheduler.SetInput(0, f.odd);
        IplImage* even = host.scheduler.SetInput(1, f.even);
        ASSERT_TRUE(odd != nullptr && even != nullptr) << name;
        FillForConversion(*odd, n);
        FillForConversion(*even, n + 20);
        ASSERT_EQ(host.Ready(), S_OK) << name;
        ZTR_IMAGE_INIT_DATA declared{};
        ASSERT_TRUE(host.scheduler.DeclaredFormat(0, &declared)) << name;
        EXPECT_EQ(declared.iHeight, f.odd.iHeight + f.even.iHeight) << name;
        EXPECT_EQ(declared.bAlignQuadWord, f.even.bAlignQuadWord) << name << ": the even field's";
        ASSERT_EQ(host.Execute(), S_OK) << name;
        EXPECT_TRUE(host.TakeErrors().empty()) << name;
        oracle.Save("odd_" + name, *odd);
        oracle.Save("even_" + name, *even);
        oracle.Save("dst_" + name, *host.scheduler.OutputImage(0));
        manifest << name << "\n";
    }
    oracle.SaveText("cases.txt", manifest.str());
    oracle.ExpectAgreement("interlace_oracle.py", "interlace");
}

// Copies the pixel bytes of `from` into `to` (same width, height and row size).
void CopyPixels(const IplImage& from, IplImage& to) {
    ASSERT_EQ(from.widthStep, to.widthStep);
    ASSERT_EQ(from.height, to.height);
    std::memcpy(to.imageData, from.imageData, static_cast<std::size_t>(from.imageSize));
}

bool SameRows(const IplImage& a, const IplImage& b) {
    if (a.height != b.height || a.widthStep != b.widthStep)
        return false;
    return std::memcmp(a.imageData, b.imageData, static_cast<std::size_t>(a.imageSize)) == 0;
}

TEST(InterlaceBlocks, AFrameSplitAndJoinedAgainIsTheSameFrame) {
    for (const ZTR_IMAGE_INIT_DATA& frame :
         {Frame(640, 480, IPL_DEPTH_8U, 3), Frame(641, 481, IPL_DEPTH_8U, 1),
          Frame(9, 7, IPL_DEPTH_32F, 1, true)}) {
        const std::string label =
            std::to_string(frame.iWidth) + "x" + std::to_string(frame.iHeight);
        BlockUnderTest split(new CDeinterlacer);
        IplImage* src = split.scheduler.SetInput(0, frame);
        ztr::ipl::testing::FillPattern(*src, frame.iHeight);
        ASSERT_EQ(split.Ready(), S_OK) << label;
        ASSERT_EQ(split.Execute(), S_OK) << label;

        BlockUnderTest join(new CInterlacer);
        for (int ID = 0; ID < 2; ++ID) {
            ZTR_IMAGE_INIT_DATA field{};
            ASSERT_TRUE(split.scheduler.DeclaredFormat(ID, &field)) << label;
            IplImage* in = join.scheduler.SetInput(ID, field);
            ASSERT_NE(in, nullptr) << label;
            CopyPixels(*split.scheduler.OutputImage(ID), *in);
        }
        ASSERT_EQ(join.Ready(), S_OK) << label;
        ASSERT_EQ(join.Execute(), S_OK) << label;
        EXPECT_TRUE(SameRows(*join.scheduler.OutputImage(0), *src)) << label;
        EXPECT_TRUE(split.TakeErrors().empty() && join.TakeErrors().empty()) << label;
    }
}

TEST(Interlacer, RefusesFieldsThatDoNotMakeAFrameInTheCheckOrder) {
    const std::string size =
        "Source image A must be same size of source image B (or it can have at most one more "
        "line)\n";
    const std::string depth = "Source images must have the same depth\n";
    const std::string channels = "Source images must have the same number of channels\n";
    const std::string alpha = "Source images must both be with alpha channel (or both without)\n";
    const std::string planar =
        "Can't interlace planar images. Only pixel ordered images are supported.\n";
    const std::string origin = "Source images must have the same Y origin (top or bottom).\n";
    const ZTR_IMAGE_INIT_DATA field = Frame(8, 4, IPL_DEPTH_8U, 3);
    auto with = [&](auto change) {
        ZTR_IMAGE_INIT_DATA changed = field;
        change(changed);
        return changed;
    };
    const auto flat = [](ZTR_IMAGE_INIT_DATA& f) { f.bPixelOrder = FALSE; };
    struct Case {
        ZTR_IMAGE_INIT_DATA odd;
        ZTR_IMAGE_INIT_DATA even;
        std::string message;
    } const cases[] = {
        {with([](auto& f) { f.iHeight = 6; }), field, size},
        {with([](auto& f) { f.iHeight = 3; }), field, size},  // the even field is the longer
        {with([](auto& f) { f.iWidth = 9; }), field, size},
        // Size before depth, depth before channels.
        {with([](auto& f) { f.iWidth = 9, f.iDepth = IPL_DEPTH_16U; }), field, size},
        {with([](auto& f) { f.iDepth = IPL_DEPTH_16U, f.iNumberOfChannels = 1; }), field, depth},
        {with([](auto& f) { f.iNumberOfChannels = 4; }), field, channels},
        {with([](auto& f) { f.bAlphaChannel = TRUE, f.iNumberOfChannels = 4; }),
         with([](auto& f) { f.iNumberOfChannels = 4; }), alpha},
        {with(flat), with(flat), planar},
        {field, with(flat), planar},
        {with([](auto& f) { f.bFlipped = TRUE; }), field, origin},
    };
    for (const Case& c : cases) {
        BlockUnderTest host(new CInterlacer);
        host.scheduler.SetInput(0, c.odd);
        host.scheduler.SetInput(1, c.even);
        EXPECT_EQ(host.block->Init(), E_FAIL) << c.message;
        EXPECT_EQ(host.TakeErrors(), std::vector<std::string>{c.message});
        ZTR_IMAGE_INIT_DATA declared{};
        EXPECT_FALSE(host.scheduler.DeclaredFormat(0, &declared)) << c.message;
    }
    BlockUnderTest oneField(new CInterlacer);
    oneField.scheduler.SetInput(1, field);
    EXPECT_EQ(oneField.block->Init(), E_FAIL);
    EXPECT_TRUE(oneField.TakeMessages().empty());
}

TEST(Deinterlacer, RefusesAPlanarFrame) {
    BlockUnderTest host(new CDeinterlacer);
    ZTR_IMAGE_INIT_DATA planar = Frame(8, 4, IPL_DEPTH_8U, 3);
    planar.bPixelOrder = FALSE;
    host.scheduler.SetInput(0, planar);
    EXPECT_EQ(host.block->Init(), E_FAIL);
    EXPECT_EQ(host.TakeErrors(),
              std::vector<std::string>{
                  "Can't deinterlace planar images. Only pixel ordered images are supported.\n"});
    BlockUnderTest unconnected(new CDeinterlacer);
    EXPECT_EQ(unconnected.block->Init(), E_FAIL);
    EXPECT_TRUE(unconnected.TakeMessages().empty());
}

// Another format on the last input is refused with one message and nothing is published; back to
// the format of Init the frames go through; a pin that cannot be locked fails Execute with every
// lock given back.
TEST(InterlaceBlocks, WhileRunningRefuseAnotherFormatOnceAndFailOnALock) {
    struct Subject {
        const char* name;
        IZontaraBlock* (*make)();
        int inputs;
    } const subjects[] = {
        {"Deinterlacer", [] { return static_cast<IZontaraBlock*>(new CDeinterlacer); }, 1},
        {"Interlacer", [] { return static_cast<IZontaraBlock*>(new CInterlacer); }, 2},
    };
    const ZTR_IMAGE_INIT_DATA format = Frame(8, 6, IPL_DEPTH_8U, 1);
    ZTR_IMAGE_INIT_DATA wider = format;
    wider.iWidth = 10;
    ZTR_IMAGE_INIT_DATA deeper = format;
    deeper.iDepth = IPL_DEPTH_16U;
    for (const Subject& s : subjects) {
        for (const ZTR_IMAGE_INIT_DATA& changed : {wider, deeper}) {
            BlockUnderTest host(s.make());
            for (int ID = 0; ID < s.inputs; ++ID)
                host.scheduler.SetInput(ID, format);
            ASSERT_EQ(host.Ready(), S_OK) << s.name;
            ASSERT_EQ(host.Execute(), S_OK) << s.name;
            ASSERT_NE(host.scheduler.ReplaceInputImage(s.inputs - 1, changed), nullptr);
            for (int frame = 0; frame < 3; ++frame)
                EXPECT_EQ(host.Execute(), S_OK) << s.name;
            EXPECT_EQ(host.TakeErrors().size(), 1u) << s.name;
            EXPECT_EQ(host.scheduler.Publications(0), 1) << s.name;
            ASSERT_NE(host.scheduler.ReplaceInputImage(s.inputs - 1, format), nullptr);
            EXPECT_EQ(host.Execute(), S_OK) << s.name;
            EXPECT_EQ(host.scheduler.Publications(0), 2) << s.name;
            EXPECT_TRUE(host.TakeErrors().empty()) << s.name;
        }
        for (bool input : {true, false}) {
            BlockUnderTest host(s.make());
            for (int ID = 0; ID < s.inputs; ++ID)
                host.scheduler.SetInput(ID, format);
            ASSERT_EQ(host.Ready(), S_OK) << s.name;
            if (input)
                host.scheduler.RefuseInputLock(s.inputs - 1);
            else
                host.scheduler.RefuseOutputLock(0);
            EXPECT_EQ(host.Execute(), E_FAIL) << s.name;
            EXPECT_EQ(host.scheduler.CountOf("UnlockInput"), s.inputs - (input ? 1 : 0)) << s.name;
            EXPECT_EQ(host.scheduler.Publications(0), 0) << s.name;
            host.scheduler.RefuseInputLock(-1);
            host.scheduler.RefuseOutputLock(-1);
            EXPECT_EQ(host.Execute(), S_OK) << s.name;
        }
    }
}

}  // namespace
}  // namespace imagingtest
