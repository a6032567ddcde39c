// The library's string table, installed as the SDK's string-resource lookup when the library loads.
#pragma once

#include <string>

#include "platform/types.h"

// Fills *text with string `id` of the table; false when the table has none.
bool GenericLoadString(HMODULE hModule, UINT id, std::string* text);
