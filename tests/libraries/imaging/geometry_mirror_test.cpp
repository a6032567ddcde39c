// Mirror: each choice of axes against numpy's flips in place on input 0's own image, the axes
// changed while running with the icon following at once.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "colour_test_images.h"
#include "geometry_mirror.h"
#include "image_host.h"
#include "image_oracle.h"

namespace imagingtest {
namespace {

TEST(Mirror, EachChoiceOfAxesAgreesWithNumpyInPlace) {
    struct Pixels {
        int depth;
        int channels;
        bool bottomLeft;
    } const pixels[] = {{IPL_DEPTH_8U, 1, false},
                        {IPL_DEPTH_8U, 3, true},
                        {IPL_DEPTH_16S, 1, false},
                        {IPL_DEPTH_32F, 3, false}};
    OracleCase oracle("mirror");
    std::ostringstream manifest;
    int n = 0;
    for (const Pixels& p : pixels) {
        for (int axes = 0; axes < 4; ++axes) {
            const bool horizontal = (axes & 1) != 0;
            const bool vertical = (axes & 2) != 0;
            const std::string name = CaseName('m', n++);
            BlockUnderTest host(new CMirror);
            host.scheduler.MakeInPlace(0, 0);
            ZTR_IMAGE_INIT_DATA format = Format(9, 7, p.depth, p.channels);
            format.bFlipped = p.bottomLeft ? TRUE : FALSE;
            IplImage* src = host.scheduler.SetInput(0, format);
            ASSERT_NE(src, nullptr) << name;
            FillForConversion(*src, n);
            ASSERT_EQ(host.Ready(), S_OK) << name;
            ASSERT_EQ(host.SetInt(0, horizontal ? 1 : 0), S_OK) << name;
            ASSERT_EQ(host.SetInt(1, vertical ? 1 : 0), S_OK) << name;
            oracle.Save("in_" + name, *src);
            ASSERT_EQ(host.Execute(), S_OK) << name;
            EXPECT_TRUE(host.TakeErrors().empty()) << name;
            EXPECT_EQ(host.scheduler.OutputImage(0), src) << name;
            EXPECT_EQ(host.scheduler.Publications(0), 1) << name;
            oracle.Save("out_" + name, *src);
            manifest << name << " " << (horizontal ? 1 : 0) << " " << (vertical ? 1 : 0) << "\n";
        }
    }
    oracle.SaveText("cases.txt", manifest.str());
    oracle.ExpectAgreement("geometry_oracle.py", "mirror");
}

TEST(Mirror, TheIconFollowsTheAxesAtOnce) {
    BlockUnderTest host(new CMirror);
    host.TakeIcons();
    struct Step {
        int ID;
        int value;
        int icon;
    } const steps[] = {{0, 1, 1}, {1, 1, 3}, {0, 0, 2}, {1, 0, 0}, {1, 5, 2}};
    for (const Step& s : steps) {
        ASSERT_EQ(host.SetInt(s.ID, s.value), S_OK);
        EXPECT_EQ(host.TakeIcons(), std::vector<int>{s.icon}) << s.ID << " = " << s.value;
    }
    // Any non-zero value is true.
    EXPECT_EQ(host.GetInt(1), 1);
    EXPECT_EQ(host.GetInt(0), 0);
}

}  // namespace
}  // namespace imagingtest
