// The library's string resources, looked up by number (CZtrBlock::SetBlockDescription(UINT)).
// A library that has string resources installs its lookup when it loads; without one every
// string resource counts as missing.
#pragma once

#include <string>

#include "platform/types.h"

// Fills *text with string resource `id` of library `hModule`; false when it has none.
using ZtrLoadStringFn = bool (*)(HMODULE hModule, UINT id, std::string* text);

// NULL removes the lookup. One lookup per library that links the SDK.
void ZtrSetStringResourceLoader(ZtrLoadStringFn pfnLoad);
// The library's string resource `id` (module s_hModule); false when it is missing.
bool ZtrLoadStringResource(UINT id, std::string* text);
