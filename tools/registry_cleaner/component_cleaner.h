// The registrations of block and datatype components: listed through the two component categories
// by ProgID, and deleted class by class (category memberships, class key, ProgID key), for
// example those left behind after their libraries were deleted.
#pragma once

#include <string>
#include <vector>

#include "platform/guid.h"
#include "platform/registry.h"

namespace ztr::regclean {

struct CListedClass {
    CLSID clsid;
    std::string progId;
};

// Datatypes first, then blocks, each in the order the categories manager gives them; a class in
// both categories is listed twice, one without a ProgID not at all. False when the categories
// manager cannot be created.
bool EnumerateComponents(std::vector<CListedClass>& classes);

// Takes the class out of both categories, then deletes CLSID\{clsid} and the ProgID key with all
// their subkeys from HKEY_CLASSES_ROOT. Errors are ignored: a key that is gone is skipped.
void CleanComponent(const CLSID& clsid, const std::string& progId);

// Deletes parent\subKey depth first, first subkey first; a subkey that cannot be deleted stops the
// deletion and leaves its parents in place. The registry's error code, 0 for success.
LONG DeleteKeyTree(HKEY parent, const std::string& subKey);

}  // namespace ztr::regclean
