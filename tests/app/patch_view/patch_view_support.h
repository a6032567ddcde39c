// The patch-view tests use the shared patch-object fixture and record bytes.
#pragma once

#include "patch_view_fixture.h"
#include "record_bytes.h"

namespace patchviewtest {

using apptest::Bytes;
using apptest::PatchViewTest;
using apptest::SinkLog;

}  // namespace patchviewtest
