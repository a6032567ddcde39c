// The format checks of the blocks with two input images: each block tests, in its own order, that
// the images agree in some of depth, channel count, pixel order (with the origin) and size, and
// refuses the first disagreement with its own message at error level.
#pragma once

#include <initializer_list>

#include "platform/types.h"
#include "zontara/datatypes/imaging.h"
#include "zontara/oldsdk/manager_client.h"
#include "zontara/oldsdk/scheduler_client.h"

namespace ztr::imaging {

enum class InputTest {
    Depth,
    Channels,
    // Pixel order (interleaved or planar) and origin (top-left or bottom-left) alike.
    PixelOrder,
    // Width and height.
    Size,
};

struct InputRule {
    InputTest test;
    const char* message;
};

// Whether the two formats pass the test.
bool Passes(InputTest test, const ZTR_IMAGE_INIT_DATA& a, const ZTR_IMAGE_INIT_DATA& b);

// Reads the formats of inputs 0 and 1 into *a and *b (E_FAIL without a message when either has
// none), then runs the rules in order: the first that fails sends its message at error level and
// gives E_FAIL. S_OK when all pass.
HRESULT CheckTwoInputs(CZtrOldSchedulerClient& pins, CZtrOldManagerClient& manager,
                       std::initializer_list<InputRule> rules, ZTR_IMAGE_INIT_DATA* a,
                       ZTR_IMAGE_INIT_DATA* b);

}  // namespace ztr::imaging
