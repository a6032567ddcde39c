// The datatypes a block-library project declares itself, read back from its library header, so
// that a new block's pins can carry them before the library is built and registered.
#pragma once

#include <string>
#include <vector>

#include "datatype_list.h"

namespace ztr::newlib {

// Each datatype of the header text, in the order they were added: its name, class id and typed
// interface. A datatype whose class id or interface is missing from the text is left out.
std::vector<CDatatypeChoice> DatatypesInHeader(const std::string& headerText);

// The datatypes of the project in `folder`; none when it is no project made here.
std::vector<CDatatypeChoice> ProjectDatatypes(const std::string& folder);

// `registered` with the project's own datatypes in front, so that a name the project gives its
// own datatype means that one; a registered class the project declares (once built) is listed
// once. "CLSID_NULL" stays first.
std::vector<CDatatypeChoice> WithProjectDatatypes(std::vector<CDatatypeChoice> registered,
                                                  const std::vector<CDatatypeChoice>& own);

}  // namespace ztr::newlib
