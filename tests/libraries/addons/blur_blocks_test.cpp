// CalcBlurParams and BlurWithAnchor: the filter made of a radius, a direction and a speed (the
// neutral filter with a warning for a value out of range), anchors refused outside the filter of
// the moment, and the blur smearing the image away from its anchor.
#include <gtest/gtest.h>

#include <string>

#include "addons_ids.h"
#include "addons_test_pins.h"

namespace {

using addonstest::At;
using gentest::GenericHost;

const ::testing::Environment* const kEnvironment =
    ::testing::AddGlobalTestEnvironment(gentest::MakeEnvironment());

struct Radius {
    double value;
    bool real;
};

TEST(CalcBlurParams, FilterOfRadiusDirectionAndSpeed) {
    struct Case {
        const char* name;
        Radius radius;
        int direction;
        Radius speed;
        int rows, columns, anchorX, anchorY;
        const char* warning;  // the part of the warning that tells it; NULL: none
    };
    const Case cases[] = {
        {"radius 0: one cell", {0, false}, 5, {0, false}, 1, 1, 0, 0, nullptr},
        {"east, full speed", {2, false}, 3, {2, false}, 5, 5, 4, 2, nullptr},
        {"east, backwards", {2, false}, 3, {-2, false}, 5, 5, 0, 2, nullptr},
        {"no direction", {3, false}, 0, {3, false}, 7, 7, 3, 3, nullptr},
        {"north", {2, false}, 1, {1, false}, 5, 5, 2, 1, nullptr},
        {"north-west is 8", {2, false}, 8, {2, false}, 5, 5, 0, 0, nullptr},
        {"south-west", {2, false}, 6, {1, false}, 5, 5, 1, 3, nullptr},
        {"real radius and speed truncated", {2.9, true}, 3, {-1.7, true}, 5, 5, 1, 2, nullptr},
        {"negative radius", {-1, false}, 3, {0, false}, 1, 1, 0, 0, "positive value"},
        {"direction 9", {2, false}, 9, {1, false}, 1, 1, 0, 0, "Direction must be"},
        {"negative direction", {2, false}, -1, {1, false}, 1, 1, 0, 0, "Direction must be"},
        {"speed above the radius", {2, false}, 3, {3, false}, 1, 1, 0, 0, "Speed must be"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GenericHost host(CLSID_AddOnsCalcBlurParams);
        host.Connect();
        auto feed = [&](int ID, Radius value) {
            if (value.real)
                addonstest::FeedReal(host.scheduler, ID, value.value);
            else
                addonstest::FeedInt(host.scheduler, ID, static_cast<int>(value.value));
        };
        feed(0, c.radius);
        addonstest::FeedInt(host.scheduler, 1, c.direction);
        feed(2, c.speed);
        ASSERT_EQ(host.Init(), S_OK);
        ASSERT_EQ(host.Check(), S_OK);
        ASSERT_EQ(host.Execute(), S_OK);
        const int got[] = {addonstest::IntValue(host.scheduler.Output(0)),
                           addonstest::IntValue(host.scheduler.Output(1)),
                           addonstest::IntValue(host.scheduler.Output(2)),
                           addonstest::IntValue(host.scheduler.Output(3))};
        EXPECT_EQ(got[0], c.rows);
        EXPECT_EQ(got[1], c.columns);
        EXPECT_EQ(got[2], c.anchorX);
        EXPECT_EQ(got[3], c.anchorY);
        for (int ID = 0; ID < 4; ++ID)
            EXPECT_TRUE(addonstest::Valid(host.scheduler.Output(ID)));
        const auto warnings = host.manager.Texts(ZTRM_WARNING_LEVEL);
        if (c.warning == nullptr) {
            EXPECT_TRUE(warnings.empty());
        } else {
            ASSERT_EQ(warnings.size(), 1u);
            EXPECT_NE(warnings[0].find(c.warning), std::string::npos) << warnings[0];
            EXPECT_EQ(warnings[0].rfind("CCalcBlurParams::Execute -- ", 0), 0u);
        }
        EXPECT_EQ(host.scheduler.OpenLocks(), 0);
    }
}

TEST(CalcBlurParams, CheckNeedsTheInputFormats) {
    GenericHost host(CLSID_AddOnsCalcBlurParams);
    host.Connect();
    addonstest::FeedInt(host.scheduler, 0, 1);
    addonstest::FeedInt(host.scheduler, 1, 1);
    ASSERT_EQ(host.Init(), S_OK);
    EXPECT_EQ(host.Check(), E_FAIL);
    EXPECT_EQ(host.manager.Texts(ZTRM_ERROR_LEVEL),
              std::vector<std::string>{
                  "CCalcBlurParams::Check -- An error occurred while getting the input init "
                  "data.\n"});
}

TEST(BlurWithAnchor, AnchorsAreTestedAgainstTheFilterOfTheMoment) {
    enum { kRows, kColumns, kAnchorX, kAnchorY };
    GenericHost host(CLSID_AddOnsBlurWithAnchor);
    host.Connect();
    ASSERT_EQ(host.SetInt(kColumns, 3), S_OK);
    ASSERT_EQ(host.SetInt(kRows, 5), S_OK);
    host.manager.ClearCalls();
    EXPECT_EQ(host.SetInt(kAnchorX, 3), S_OK) << "a refused anchor is no failure";
    EXPECT_EQ(host.GetInt(kAnchorX), 1);
    EXPECT_EQ(host.manager.Texts(ZTRM_WARNING_LEVEL),
              std::vector<std::string>{
                  "CBlurWithAnchor::SetParam -- The anchor x coordinates must be in the range [0, "
                  "2]. The old value must be kept.\n"});
    EXPECT_EQ(host.manager.Calls(), std::vector<std::string>{"NotifyParamChange 2"});
    EXPECT_EQ(host.SetInt(kAnchorY, 4), S_OK);
    EXPECT_EQ(host.GetInt(kAnchorY), 4);
    EXPECT_EQ(host.SetInt(kAnchorY, 5), S_OK);
    EXPECT_EQ(host.GetInt(kAnchorY), 4);
    EXPECT_EQ(host.SetInt(7, 1), E_FAIL);
}

TEST(BlurWithAnchor, SmearsTheImageAwayFromTheAnchor) {
    // One bright pixel under a 1 x 3 filter: the output pixel averages the cells to the right of
    // the anchor, so the light spreads towards the anchor's side.
    struct Case {
        const char* name;
        int anchorX;
        int litFrom, litTo;  // the columns of the row that turn bright
    };
    const Case cases[] = {
        {"anchor at the left cell", 0, 8, 10},
        {"centred", 1, 9, 11},
        {"anchor at the right cell", 2, 10, 12},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GenericHost host(CLSID_AddOnsBlurWithAnchor);
        host.Connect();
        ASSERT_EQ(host.SetInt(0, 1), S_OK);
        ASSERT_EQ(host.SetInt(1, 3), S_OK);
        ASSERT_EQ(host.SetInt(2, c.anchorX), S_OK);
        ASSERT_EQ(host.SetInt(3, 0), S_OK);
        IplImage* image = addonstest::FeedImage(host.scheduler, 0, {20, 5});
        At(image, 10, 2) = 90;
        ASSERT_EQ(host.Init(), S_OK);
        ASSERT_EQ(host.Execute(), S_OK);
        for (int x = 0; x < 20; ++x) {
            SCOPED_TRACE(x);
            EXPECT_EQ(At(image, x, 2), x >= c.litFrom && x <= c.litTo ? 30 : 0);
        }
        EXPECT_EQ(addonstest::Lit(image), 3);
    }
}

}  // namespace
