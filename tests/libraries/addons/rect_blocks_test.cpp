// MoveBoundingRect and PointInRect: the rectangle's pixels pasted by a reference point into a black
// image (the whole image passed on for a degenerate rectangle), positions refused off the image,
// and the point test by corner order with and without the borders.
#include <gtest/gtest.h>

#include <string>

#include "addons_ids.h"
#include "addons_test_pins.h"

namespace {

using addonstest::At;
using gentest::GenericHost;

const ::testing::Environment* const kEnvironment =
    ::testing::AddGlobalTestEnvironment(gentest::MakeEnvironment());

enum { kReference, kX, kY };

// Every pixel a number of its own, from its column and memory row.
std::uint8_t Numbered(int x, int y) {
    return static_cast<std::uint8_t>((x * 7 + y * 13) % 251 + 1);
}

TEST(MoveBoundingRect, PastesTheRectangleByItsReferencePoint) {
    struct Case {
        const char* name;
        int reference, x, y;
        std::vector<int> corners;
        bool flipped;
        int pastedX, pastedY;  // the memory position of the region's first pixel; -1: whole copy
        int warnings;
    };
    const Case cases[] = {
        {"centre", 0, 176, 144, {10, 20, 60, 120}, false, 151, 94, 0},
        {"top left, clamped to the right edge", 1, 330, 144, {10, 20, 60, 120}, false, 302, 144, 0},
        {"bottom left", 2, 40, 200, {10, 20, 60, 120}, false, 40, 100, 0},
        {"x off the image: centred", 0, 400, 144, {10, 20, 60, 120}, false, 151, 94, 1},
        {"bottom-left origin", 1, 30, 40, {10, 20, 60, 120}, true, 30, 148, 0},
        {"as wide as the image", 0, 176, 144, {0, 0, 352, 10}, false, -1, -1, 0},
        {"equal x corners", 0, 176, 144, {5, 0, 5, 10}, false, -1, -1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GenericHost host(CLSID_AddOnsMoveBoundingRect);
        host.Connect();
        ASSERT_EQ(host.SetInt(kReference, c.reference), S_OK);
        ASSERT_EQ(host.SetInt(kX, c.x), S_OK);
        ASSERT_EQ(host.SetInt(kY, c.y), S_OK);
        IplImage* in =
            addonstest::FeedImage(host.scheduler, 0, {352, 288, IPL_DEPTH_8U, 1, c.flipped});
        for (int y = 0; y < 288; ++y)
            for (int x = 0; x < 352; ++x)
                At(in, x, y) = Numbered(x, y);
        addonstest::FeedIntMatrix(host.scheduler, 1, 2, 2, c.corners);
        ASSERT_EQ(host.Init(), S_OK);
        ASSERT_EQ(host.Check(), S_OK);
        ASSERT_EQ(host.Execute(), S_OK);
        IplImage* out = addonstest::OutputImage(host.scheduler);
        ASSERT_NE(out, nullptr);
        ASSERT_NE(out, in);
        EXPECT_EQ(in->roi, nullptr) << "the source's own region is back";
        EXPECT_EQ(out->roi, nullptr);
        EXPECT_EQ(host.manager.Texts(ZTRM_WARNING_LEVEL).size(), static_cast<size_t>(c.warnings));
        EXPECT_EQ(host.scheduler.OpenLocks(), 0);
        if (c.pastedX < 0) {
            EXPECT_EQ(At(out, 0, 0), Numbered(0, 0));
            EXPECT_EQ(At(out, 351, 287), Numbered(351, 287));
            continue;
        }
        const int w = 50, h = 100;
        const int sourceY = c.flipped ? 288 - h - c.corners[1] : c.corners[1];
        EXPECT_EQ(addonstest::Lit(out), w * h);
        EXPECT_EQ(At(out, c.pastedX, c.pastedY), Numbered(c.corners[0], sourceY));
        EXPECT_EQ(At(out, c.pastedX + w - 1, c.pastedY + h - 1),
                  Numbered(c.corners[0] + w - 1, sourceY + h - 1));
        EXPECT_EQ(At(out, c.pastedX - (c.pastedX > 0 ? 1 : 0), c.pastedY),
                  c.pastedX > 0 ? 0 : Numbered(c.corners[0], sourceY));
    }
}

TEST(MoveBoundingRect, PositionsOffTheImageAreRefusedOnceItsSizeIsKnown) {
    GenericHost host(CLSID_AddOnsMoveBoundingRect);
    host.Connect();
    addonstest::FeedImage(host.scheduler, 0, {100, 80});
    ASSERT_EQ(host.SetInt(kX, 500), S_OK) << "the size is not known before Init";
    EXPECT_EQ(host.GetInt(kX), 500);
    ASSERT_EQ(host.Init(), S_OK);
    host.manager.ClearCalls();
    EXPECT_EQ(host.SetInt(kX, 100), S_OK);
    EXPECT_EQ(host.GetInt(kX), 500);
    EXPECT_EQ(host.SetInt(kY, 79), S_OK);
    EXPECT_EQ(host.GetInt(kY), 79);
    EXPECT_EQ(host.SetInt(kY, -1), S_OK);
    EXPECT_EQ(host.GetInt(kY), 79);
    EXPECT_EQ(host.manager.Texts(ZTRM_WARNING_LEVEL),
              (std::vector<std::string>{
                  "CMoveBoundingRect::SetParam -- Invalid value of the x coordinate parameter. The "
                  "old value will be kept.\n",
                  "CMoveBoundingRect::SetParam -- Invalid value of the y coordinate parameter. The "
                  "old value will be kept.\n"}));
    EXPECT_EQ(host.manager.Calls(),
              (std::vector<std::string>{"NotifyParamChange 1", "NotifyParamChange 2"}));
}

TEST(MoveBoundingRect, ReferencePointRenamesThePosition) {
    GenericHost host(CLSID_AddOnsMoveBoundingRect);
    host.Connect();
    const std::pair<const char*, const char*> labels[] = {
        {"Center X", "Center Y"}, {"Left", "Top"}, {"Left", "Bottom"}};
    for (int reference : {1, 2, 0}) {
        ASSERT_EQ(host.SetInt(kReference, reference), S_OK);
        EXPECT_STREQ(host.Info()->pParam[kX].pchName, labels[reference].first);
        EXPECT_STREQ(host.Info()->pParam[kY].pchName, labels[reference].second);
    }
    EXPECT_EQ(host.SetInt(kReference, 3), E_FAIL);
    EXPECT_EQ(host.GetInt(kReference), 0);
}

TEST(MoveBoundingRect, CheckWantsATwoByTwoIntegerMatrix) {
    struct Case {
        bool real;
        int rows, columns;
        const char* error;
    };
    const Case cases[] = {
        {false, 2, 1, "provided as a 2x2 matrix"},
        {true, 2, 2, "matrix of integer numbers"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.error);
        GenericHost host(CLSID_AddOnsMoveBoundingRect);
        host.Connect();
        addonstest::FeedImage(host.scheduler, 0, {100, 80});
        host.scheduler.SetInput(1, CLSID_DTMatrix,
                                addonstest::MatrixInit(c.real, c.rows, c.columns));
        ASSERT_EQ(host.Init(), S_OK);
        EXPECT_EQ(host.Check(), E_FAIL);
        const auto errors = host.manager.Texts(ZTRM_ERROR_LEVEL);
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_NE(errors[0].find(c.error), std::string::npos) << errors[0];
    }
}

TEST(PointInRect, InsideByCornerOrderAndBorders) {
    struct Case {
        const char* name;
        std::vector<double> point;
        std::vector<int> corners;
        bool borders;
        int inside;
    };
    const Case cases[] = {
        {"on the right border, borders in", {10, 5}, {0, 0, 10, 10}, true, 1},
        {"on the right border, borders out", {10, 5}, {0, 0, 10, 10}, false, 0},
        {"inside", {5.5, 5}, {0, 0, 10, 10}, false, 1},
        {"corners right to left", {5, 5}, {10, 10, 0, 0}, true, 0},
        {"corners bottom to top", {5, 5}, {0, 10, 10, 0}, true, 1},
        {"below", {5, 11}, {0, 0, 10, 10}, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GenericHost host(CLSID_AddOnsPointInRect);
        host.Connect();
        ASSERT_EQ(host.SetInt(0, c.borders ? 1 : 0), S_OK);
        addonstest::FeedRealMatrix(host.scheduler, 0, 1, 2, c.point);
        addonstest::FeedIntMatrix(host.scheduler, 1, 2, 2, c.corners);
        ASSERT_EQ(host.Init(), S_OK);
        ASSERT_EQ(host.Check(), S_OK);
        ASSERT_EQ(host.Execute(), S_OK);
        EXPECT_TRUE(addonstest::Valid(host.scheduler.Output(0)));
        EXPECT_EQ(addonstest::IntValue(host.scheduler.Output(0)), c.inside);
    }
}

TEST(PointInRect, NotValidWithoutAValidInput) {
    GenericHost host(CLSID_AddOnsPointInRect);
    host.Connect();
    addonstest::FeedIntMatrix(host.scheduler, 0, 1, 2, {5, 5});
    addonstest::FeedIntMatrix(host.scheduler, 1, 2, 2, {0, 0, 10, 10})->SetValidFlag(FALSE);
    ASSERT_EQ(host.Init(), S_OK);
    ASSERT_EQ(host.Check(), S_OK);
    ASSERT_EQ(host.Execute(), S_OK);
    EXPECT_FALSE(addonstest::Valid(host.scheduler.Output(0)));
}

TEST(PointInRect, CheckRefusesOtherShapes) {
    struct Case {
        int pointRows, pointColumns, rectRows, rectColumns;
        const char* error;
    };
    const Case cases[] = {
        {2, 1, 2, 2, "The input point should be provided as a 1x2 vector."},
        {1, 2, 2, 1, "The input rectangle should be provided as a 2x2 matrix."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.error);
        GenericHost host(CLSID_AddOnsPointInRect);
        host.Connect();
        host.scheduler.SetInput(0, CLSID_DTMatrix,
                                addonstest::MatrixInit(false, c.pointRows, c.pointColumns));
        host.scheduler.SetInput(1, CLSID_DTMatrix,
                                addonstest::MatrixInit(false, c.rectRows, c.rectColumns));
        ASSERT_EQ(host.Init(), S_OK);
        EXPECT_EQ(host.Check(), E_FAIL);
        EXPECT_EQ(
            host.manager.Texts(ZTRM_ERROR_LEVEL),
            std::vector<std::string>{std::string("CPointInRect::Check -- ") + c.error + "\n"});
    }
}

}  // namespace
