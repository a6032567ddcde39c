// The library's start-up and its component table, one line per component in component-index
// order. Each line names an entry defined beside its block; a block not written yet keeps its
// place as a pending line below (registered by nobody, created by nobody), which its own entry
// replaces once it is written, so that the indices after it never move.
#include "addons_app.h"
#include "addons_ids.h"
#include "zontara/sdk/component_table.h"

const char* g_szLibName = "Ztr322AddOns";

namespace {

ztr::addons::CAddOnsApp theApp;

__attribute__((constructor)) void LoadLibraryHook() {
    theApp.InitInstance();
}

__attribute__((destructor)) void UnloadLibraryHook() {
    theApp.ExitInstance();
}

}  // namespace

// Blocks still to come, one line each.
// clang-format off
// clang-format on

// In component-index order, which patches and the registry keep: never reorder or remove a line.
// clang-format off
#define ADDONS_COMPONENTS(X) \
    X(AddOnsBlurWithAnchor) /* 0 */ \
    X(AddOnsCalcBlurParams) /* 1 */ \
    X(AddOnsComputeHistogram) /* 2 */ \
    X(AddOnsDrawEllipse) /* 3 */ \
    X(AddOnsDrawPolylines) /* 4 */ \
    X(AddOnsDrawRectangles) /* 5 */ \
    X(AddOnsClickDisplay) /* 6 */ \
    X(AddOnsMoveBoundingRect) /* 7 */ \
    X(AddOnsMultiClickDisplay) /* 8 */ \
    X(AddOnsCrossCorrelation) /* 9 */ \
    X(AddOnsDotProduct) /* 10 */ \
    X(AddOnsFFT) /* 11 */ \
    X(AddOnsFIRFilter) /* 12 */ \
    X(AddOnsHysteresis) /* 13 */ \
    X(AddOnsPointInRect) /* 14 */ \
    X(AddOnsProgressiveVector) /* 15 */ \
    X(AddOnsProgressiveVectorSync) /* 16 */ \
    X(AddOnsCounter) /* 17 */
// clang-format on

ZTR_COMPONENT_TABLE(ADDONS_COMPONENTS)
