// The analysis library's start-up and its component table.
//
// The table keeps the library's component order, which patches and the registry depend on.
#include "zontara/oldsdk/library.h"
#include "about_dialog.h"
#include "analysis_ids.h"
#include "platform/module.h"
#include "zontara/oldsdk/component_table.h"
#include "zontara/sdk/gui/install.h"

// The blocks, one header a family.
#include "draw_two_points.h"
#include "exclude_areas.h"
#include "extract_color.h"
#include "extract_mult_colors.h"
#include "man_params_draw.h"
#include "man_params_extract.h"
#include "man_params_show.h"
#include "optical_flow_blocks.h"
#include "set_roi.h"
#include "shape_measures.h"

namespace {

// The image layer allocates every image itself, so the start-up has no allocators to route.
struct COpenCvApp {
    COpenCvApp() {
        ZtrOldInitInstance(ZTR_THIS_MODULE(), LIBID_OpenCv);
        ZtrInstallSdkGui();
        ZtrRegisterAnalysisAboutDialog();
    }
} theApp;

}  // namespace

// One line a component, in table order (the number is its index).
// clang-format off
const ZTR_COMPONENT_ENTRY g_ComponentTable[] = {
    /*  0 */ ZtrOldComponentOf<CSnakeImage>(),
    /*  1 */ ZtrOldComponentOf<CSetROI>(),
    /*  2 */ ZtrOldComponentOf<CCannyCornerDetect>(),
    /*  3 */ ZtrOldComponentOf<CBoundingRect>(),
    /*  4 */ ZtrOldComponentOf<CDraw2PointElement>(),
    /*  5 */ ZtrOldComponentOf<CCalcOpticalFlowPyrLk>(),
    /*  6 */ ZtrOldComponentOf<CManParamsShow>(),
    /*  7 */ ZtrOldComponentOf<CManParamsDraw>(),
    /*  8 */ ZtrOldComponentOf<CManParamsExtract>(),
    /*  9 */ ZtrOldComponentOf<CMoments>(),
    /* 10 */ ZtrOldComponentOf<CMoment>(),
    /* 11 */ ZtrOldComponentOf<CGetBaricenter>(),
    /* 12 */ ZtrOldComponentOf<CGetArea>(),
    /* 13 */ ZtrOldComponentOf<CExtractColor>(),
    /* 14 */ ZtrOldComponentOf<CExcludeAreas>(),
    /* 15 */ ZtrOldComponentOf<CExtractMultColors>(),
};
// clang-format on
const int g_nComponents = sizeof(g_ComponentTable) / sizeof(g_ComponentTable[0]);
