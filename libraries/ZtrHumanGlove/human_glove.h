// What the library's files share.
#pragma once

#include "platform/types.h"

// The SDK about box, which the block names.
inline constexpr UINT kGloveAboutDialog = 22000;
