// The datatypes a new block's pins can carry: every class registered in the datatype category,
// as the input and output dialogs offer them.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace ztr::newlib {

struct CDatatypeChoice {
    // The name part of the ProgID (vendor.library.name.version), or "CLSID_NULL" for any datatype.
    std::string name;
    std::string clsid;  // registry form
    // The interfaces the class offers: (IID in registry form, interface name).
    std::vector<std::pair<std::string, std::string>> interfaces;
};

// "CLSID_NULL" (any datatype, through the general interface) first, then each registered
// datatype with a ProgID in the order the categories manager gives them. Empty when the manager
// cannot be created.
std::vector<CDatatypeChoice> ListDatatypes();

// The interface a pin of the datatype names: the first typed one, else the general one.
std::pair<std::string, std::string> PinInterface(const CDatatypeChoice& choice);

}  // namespace ztr::newlib
