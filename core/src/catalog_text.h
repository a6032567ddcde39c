// Text helpers shared by the catalog's sources.
#pragma once

#include <string>
#include <string_view>

namespace ztr::catalog {

// ASCII case-insensitive equality, as the catalog compares library, block and macro names.
bool EqualsNoCase(std::string_view a, std::string_view b);

// Splits at the first dot: the part before it (the whole text when there is none) and the rest
// (empty when there is none). Returns whether there was a dot.
bool SplitFirstDot(std::string_view path, std::string_view* head, std::string_view* rest);

}  // namespace ztr::catalog
