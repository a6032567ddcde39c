// The library's check of the image layer's version when it loads.
#include <gtest/gtest.h>

#include "load_check.h"

namespace {

IPLLibVersion Version(int major, int minor) {
    return {major, minor, 0, "", "", "", "", ""};
}

TEST(LoadCheck, RefusesImageOperationsOlderThanTwoFive) {
    const struct {
        int major;
        int minor;
        bool supported;
    } cases[] = {{2, 4, false}, {1, 9, false}, {2, 5, true}, {2, 6, true}, {3, 0, true}};
    for (const auto& c : cases) {
        EXPECT_EQ(ztr::imaging::IplVersionSupported(Version(c.major, c.minor)), c.supported)
            << c.major << "." << c.minor;
    }
    EXPECT_EQ(ztr::imaging::IplVersionRefusal(), "IPL version 2.5 is required to load this dll!");
}

TEST(LoadCheck, TheLayerInUseIsSupported) {
    EXPECT_TRUE(ztr::imaging::IplVersionSupported(*iplGetLibVersion()));
}

}  // namespace
