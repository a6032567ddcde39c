// The imaging library's start-up and its component table.
//
// The table keeps the library's component order, which patches and the registry depend on: a
// block not written yet holds its place as a pending line (registered by nobody, created by
// nobody) until its own line replaces it.
#include "zontara/oldsdk/library.h"
#include "about_dialog.h"
#include "imaging_block.h"
#include "imaging_ids.h"
#include "load_check.h"
#include "platform/module.h"
#include "zontara/oldsdk/component_table.h"
#include "zontara/sdk/gui/install.h"

// The blocks, one header a family.
#include "background_subtraction.h"
#include "channel_compose.h"
#include "channel_extract.h"
#include "colour_bitonal.h"
#include "colour_gray.h"
#include "colour_model.h"
#include "depth_scale.h"
#include "dyadic_arithmetic.h"
#include "dyadic_comparison.h"
#include "dyadic_logical.h"
#include "dyadic_user_function.h"
#include "fft_blocks.h"
#include "filter_linear.h"
#include "filter_morphology.h"
#include "filter_nonlinear.h"
#include "geometry_merge.h"
#include "geometry_mirror.h"
#include "geometry_rescale.h"
#include "interlace_blocks.h"
#include "monadic_arithmetic.h"
#include "monadic_logical.h"
#include "monadic_user_function.h"
#include "morph_mirror.h"
#include "reduce_bits.h"
#include "region_display.h"
#include "threshold_blocks.h"

namespace {

// The type library has no counterpart here: its id is kept for the registry's TypeLib keys.
struct CQuorrinApp {
    CQuorrinApp() {
        ZtrOldInitInstance(ZTR_THIS_MODULE(), LIBID_Quorrin);
        ZtrInstallSdkGui();
        ZtrRegisterQuorrinAboutDialog();
        ztr::imaging::CheckIplVersionAtLoad(*iplGetLibVersion());
    }
} theApp;

}  // namespace

// One line a component, in table order (the number is its index); a pending line keeps the
// place of a block still to come.
// clang-format off
const ZTR_COMPONENT_ENTRY g_ComponentTable[] = {
    /*  0 */ ztr::imaging::ComponentOf<CMonadicArithmeticOp>(),
    /*  1 */ ztr::imaging::ComponentOf<CNonlinearFilter>(),
    /*  2 */ ztr::imaging::ComponentOf<CDyadicArithmeticOp>(),
    /*  3 */ ztr::imaging::ComponentOf<CDyadicLogicalOp>(),
    /*  4 */ ztr::imaging::ComponentOf<CMonadicLogicalOp>(),
    /*  5 */ ztr::imaging::ComponentOf<CLinearFilterFixed>(),
    /*  6 */ ztr::imaging::ComponentOf<CLinearFilterBlur>(),
    /*  7 */ ztr::imaging::ComponentOf<CMorphologicalOp>(),
    /*  8 */ ztr::imaging::ComponentOf<CColorToGray>(),
    /*  9 */ ztr::imaging::ComponentOf<CThreshold>(),
    /* 10 */ ztr::imaging::ComponentOf<CThresholdBitonal>(),
    /* 11 */ ztr::imaging::ComponentOf<CBitonalToGray>(),
    /* 12 */ ztr::imaging::ComponentOf<CImageExtractChannel>(),
    /* 13 */ ztr::imaging::ComponentOf<CImageComposeChannels>(),
    /* 14 */ ztr::imaging::ComponentOf<CColorConvert>(),
    /* 15 */ ztr::imaging::ComponentOf<CDyadicComparison>(),
    /* 16 */ ztr::imaging::ComponentOf<CReduceBits>(),
    /* 17 */ ztr::imaging::ComponentOf<CMirror>(),
    /* 18 */ ztr::imaging::ComponentOf<CResize>(),
    /* 19 */ ztr::imaging::ComponentOf<CZoom>(),
    /* 20 */ ztr::imaging::ComponentOf<CDecimate>(),
    /* 21 */ ztr::imaging::ComponentOf<CScale>(),
    /* 22 */ ztr::imaging::ComponentOf<CRealFFT>(),
    /* 23 */ ztr::imaging::ComponentOf<CComplexFFT>(),
    /* 24 */ ztr::imaging::ComponentOf<CPackedMultiply>(),
    /* 25 */ ztr::imaging::ComponentOf<CReal>(),
    /* 26 */ ztr::imaging::ComponentOf<CImaginary>(),
    /* 27 */ ztr::imaging::ComponentOf<CDeinterlacer>(),
    /* 28 */ ztr::imaging::ComponentOf<CInterlacer>(),
    /* 29 */ ztr::imaging::ComponentOf<CMonadicUserFunct>(),
    /* 30 */ ztr::imaging::ComponentOf<CDyadicUserFunct>(),
    /* 31 */ ztr::imaging::ComponentOf<CMerge>(),
    /* 32 */ ztr::imaging::ComponentOf<CRectRegionDisplay>(),
    /* 33 */ ztr::imaging::ComponentOf<CGrayToColor>(),
    /* 34 */ ztr::imaging::ComponentOf<CMorphMirror>(),
    /* 35 */ ztr::imaging::ComponentOf<CEnhancedBkgSub>(),
};
// clang-format on
const int g_nComponents = sizeof(g_ComponentTable) / sizeof(g_ComponentTable[0]);
