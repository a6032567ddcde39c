// DrawEllipse, DrawPolylines and DrawRectangles: the drawing value from the user colour or the
// fractions for grey and colour images, the private data that carries the colour, the parameters
// that switch each other, the geometry checks, and shapes drawn where the inputs place them in
// both origins.
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <string>

#include "addons_ids.h"
#include "addons_test_pins.h"
#include "zontara/datatypes/le_codec.h"

namespace {

using addonstest::At;
using gentest::GenericHost;

const ::testing::Environment* const kEnvironment =
    ::testing::AddGlobalTestEnvironment(gentest::MakeEnvironment());

namespace rect {
enum { kThickness, kFill, kSelection, kSetColour, kFractR, kFractG, kFractB, kLimit, kCount };
}
namespace poly {
enum {
    kThickness,
    kFill,
    kClose,
    kSelection,
    kSetColour,
    kFractR,
    kFractG,
    kFractB,
    kAntiAliased,
    kScale,
    kLimit,
    kCount
};
}
namespace ell {
enum {
    kThickness,
    kFill,
    kStart,
    kEnd,
    kSelection,
    kSetColour,
    kFractR,
    kFractG,
    kFractB,
    kAntiAliased,
    kScale
};
}

TEST(DrawRectangles, DrawingValueOfTheColourForTheImage) {
    struct Case {
        const char* name;
        int channels;
        int selection;
        std::array<double, 3> fractions;
        std::array<int, 3> pixel;  // memory order: blue, green, red (grey: the first)
    };
    const Case cases[] = {
        {"grey, user colour red", 1, 0, {1, 0, 0}, {85, 0, 0}},
        {"colour, user colour red", 3, 0, {1, 0, 0}, {0, 0, 255}},
        {"colour, fractions", 3, 1, {1, 0.5, 0}, {0, 127, 255}},
        {"grey, fractions", 1, 1, {1, 0.5, 0}, {127, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GenericHost host(CLSID_AddOnsDrawRectangles);
        host.Connect();
        ASSERT_EQ(host.SetInt(rect::kFill, 1), S_OK);
        ASSERT_EQ(host.SetInt(rect::kSelection, c.selection), S_OK);
        for (int i = 0; i < 3; ++i)
            ASSERT_EQ(host.SetDouble(rect::kFractR + i, c.fractions[static_cast<size_t>(i)]), S_OK);
        IplImage* image = addonstest::FeedImage(host.scheduler, 0, {20, 20, 8, c.channels});
        addonstest::FeedIntMatrix(host.scheduler, 1, 2, 2, {2, 2, 5, 5});
        ASSERT_EQ(host.Init(), S_OK);
        ASSERT_EQ(host.Check(), S_OK);
        ASSERT_EQ(host.Execute(), S_OK);
        for (int k = 0; k < c.channels; ++k)
            EXPECT_EQ(At(image, 3 * c.channels + k, 3), c.pixel[static_cast<size_t>(k)]) << k;
        EXPECT_EQ(addonstest::Lit(image),
                  16 * (c.pixel[0] != 0) + 16 * (c.pixel[1] != 0) + 16 * (c.pixel[2] != 0));
        EXPECT_EQ(host.scheduler.OpenLocks(), 0);
    }
}

TEST(DrawRectangles, LimitAndShape) {
    {
        SCOPED_TRACE("a 3 x 2 matrix");
        GenericHost host(CLSID_AddOnsDrawRectangles);
        host.Connect();
        addonstest::FeedImage(host.scheduler, 0, {40, 40});
        host.scheduler.SetInput(1, CLSID_DTMatrix, addonstest::MatrixInit(false, 3, 2));
        ASSERT_EQ(host.Init(), S_OK);
        EXPECT_EQ(host.Check(), E_FAIL);
        EXPECT_EQ(host.manager.Texts(ZTRM_ERROR_LEVEL),
                  std::vector<std::string>{
                      "CDrawRectangles::Check -- The input rectangles must be provided as an Nx2 "
                      "matrix where N is an even number.\n"});
    }
    struct Case {
        const char* name;
        int count;
        int rectangles;
        bool warned;
    };
    const Case cases[] = {
        {"limit beyond the input", 3, 2, true},
        {"limit of one", 1, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GenericHost host(CLSID_AddOnsDrawRectangles);
        host.Connect();
        ASSERT_EQ(host.SetInt(rect::kFill, 1), S_OK);
        ASSERT_EQ(host.SetInt(rect::kLimit, 1), S_OK);
        ASSERT_EQ(host.SetInt(rect::kCount, c.count), S_OK);
        IplImage* image = addonstest::FeedImage(host.scheduler, 0, {40, 40});
        addonstest::FeedIntMatrix(host.scheduler, 1, 4, 2, {2, 2, 3, 3, 20, 20, 21, 21});
        ASSERT_EQ(host.Init(), S_OK);
        ASSERT_EQ(host.Check(), S_OK);
        ASSERT_EQ(host.Execute(), S_OK);
        EXPECT_EQ(addonstest::Lit(image), 4 * c.rectangles);
        EXPECT_EQ(host.manager.Texts(ZTRM_WARNING_LEVEL).size(), c.warned ? 1u : 0u);
    }
}

TEST(DrawRectangles, PrivateDataCarriesTheColour) {
    GenericHost host(CLSID_AddOnsDrawRectangles);
    host.Connect();
    DWORD size = 0;
    ASSERT_EQ(host.block()->GetPrivateDataSize(&size), S_OK);
    ASSERT_EQ(size, 96u);
    ASSERT_EQ(host.SetDouble(rect::kFractG, 0.25), S_OK);
    std::array<BYTE, 96> saved{};
    ASSERT_EQ(host.block()->SavePrivateData(saved.data()), S_OK);
    EXPECT_EQ(ztr::le::LoadU32(saved.data()), 255u) << "the user colour: pure red";
    EXPECT_EQ(ztr::le::LoadF64(saved.data() + 72), 1.0);
    EXPECT_EQ(ztr::le::LoadF64(saved.data() + 80), 0.25);
    EXPECT_EQ(ztr::le::LoadF64(saved.data() + 88), 0.0);

    std::array<BYTE, 96> loaded = saved;
    ztr::le::StoreF64(loaded.data() + 88, 0.75);
    host.manager.ClearCalls();
    ASSERT_EQ(host.block()->LoadPrivateData(95, loaded.data()), S_OK);
    EXPECT_EQ(host.manager.Texts(ZTRM_ERROR_LEVEL),
              std::vector<std::string>{
                  "CDrawRectangles::LoadPrivateData -- An error occurred while loading private "
                  "data.\n"});
    EXPECT_EQ(addonstest::DoubleParam(host, rect::kFractB), 0.0) << "kept";
    ASSERT_EQ(host.block()->LoadPrivateData(96, loaded.data()), S_OK);
    EXPECT_EQ(addonstest::DoubleParam(host, rect::kFractB), 0.75);
    EXPECT_EQ(host.manager.Calls(),
              (std::vector<std::string>{"NotifyParamChange 4", "NotifyParamChange 5",
                                        "NotifyParamChange 6"}));
    ASSERT_EQ(host.block()->SavePrivateData(nullptr), S_OK);
    EXPECT_EQ(host.manager.Texts(ZTRM_ERROR_LEVEL).back(),
              "CDrawRectangles::SavePrivateData -- An error occurred while saving private data.\n");
}

TEST(DrawBlocks, SwitchesBetweenParameters) {
    struct Case {
        const char* name;
        CLSID clsid;
        int ID, value;
        std::vector<std::string> calls;
        std::vector<std::pair<int, int>> after;  // (parameter, value) read back
    };
    const Case cases[] = {
        {"polylines filled",
         CLSID_AddOnsDrawPolylines,
         poly::kFill,
         1,
         {"NotifyParamChange 2", "EnableParam 2 0", "NotifyParamChange 8", "EnableParam 8 0",
          "EnableParam 9 0", "EnableParam 0 0"},
         {{poly::kClose, 1}, {poly::kAntiAliased, 0}}},
        {"polylines anti-aliased",
         CLSID_AddOnsDrawPolylines,
         poly::kAntiAliased,
         1,
         {"EnableParam 9 1", "EnableParam 0 0"},
         {}},
        {"polylines limited", CLSID_AddOnsDrawPolylines, poly::kLimit, 1, {"EnableParam 11 1"}, {}},
        {"ellipse filled",
         CLSID_AddOnsDrawEllipse,
         ell::kFill,
         1,
         {"EnableParam 0 0", "NotifyParamChange 9", "EnableParam 9 0", "EnableParam 10 0"},
         {{ell::kAntiAliased, 0}}},
        {"ellipse colour by the patch",
         CLSID_AddOnsDrawEllipse,
         ell::kSelection,
         1,
         {"EnableParam 5 0", "EnableParam 6 1", "EnableParam 7 1", "EnableParam 8 1"},
         {}},
        {"rectangles filled", CLSID_AddOnsDrawRectangles, rect::kFill, 1, {"EnableParam 0 0"}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GenericHost host(c.clsid);
        host.Connect();
        // Anti-aliasing on first, so that filling is seen to switch it off.
        if (c.ID == poly::kFill && IsEqualGUID(c.clsid, CLSID_AddOnsDrawPolylines)) {
            ASSERT_EQ(host.SetInt(poly::kAntiAliased, 1), S_OK);
        }
        if (c.ID == ell::kFill && IsEqualGUID(c.clsid, CLSID_AddOnsDrawEllipse)) {
            ASSERT_EQ(host.SetInt(ell::kAntiAliased, 1), S_OK);
        }
        host.manager.ClearCalls();
        ASSERT_EQ(host.SetInt(c.ID, c.value), S_OK);
        EXPECT_EQ(host.manager.Calls(), c.calls);
        for (auto [ID, value] : c.after)
            EXPECT_EQ(host.GetInt(ID), value) << ID;
    }
    GenericHost host(CLSID_AddOnsDrawEllipse);
    EXPECT_EQ(host.SetInt(ell::kSelection, 2), E_FAIL) << "a combo index off the list";
    ZTR_PARAM_VALUE value{};
    EXPECT_EQ(host.block()->GetParam(ell::kSetColour, &value), E_FAIL);
}

TEST(DrawPolylines, PointsAreSharedOutByTheCounts) {
    struct Case {
        const char* name;
        int points;
        bool drawn;
    };
    const Case cases[] = {
        {"one point short", 6, false},
        {"a triangle and a quadrilateral", 7, true},
    };
    const std::vector<int> points = {2, 2, 8, 2, 5, 8, 20, 20, 30, 20, 30, 30, 20, 30};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GenericHost host(CLSID_AddOnsDrawPolylines);
        host.Connect();
        ASSERT_EQ(host.SetInt(poly::kSelection, 1), S_OK);
        ASSERT_EQ(host.SetDouble(poly::kFractR, 1.0), S_OK);
        IplImage* image = addonstest::FeedImage(host.scheduler, 0, {40, 40});
        addonstest::FeedIntMatrix(host.scheduler, 1, c.points, 2,
                                  std::vector<int>(points.begin(), points.begin() + 2 * c.points));
        addonstest::FeedIntMatrix(host.scheduler, 2, 2, 1, {3, 4});
        ASSERT_EQ(host.Init(), S_OK);
        ASSERT_EQ(host.Check(), S_OK);
        ASSERT_EQ(host.Execute(), S_OK);
        EXPECT_EQ(host.manager.Texts(ZTRM_WARNING_LEVEL).size(), c.drawn ? 0u : 1u);
        EXPECT_EQ(At(image, 5, 2) != 0, c.drawn) << "the triangle's first side";
        EXPECT_EQ(At(image, 25, 20) != 0, c.drawn) << "the quadrilateral's first side";
        EXPECT_EQ(At(image, 20, 25) != 0, false) << "open polylines";
        if (!c.drawn) {
            EXPECT_EQ(addonstest::Lit(image), 0);
        }
        EXPECT_EQ(host.scheduler.OpenLocks(), 0);
    }
}

TEST(DrawPolylines, CheckWantsPointsAndIntegerCounts) {
    struct Case {
        int pointColumns;
        bool realCounts;
        int countColumns;
        const char* error;
    };
    const Case cases[] = {
        {3, false, 1, "The points of the polylines must be provided as an Nx2 matrix."},
        {2, false, 2, "must be provided as an Mx1 matrix."},
        {2, true, 1, "must be provided as a matrix of integer numbers."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.error);
        GenericHost host(CLSID_AddOnsDrawPolylines);
        host.Connect();
        addonstest::FeedImage(host.scheduler, 0, {40, 40});
        host.scheduler.SetInput(1, CLSID_DTMatrix,
                                addonstest::MatrixInit(false, 4, c.pointColumns));
        host.scheduler.SetInput(2, CLSID_DTMatrix,
                                addonstest::MatrixInit(c.realCounts, 2, c.countColumns));
        ASSERT_EQ(host.Init(), S_OK);
        EXPECT_EQ(host.Check(), E_FAIL);
        const auto errors = host.manager.Texts(ZTRM_ERROR_LEVEL);
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_NE(errors[0].find(c.error), std::string::npos) << errors[0];
    }
}

TEST(DrawEllipse, CentreRaisedToOneAndTurnedForABottomLeftOrigin) {
    struct Case {
        const char* name;
        bool flipped;
        int centreX, centreY;
        int litX, litRow, darkRow;
    };
    const Case cases[] = {
        {"centre (0, 0)", false, 0, 0, 1, 1, 5},
        {"top-left origin", false, 20, 10, 20, 10, 278},
        {"bottom-left origin", true, 20, 10, 20, 278, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GenericHost host(CLSID_AddOnsDrawEllipse);
        host.Connect();
        ASSERT_EQ(host.SetInt(ell::kFill, 1), S_OK);
        IplImage* image =
            addonstest::FeedImage(host.scheduler, 0, {352, 288, IPL_DEPTH_8U, 1, c.flipped});
        addonstest::FeedIntMatrix(host.scheduler, 1, 1, 2, {2, 1});
        addonstest::FeedRealMatrix(host.scheduler, 2, 2, 1, {c.centreX + 0.9, c.centreY + 0.9});
        addonstest::FeedReal(host.scheduler, 3, 3.1415926535);
        ASSERT_EQ(host.Init(), S_OK);
        ASSERT_EQ(host.Check(), S_OK);
        ASSERT_EQ(host.Execute(), S_OK);
        EXPECT_EQ(At(image, c.litX, c.litRow), 85) << "red on grey";
        EXPECT_EQ(At(image, c.litX, c.darkRow), 0);
        EXPECT_EQ(At(image, c.litX + 2, c.litRow), 85) << "the long axis lies along x";
        EXPECT_EQ(At(image, c.litX, c.litRow + 2), 0);
    }
}

TEST(DrawEllipse, NothingDrawnForGeometryNotValid) {
    GenericHost host(CLSID_AddOnsDrawEllipse);
    host.Connect();
    IplImage* image = addonstest::FeedImage(host.scheduler, 0, {40, 40});
    addonstest::FeedIntMatrix(host.scheduler, 1, 2, 1, {5, 5});
    addonstest::FeedIntMatrix(host.scheduler, 2, 1, 2, {20, 20})->SetValidFlag(FALSE);
    addonstest::FeedInt(host.scheduler, 3, 0);
    ASSERT_EQ(host.Init(), S_OK);
    ASSERT_EQ(host.Check(), S_OK);
    ASSERT_EQ(host.Execute(), S_OK);
    EXPECT_EQ(addonstest::Lit(image), 0);
    EXPECT_EQ(host.scheduler.OpenLocks(), 0);
}

TEST(DrawBlocks, MultiChannelImagesMustBeEightBitsDeep) {
    for (const CLSID& clsid :
         {CLSID_AddOnsDrawEllipse, CLSID_AddOnsDrawPolylines, CLSID_AddOnsDrawRectangles}) {
        GenericHost host(clsid);
        host.Connect();
        addonstest::FeedImage(host.scheduler, 0, {8, 8, IPL_DEPTH_16U, 3});
        EXPECT_EQ(host.Init(), E_FAIL);
        const auto errors = host.manager.Texts(ZTRM_ERROR_LEVEL);
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_NE(errors[0].find("::Init -- Multiple channels images must have 8-bit depth.\n"),
                  std::string::npos)
            << errors[0];
    }
}

}  // namespace
