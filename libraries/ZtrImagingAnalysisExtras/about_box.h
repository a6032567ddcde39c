// The library's about box, dialog 22000, which every block opens through the SDK's about
// operation: the library's icon at the left and four lines of text to its right.
#pragma once

#include "platform/types.h"

inline constexpr UINT kAnalysisExtrasAboutIcon = 22076;

// Registers the about box as the library's dialog 22000.
void ZtrRegisterAnalysisExtrasAboutBox();
