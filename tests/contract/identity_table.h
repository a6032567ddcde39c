// A plug-in library's component table written out as text, one fact a line: everything a patch
// file or the registry depends on (component index, class id, names, ProgIDs, version, library
// paths, parameter ids and types, pins) and what a user sees of each block (description, icons,
// about box). The checked-in copy of this text pins the numbers: a refactor that changes one
// changes the text.
#pragma once

#include <string>

namespace contracttest {

// The whole table of the loaded library `name`, its components in component-index order. Blocks
// are connected to a recording manager while they are described; their about boxes are opened and
// closed, so a QApplication must exist.
std::string IdentityTable(void* library, const std::string& name);

}  // namespace contracttest
