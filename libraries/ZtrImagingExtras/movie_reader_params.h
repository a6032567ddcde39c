// The parameters the two movie readers (AVI files, and any movie file through the multimedia
// graph) list alike: their ids, where the two lists differ, and what one execution plays by.
#pragma once

#include "platform/types.h"

namespace ztr::extras {

// The ids of the parameters both readers list first, in this order; the media reader's own follow
// from kMovieReaderParamCount.
enum MovieReaderParamID : int {
    kFileNameID,
    kFrameRateID,
    kStartFrameID,
    kStopFrameID,
    kSetOrigParamsID,
    kContinuousID,
    kLoopID,
    kPlayID,
    kPauseID,
    kStopID,
    kMovieReaderParamCount,
};

// Where the readers' lists differ: the file dialog's filter, and the flags of the frame rate, of
// SetOrigParams and of the three play commands (Play is also exported).
struct MovieReaderParamFlags {
    const char* fileFilter;
    DWORD frameRate;
    DWORD setOrigParams;
    DWORD commands;
};

// The interval and the play options, read together at the start of an execution.
struct MoviePlaySettings {
    int start = 0;
    int stop = 0;
    bool continuous = false;
    bool loop = false;
};

}  // namespace ztr::extras
