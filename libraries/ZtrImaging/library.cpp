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
#include "monadic_arithmetic.h"
#include "monadic_logical.h"
#include "monadic_user_function.h"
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
    /*  1 */ ZTR_OLD_PENDING_COMPONENT(&CLSID_NonlinearFilter, "ZontaraBlock Nonlinear Filter", "Lab_Kelvora_Qarn.Quorrin.NonlinearFilter.1", "Lab_Kelvora_Qarn.Quorrin.NonlinearFilter", "2.2", "Imaging.Filters"),
    /*  2 */ ztr::imaging::ComponentOf<CDyadicArithmeticOp>(),
    /*  3 */ ztr::imaging::ComponentOf<CDyadicLogicalOp>(),
    /*  4 */ ztr::imaging::ComponentOf<CMonadicLogicalOp>(),
    /*  5 */ ZTR_OLD_PENDING_COMPONENT(&CLSID_LinearFilterFixed, "ZontaraBlock LinearFilterFixed", "Lab_Kelvora_Qarn.Quorrin.LinearFilterFixed.1", "Lab_Kelvora_Qarn.Quorrin.LinearFilterFixed", "2.2", "Imaging.Filters"),
    /*  6 */ ZTR_OLD_PENDING_COMPONENT(&CLSID_LinearFilterBlur, "ZontaraBlock LinearFilterBlur", "Lab_Kelvora_Qarn.Quorrin.LinearFilterBlur.1", "Lab_Kelvora_Qarn.Quorrin.LinearFilterBlur", "2.2", "Imaging.Filters"),
    /*  7 */ ZTR_OLD_PENDING_COMPONENT(&CLSID_MorphologicalOp, "ZontaraBlock MorphologicalOp", "Lab_Kelvora_Qarn.Quorrin.MorphologicalOp.1", "Lab_Kelvora_Qarn.Quorrin.MorphologicalOp", "2.2", "Imaging.Operations"),
    /*  8 */ ztr::imaging::ComponentOf<CColorToGray>(),
    /*  9 */ ztr::imaging::ComponentOf<CThreshold>(),
    /* 10 */ ztr::imaging::ComponentOf<CThresholdBitonal>(),
    /* 11 */ ztr::imaging::ComponentOf<CBitonalToGray>(),
    /* 12 */ ztr::imaging::ComponentOf<CImageExtractChannel>(),
    /* 13 */ ztr::imaging::ComponentOf<CImageComposeChannels>(),
    /* 14 */ ztr::imaging::ComponentOf<CColorConvert>(),
    /* 15 */ ztr::imaging::ComponentOf<CDyadicComparison>(),
    /* 16 */ ztr::imaging::ComponentOf<CReduceBits>(),
    /* 17 */ ZTR_OLD_PENDING_COMPONENT(&CLSID_Mirror, "ZontaraBlock Mirror", "Lab_Kelvora_Qarn.Quorrin.Mirror.1", "Lab_Kelvora_Qarn.Quorrin.Mirror", "2.2", "Imaging.Operations"),
    /* 18 */ ZTR_OLD_PENDING_COMPONENT(&CLSID_Resize, "ZontaraBlock Resize", "Lab_Kelvora_Qarn.Quorrin.Resize.1", "Lab_Kelvora_Qarn.Quorrin.Resize", "2.2", "Imaging.Operations"),
    /* 19 */ ZTR_OLD_PENDING_COMPONENT(&CLSID_Zoom, "ZontaraBlock Zoom", "Lab_Kelvora_Qarn.Quorrin.Zoom.1", "Lab_Kelvora_Qarn.Quorrin.Zoom", "2.2", "Imaging.Operations"),
    /* 20 */ ZTR_OLD_PENDING_COMPONENT(&CLSID_Decimate, "ZontaraBlock Decimate", "Lab_Kelvora_Qarn.Quorrin.Decimate.1", "Lab_Kelvora_Qarn.Quorrin.Decimate", "2.2", "Imaging.Operations"),
    /* 21 */ ztr::imaging::ComponentOf<CScale>(),
    /* 22 */ ZTR_OLD_PENDING_COMPONENT(&CLSID_RealFFT, "ZontaraBlock RealFFT", "Lab_Kelvora_Qarn.Quorrin.RealFFT.1", "Lab_Kelvora_Qarn.Quorrin.RealFFT", "2.2", "Imaging.Frequency"),
    /* 23 */ ZTR_OLD_PENDING_COMPONENT(&CLSID_ComplexFFT, "ZontaraBlock ComplexFFT", "Lab_Kelvora_Qarn.Quorrin.ComplexFFT.1", "Lab_Kelvora_Qarn.Quorrin.ComplexFFT", "2.2", "Imaging.Frequency"),
    /* 24 */ ZTR_OLD_PENDING_COMPONENT(&CLSID_PackedMultiply, "ZontaraBlock PackedMultiply", "Lab_Kelvora_Qarn.Quorrin.PackedMultiply.1", "Lab_Kelvora_Qarn.Quorrin.PackedMultiply", "2.2", "Imaging.Operations"),
    /* 25 */ ZTR_OLD_PENDING_COMPONENT(&CLSID_Real, "ZontaraBlock Real", "Lab_Kelvora_Qarn.Quorrin.Real.1", "Lab_Kelvora_Qarn.Quorrin.Real", "2.2", "Imaging.Frequency"),
    /* 26 */ ZTR_OLD_PENDING_COMPONENT(&CLSID_Imaginary, "ZontaraBlock Imaginary", "Lab_Kelvora_Qarn.Quorrin.Imaginary.1", "Lab_Kelvora_Qarn.Quorrin.Imaginary", "2.2", "Imaging.Frequency"),
    /* 27 */ ZTR_OLD_PENDING_COMPONENT(&CLSID_Deinterlacer, "ZontaraBlock Deinterlacer", "Lab_Kelvora_Qarn.Quorrin.Deinterlacer.1", "Lab_Kelvora_Qarn.Quorrin.Deinterlacer", "2.2", "Imaging.Operations"),
    /* 28 */ ZTR_OLD_PENDING_COMPONENT(&CLSID_Interlacer, "ZontaraBlock Interlacer", "Lab_Kelvora_Qarn.Quorrin.Interlacer.1", "Lab_Kelvora_Qarn.Quorrin.Interlacer", "2.2", "Imaging.Operations"),
    /* 29 */ ztr::imaging::ComponentOf<CMonadicUserFunct>(),
    /* 30 */ ztr::imaging::ComponentOf<CDyadicUserFunct>(),
    /* 31 */ ZTR_OLD_PENDING_COMPONENT(&CLSID_Merge, "ZontaraBlock Merge", "Kelvora.Quorrin.Merge.1", "Kelvora.Quorrin.Merge", "2.2", "Imaging.Operations"),
    /* 32 */ ztr::imaging::ComponentOf<CRectRegionDisplay>(),
    /* 33 */ ztr::imaging::ComponentOf<CGrayToColor>(),
    /* 34 */ ZTR_OLD_PENDING_COMPONENT(&CLSID_MorphMirror, "ZontaraBlock MorphMirror", "Kelvora.Quorrin.MorphMirror.1", "Kelvora.Quorrin.MorphMirror", "2.2", "Imaging.Operations"),
    /* 35 */ ztr::imaging::ComponentOf<CEnhancedBkgSub>(),
};
// clang-format on
const int g_nComponents = sizeof(g_ComponentTable) / sizeof(g_ComponentTable[0]);
