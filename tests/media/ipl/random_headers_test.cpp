// Random headers (depth, channels, sizes, row step, data size, region) through the operations'
// argument checks: a header that does not describe its data is a status, never a read or write
// outside the data (run under the address sanitizer).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <vector>

#include "media/ipl.h"

namespace {

struct RandomImage {
    IplImage header{};
    IplROI roi{};
    std::vector<char> data;
};

void Randomise(RandomImage& image, std::mt19937& random) {
    auto pick = [&](int low, int high) {
        return std::uniform_int_distribution<int>(low, high)(random);
    };
    constexpr int kDepths[] = {IPL_DEPTH_1U,  IPL_DEPTH_8U,  IPL_DEPTH_8S,  IPL_DEPTH_16U,
                               IPL_DEPTH_16S, IPL_DEPTH_32S, IPL_DEPTH_32F, 12};
    IplImage& h = image.header;
    h = IplImage{};
    h.nSize = sizeof(IplImage);
    h.depth = kDepths[pick(0, 7)];
    h.nChannels = pick(0, 5);
    h.dataOrder = pick(0, 2);
    h.origin = pick(0, 1);
    h.width = pick(-2, 12);
    h.height = pick(-2, 10);
    h.widthStep = pick(-4, 64) * (pick(0, 3) == 0 ? 1 : 4);
    h.imageSize = pick(-1, 3000);
    if (pick(0, 1) == 0) {
        // A consistent header: row step and data size as allocation would make them.
        h.depth = kDepths[pick(0, 6)];
        h.nChannels = pick(1, 4);
        h.dataOrder = pick(0, 1);
        h.width = pick(1, 12);
        h.height = pick(1, 10);
        const int perRow = h.dataOrder == IPL_DATA_ORDER_PLANE ? 1 : h.nChannels;
        const int bits = h.depth == IPL_DEPTH_1U ? 1 : (h.depth & 0xFF);
        h.widthStep = (h.width * perRow * bits + 31) / 32 * 4;
        h.imageSize = h.widthStep * h.height * (perRow == 1 ? h.nChannels : 1);
    }
    image.data.assign(static_cast<std::size_t>(std::max(h.imageSize, 0)), 1);
    h.imageData = image.data.empty() ? nullptr : image.data.data();
    std::memcpy(h.channelSeq, pick(0, 1) ? "BGR" : "RGB", 4);
    if (pick(0, 2) == 0) {
        image.roi = IplROI{pick(-1, 6), pick(-5, 15), pick(-5, 12), pick(-3, 15), pick(-3, 12)};
        h.roi = &image.roi;
    }
    h.BorderMode[0] = pick(0, 4);
}

TEST(RandomHeadersTest, BadHeadersAreStatusesNeverOutOfBoundsAccesses) {
    iplSetErrMode(IPL_ErrModeSilent);
    std::mt19937 random(20261218);
    RandomImage a;
    RandomImage b;
    RandomImage c;
    int accepted = 0;
    for (int round = 0; round < 3000; ++round) {
        Randomise(a, random);
        Randomise(b, random);
        Randomise(c, random);
        // Sometimes the same layout on every side, so that the calls get past the checks.
        if (round % 3 == 0) {
            b.header = a.header;
            b.data = a.data;
            b.header.imageData = b.data.empty() ? nullptr : b.data.data();
            c.header = a.header;
            c.data = a.data;
            c.header.imageData = c.data.empty() ? nullptr : c.data.data();
        }
        IplImage* x = &a.header;
        IplImage* y = &b.header;
        IplImage* z = &c.header;
        iplSetErrStatus(IPL_StsOk);
        iplAdd(x, y, z);
        accepted += iplGetErrStatus() == IPL_StsOk;
        iplAnd(x, y, z);
        iplNot(x, z);
        iplThreshold(x, z, 3);
        iplConvert(x, z);
        iplSet(z, 7);
        iplResize(x, z, 1, 2, 1, 2, IPL_INTER_LINEAR);
        iplMirror(x, z, -1);
        iplBlur(x, z, 3, 3, 1, 1);
        iplErode(x, z, 1);
        iplRGB2HSV(x, z);
        iplColorToGray(x, z);
        iplReduceBits(x, z, 10, IPL_DITHER_FS, 3);
        double pixel[8] = {};
        iplGetPixel(x, 1, 1, pixel);
        iplPutPixel(z, 2, 0, pixel);
        IplMomentState moments;
        iplMoments(x, moments);
        iplRealFft2D(x, z, IPL_FFT_Forw);
        iplCcsFft2D(x, z, IPL_FFT_Inv | IPL_FFT_NoScale);
        iplMpyRCPack2D(x, y, z);
        iplMinFilter(x, z, 4, 2, 3, 1);
        iplFixedFilter(x, z, IPL_GAUSSIAN_5x5);
        iplOpen(x, z, 2);
        iplRotate(x, z, 33, 1.0, -2.0, IPL_INTER_CUBIC + IPL_SMOOTH_EDGE);
        iplRemap(x, y, y, z, IPL_INTER_LINEAR);
        iplLess(x, y, z);
        iplHSV2RGB(x, z);
    }
    // The headers that describe their data must reach the operations themselves.
    EXPECT_GT(accepted, 100);
    iplSetErrStatus(IPL_StsOk);
}

}  // namespace
