// The command line of ztr-newlib turned into the wizard's record.
#pragma once

#include <string>
#include <vector>

#include "datatype_list.h"
#include "wizard_data.h"

namespace ztr::newlib {

struct CNewLibCommand {
    CWizardData data;
    std::string folder;
    std::string sdkFolder;
    bool help = false;
};

// Empty on success, else what is wrong with the arguments. Pins name their datatype by the name
// part of its ProgID among `datatypes` ("Any" for any datatype).
std::string ParseCommandLine(const std::vector<std::string>& args,
                             const std::vector<CDatatypeChoice>& datatypes,
                             CNewLibCommand& command);

extern const char* const kUsage;

}  // namespace ztr::newlib
