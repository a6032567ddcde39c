#include "input_checks.h"

#include "image_pass.h"

namespace ztr::imaging {

namespace {

bool Flag(LONG value) {
    return value != 0;
}

}  // namespace

bool Passes(InputTest test, const ZTR_IMAGE_INIT_DATA& a, const ZTR_IMAGE_INIT_DATA& b) {
    switch (test) {
        case InputTest::Depth:
            return a.iDepth == b.iDepth;
        case InputTest::Channels:
            return a.iNumberOfChannels == b.iNumberOfChannels;
        case InputTest::PixelOrder:
            return Flag(a.bPixelOrder) == Flag(b.bPixelOrder) &&
                   Flag(a.bFlipped) == Flag(b.bFlipped);
        case InputTest::Size:
            return a.iWidth == b.iWidth && a.iHeight == b.iHeight;
    }
    return false;
}

HRESULT CheckTwoInputs(CZtrOldSchedulerClient& pins, CZtrOldManagerClient& manager,
                       std::initializer_list<InputRule> rules, ZTR_IMAGE_INIT_DATA* a,
                       ZTR_IMAGE_INIT_DATA* b) {
    if (!ReadImageFormat(&pins, 0, a) || !ReadImageFormat(&pins, 1, b))
        return E_FAIL;
    for (const InputRule& rule : rules) {
        if (!Passes(rule.test, *a, *b)) {
            manager.Message(rule.message, ZTRM_ERROR_LEVEL);
            return E_FAIL;
        }
    }
    return S_OK;
}

}  // namespace ztr::imaging
