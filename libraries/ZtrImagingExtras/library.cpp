// The library's start-up and its component table, one line per component in component-index
// order. Each line names an entry defined beside its block; a block not written yet keeps its
// place as a pending line below (registered by nobody, created by nobody), which its own entry
// replaces once it is written, so that the indices after it never move.
#include "extras_about.h"
#include "extras_app.h"
#include "imaging_extras_ids.h"
#include "zontara/sdk/component_table.h"

const char* g_szLibName = "Imaging";

namespace {

ztr::extras::CImagingExtrasApp theApp;

__attribute__((constructor)) void LoadLibraryHook() {
    theApp.InitInstance(*iplGetLibVersion());
    ztr::extras::RegisterExtrasAboutDialog();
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
#define IMAGING_EXTRAS_COMPONENTS(X) \
    X(ImagingExtrasBinaryOp) /* 0 */                  \
    X(ImagingExtrasUnaryOp) /* 1 */                   \
    X(ImagingExtrasAviRead) /* 2 */                   \
    X(ImagingExtrasAviReadSync) /* 3 */               \
    X(ImagingExtrasAviWriter) /* 4 */                 \
    X(ImagingExtrasBitmapRead) /* 5 */                \
    X(ImagingExtrasBitmapReadSync) /* 6 */            \
    X(ImagingExtrasConvert) /* 7 */                   \
    X(ImagingExtrasConvertFromMatrix) /* 8 */         \
    X(ImagingExtrasConvertFromMatrixEx) /* 9 */       \
    X(ImagingExtrasConvertToMatrix) /* 10 */          \
    X(ImagingExtrasDisplayOld) /* 11 */               \
    X(ImagingExtrasExtract) /* 12 */                  \
    X(ImagingExtrasFilledFrame) /* 13 */              \
    X(ImagingExtrasFilledFrameSync) /* 14 */          \
    X(ImagingExtrasHSVToRGB) /* 15 */                 \
    X(ImagingExtrasGetDescription) /* 16 */           \
    X(ImagingExtrasSplit) /* 17 */                    \
    X(ImagingExtrasClickDisplay) /* 18 */             \
    X(ImagingExtrasDisplay) /* 19 */                  \
    X(ImagingExtrasMergeOffset) /* 20 */              \
    X(ImagingExtrasMultimediaFileRead) /* 21 */       \
    X(ImagingExtrasGrayToList) /* 22 */               \
    X(ImagingExtrasMultimediaFileReadOld) /* 23 */    \
    X(ImagingExtrasMultimediaFileReadSync) /* 24 */   \
    X(ImagingExtrasPictureRead) /* 25 */              \
    X(ImagingExtrasPictureReadSync) /* 26 */          \
    X(ImagingExtrasPictureWrite) /* 27 */             \
    X(ImagingExtrasPolarForwardFFT) /* 28 */          \
    X(ImagingExtrasPolarInverseFFT) /* 29 */          \
    X(ImagingExtrasRemap) /* 30 */                    \
    X(ImagingExtrasRotate) /* 31 */                   \
    X(ImagingExtrasSimpleSum) /* 32 */                \
    X(ImagingExtrasSimpleSumOfDifferences) /* 33 */   \
    X(ImagingExtrasTranspose) /* 34 */                \
    X(ImagingExtrasWeightedSum) /* 35 */              \
    X(ImagingExtrasWeightedSumOfDifferences) /* 36 */
// clang-format on

ZTR_COMPONENT_TABLE(IMAGING_EXTRAS_COMPONENTS)
