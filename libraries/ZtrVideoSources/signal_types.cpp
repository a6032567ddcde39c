#include "signal_types.h"

#include <linux/videodev2.h>

namespace ztr::video {

namespace {

constexpr SignalType kTable[kSignalTypes] = {
    {"Digital Sensor", 0x0, 0},
    {"NTSC M", 0x1, V4L2_STD_NTSC_M},
    {"NTSC M J", 0x2, V4L2_STD_NTSC_M_JP},
    {"NTSC 433", 0x4, V4L2_STD_NTSC_443},
    {"PAL B", 0x10, V4L2_STD_PAL_B},
    {"PAL D", 0x20, V4L2_STD_PAL_D},
    {"PAL H", 0x80, V4L2_STD_PAL_H},
    {"PAL I", 0x100, V4L2_STD_PAL_I},
    {"PAL M", 0x200, V4L2_STD_PAL_M},
    {"PAL N", 0x400, V4L2_STD_PAL_N},
    {"PAL 60", 0x800, V4L2_STD_PAL_60},
    {"SECAM B", 0x1000, V4L2_STD_SECAM_B},
    {"SECAM D", 0x2000, V4L2_STD_SECAM_D},
    {"SECAM G", 0x4000, V4L2_STD_SECAM_G},
    {"SECAM H", 0x8000, V4L2_STD_SECAM_H},
    {"SECAM K", 0x10000, V4L2_STD_SECAM_K},
    {"SECAM K1", 0x20000, V4L2_STD_SECAM_K1},
    {"SECAM L", 0x40000, V4L2_STD_SECAM_L},
    {"SECAM L1", 0x80000, V4L2_STD_SECAM_LC},
    {"PAL N COMBO", 0x100000, V4L2_STD_PAL_Nc},
};

}  // namespace

const SignalType& SignalTypeAt(int index) {
    return kTable[index >= 0 && index < kSignalTypes ? index : 0];
}

int SignalTypeOfStandard(ztr::capture::VideoStandard standard) {
    for (int i = 1; i < kSignalTypes; ++i) {
        if ((standard & kTable[i].v4l2) != 0) {
            return i;
        }
    }
    return 0;
}

int SignalTypeOfDirectShow(std::uint32_t value) {
    for (int i = 1; i < kSignalTypes; ++i) {
        if (kTable[i].directShow == value) {
            return i;
        }
    }
    return 0;
}

}  // namespace ztr::video
