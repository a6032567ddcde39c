// The library the module test loads.
#include "platform/module.h"

#define FIXTURE_EXPORT extern "C" __attribute__((visibility("default")))

FIXTURE_EXPORT int ZtrFixtureAnswer() {
    return 42;
}

FIXTURE_EXPORT HMODULE ZtrFixtureOwnModule() {
    return ZTR_THIS_MODULE();
}
