#include "extras_freeimage.h"

#include <FreeImage.h>

namespace ztr::extras {

namespace {

std::string OrEmpty(const char* text) {
    return text != nullptr ? text : "";
}

}  // namespace

std::mutex& PictureLibraryLock() {
    static std::mutex lock;
    return lock;
}

void StartPictureLibrary() {
    std::lock_guard guard(PictureLibraryLock());
    FreeImage_Initialise(FALSE);
}

void StopPictureLibrary() {
    std::lock_guard guard(PictureLibraryLock());
    FreeImage_DeInitialise();
}

std::string PictureLibraryNotice() {
    std::lock_guard guard(PictureLibraryLock());
    return OrEmpty(FreeImage_GetCopyrightMessage()) + " Ver. " + OrEmpty(FreeImage_GetVersion());
}

}  // namespace ztr::extras
