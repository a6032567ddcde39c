// Turns the wizard's record into the sources of a block and puts them into a block-library
// project folder, making the project first when the folder does not exist yet.
#pragma once

#include <string>
#include <vector>

#include "project_skeleton.h"
#include "wizard_data.h"

namespace ztr::newlib {

struct CGenerated {
    // Empty on success; otherwise why nothing was written.
    std::string error;
    // The files written, in the order they were written.
    std::vector<std::string> files;
    // The new component's class id, registry form.
    std::string clsid;
    // A new datatype's typed interface, registry form.
    std::string iid;
    bool createdProject = false;
};

// The folder of the SDK description (ZontaraSDKConfig.cmake) beside the running program, for the
// CMake project of a new library: <program folder>/../lib/cmake/ZontaraSDK.
std::string DefaultSdkFolder();

// Why the record cannot make a block that compiles; empty when it can.
std::string CheckBlockRecord(const CWizardData& data);

// Writes data's block into the project in `folder`. A folder that does not exist becomes a new
// project named data.projectName, built against the SDK in sdkFolder; an existing one must be a
// project made here (its own name then wins). Nothing is overwritten: a block whose files exist
// is refused, and a failure leaves the folder as it was.
CGenerated GenerateBlock(const CWizardData& data, const std::string& folder,
                         const std::string& sdkFolder);

// The texts of the block's header and source (what GenerateBlock writes), for a class id given in
// registry form.
struct CBlockTexts {
    std::string header;
    std::string source;
    std::string tableLine;
};
CBlockTexts BlockTexts(const CWizardData& data, const std::string& projectName,
                       const std::string& clsid);

}  // namespace ztr::newlib
