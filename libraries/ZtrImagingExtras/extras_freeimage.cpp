#include "extras_freeimage.h"

#include <FreeImage.h>

namespace ztr::extras {

namespace {

std::string OrEmpty(const char* text) {
    return text != nullptr ? text : "";
}

}  // namespace

void StartPictureLibrary() {
    FreeImage_Initialise(FALSE);
}

void StopPictureLibrary() {
    FreeImage_DeInitialise();
}

std::string PictureLibraryNotice() {
    return OrEmpty(FreeImage_GetCopyrightMessage()) + " Ver. " + OrEmpty(FreeImage_GetVersion());
}

}  // namespace ztr::extras
