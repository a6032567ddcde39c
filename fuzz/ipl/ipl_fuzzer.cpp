// Random image headers (depth, channels, data order, origin, sizes, row step, data size, region
// with channel of interest, mask) through the image operations: a header that does not describe
// its data is a status, never a read or write outside the data it was given.
#include <fuzzer/FuzzedDataProvider.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <vector>

#include "media/ipl.h"
#include "media/ipl_accumulate.h"
#include "media/ipl_image_utilities.h"

namespace {

constexpr int kDepths[] = {IPL_DEPTH_1U,  IPL_DEPTH_8U,  IPL_DEPTH_8S,  IPL_DEPTH_16U,
                           IPL_DEPTH_16S, IPL_DEPTH_32S, IPL_DEPTH_32F, 12};

struct FuzzImage {
    IplImage header{};
    IplROI roi{};
    std::vector<char> data;  // exactly the data size the header claims, so overruns show
};

void Decode(FuzzedDataProvider& in, FuzzImage& image) {
    IplImage& h = image.header;
    h = IplImage{};
    h.nSize = sizeof(IplImage);
    h.depth = kDepths[in.ConsumeIntegralInRange(0, 7)];
    h.nChannels = in.ConsumeIntegralInRange(-1, 5);
    h.dataOrder = in.ConsumeIntegralInRange(0, 2);
    h.origin = in.ConsumeIntegralInRange(0, 2);
    h.align = in.PickValueInArray({4, 8, 3});
    h.width = in.ConsumeIntegralInRange(-2, 24);
    h.height = in.ConsumeIntegralInRange(-2, 16);
    std::memcpy(h.channelSeq, in.ConsumeBool() ? "BGR" : "RGB", 4);
    if (in.ConsumeBool()) {
        // Row step and size as allocation makes them, so that calls get past the checks.
        const int perRow = h.dataOrder == IPL_DATA_ORDER_PLANE ? 1 : h.nChannels;
        const int bits = h.depth == IPL_DEPTH_1U ? 1 : (h.depth & 0xFF);
        h.widthStep = (h.width * perRow * bits + 31) / 32 * 4;
        h.imageSize = h.widthStep * h.height * (perRow == 1 ? h.nChannels : 1);
    } else {
        h.widthStep = in.ConsumeIntegralInRange(-8, 200);
        h.imageSize = in.ConsumeIntegralInRange(-1, 6000);
    }
    const int size = h.imageSize > 0 && h.imageSize <= 1 << 16 ? h.imageSize : 0;
    image.data.assign(static_cast<std::size_t>(size), 0);
    for (char& byte : image.data) {
        if (in.remaining_bytes() == 0)
            break;
        byte = static_cast<char>(in.ConsumeIntegral<std::uint8_t>());
        if (&byte - image.data.data() > 64)
            break;  // the rest stays zero: the bytes go to the other headers
    }
    h.imageData = image.data.empty() ? nullptr : image.data.data();
    h.imageDataOrigin = nullptr;                        // never freed here
    h.BorderMode[0] = in.ConsumeIntegralInRange(0, 4);  // wrap builds its borders itself
    if (in.ConsumeBool()) {
        image.roi = IplROI{in.ConsumeIntegralInRange(-1, 6), in.ConsumeIntegralInRange(-4, 26),
                           in.ConsumeIntegralInRange(-4, 18), in.ConsumeIntegralInRange(-3, 26),
                           in.ConsumeIntegralInRange(-3, 18)};
        h.roi = &image.roi;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    FuzzedDataProvider in(bytes, size);
    iplSetErrMode(IPL_ErrModeSilent);
    std::array<FuzzImage, 4> images;
    for (FuzzImage& image : images)
        Decode(in, image);
    IplImage* a = &images[0].header;
    IplImage* b = in.ConsumeBool() ? &images[1].header : a;
    IplImage* d = in.ConsumeBool() ? &images[2].header : a;
    if (in.ConsumeBool())
        d->maskROI = &images[3].header;
    while (in.remaining_bytes() > 0) {
        iplSetErrStatus(IPL_StsOk);
        const int value = in.ConsumeIntegralInRange(-300, 300);
        switch (in.ConsumeIntegralInRange(0, 39)) {
            case 0:
                iplAdd(a, b, d);
                break;
            case 1:
                iplSubtract(a, b, d);
                break;
            case 2:
                iplMultiply(a, b, d);
                break;
            case 3:
                iplMultiplyScale(a, b, d);
                break;
            case 4:
                iplAddS(a, d, value);
                break;
            case 5:
                iplAnd(a, b, d);
                break;
            case 6:
                iplXorS(a, d, static_cast<unsigned>(value));
                break;
            case 7:
                iplRShiftS(a, d, static_cast<unsigned>(value) % 40);
                break;
            case 8:
                iplGreater(a, b, d);
                break;
            case 9:
                iplSet(d, value);
                break;
            case 10:
                iplThreshold(a, d, value);
                break;
            case 11:
                iplConvert(a, d);
                break;
            case 12:
                iplScaleFP(a, d, 0.0f, static_cast<float>(value));
                break;
            case 13:
                iplColorToGray(a, d);
                break;
            case 14:
                iplRGB2HSV(a, d);
                break;
            case 15:
                iplHSV2RGB(a, d);
                break;
            case 16:
                iplReduceBits(a, d, value, value & 7, value / 7);
                break;
            case 17:
                iplResize(a, d, 1 + (value & 3), 2, 3, 1 + (value & 1), value & 3);
                break;
            case 18:
                iplMirror(a, d, value % 2);
                break;
            case 19:
                iplRotate(a, d, value, 1.5, -2.0, value & 3);
                break;
            case 20:
                iplBlur(a, d, value & 7, (value >> 3) & 7, value & 3, 1);
                break;
            case 21:
                iplMedianFilter(a, d, 3, 3, value & 3, 1);
                break;
            case 22:
                iplErode(a, d, value & 3);
                break;
            case 23:
                iplFixedFilter(a, d, static_cast<IplFilter>((value & 15) % 11));
                break;
            case 24: {
                IplMomentState moments;
                iplMoments(a, moments);
                break;
            }
            case 25:
                iplRealFft2D(a, d, 1 + (value & 1));
                break;
            case 26:
                iplMpyRCPack2D(a, b, d);
                break;
            case 27: {
                double pixel[64] = {};
                iplGetPixel(a, value % 20, value % 11, pixel);
                iplPutPixel(d, value % 13, value % 7, pixel);
                break;
            }
            case 28:
                iplCopy(a, d);
                break;
            case 29:
                cvConvertScale(a, d, value / 7.0, value);
                break;
            case 30:
                cvRunningAvg(a, d, 0.5, in.ConsumeBool() ? b : nullptr);
                break;
            case 31: {
                IplImage* made =
                    CreateIplImage(value % 40, value % 30, a->depth, a->nChannels, value & 1);
                if (made != nullptr) {
                    iplCopy(a, made);
                    iplDeallocate(made, IPL_IMAGE_ALL);
                }
                break;
            }
            case 32:
                iplCcsFft2D(a, d, 1 + (value & 1) + (value & 4));
                break;
            case 33:
                iplMinFilter(a, d, 1 + (value & 7), 1 + ((value >> 3) & 7), value & 3, 0);
                break;
            case 34:
                iplMaxFilter(a, d, 5, 3, 4, 2);
                break;
            case 35:
                iplOpen(a, d, value & 3);
                break;
            case 36:
                iplClose(a, d, 1 + (value & 1));
                break;
            case 37:
                iplRotate(a, d, value, 0.5, 1.0, (value & 3) + (value & 16));
                break;
            case 38:
                iplRemap(a, b, &images[3].header, d, value & 3);
                break;
            case 39:
                iplEqual(a, b, d);
                iplHLS2RGB(a, d);
                break;
        }
    }
    iplSetErrStatus(IPL_StsOk);
    return 0;
}
