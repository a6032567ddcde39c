// The library's about box, dialog 22000, which every block opens (the old base's about dialog):
// the library's icon at the left and the title with three lines of credits to its right.
#pragma once

#include "platform/types.h"

inline constexpr UINT kAnalysisAboutDialog = 22000;
inline constexpr UINT kAnalysisAboutIcon = 22076;

inline constexpr const char* kAnalysisAboutTitle =
    "Zontara Image Analysis Library ver. 2.2 Based on the Intel OpenCV Library";

// Registers the about box as the library's dialog 22000.
void ZtrRegisterAnalysisAboutDialog();
