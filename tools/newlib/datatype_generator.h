// Turns the wizard's record into a new datatype of a block-library project: the datatype class's
// header and source, its init data, typed interface and ids in the library header (which stands
// where a type library stood), and its records in the library's start-up, which register it with
// the library. A project is made first when the folder does not exist yet.
#pragma once

#include <string>

#include "block_generator.h"
#include "wizard_data.h"

namespace ztr::newlib {

// Why the record cannot make a datatype that compiles; empty when it can.
std::string CheckDatatypeRecord(const CWizardData& data);

// The texts GenerateDatatype writes for class id `clsid` and typed interface `iid` (registry
// forms): the class's header and source, the three parts of the library header (init data,
// interface, class id) and the records in the library's start-up.
struct CDatatypeTexts {
    std::string header;
    std::string source;
    std::string initData;
    std::string interfaceDecl;
    std::string classId;
    std::string records;
};
CDatatypeTexts DatatypeTexts(const CWizardData& data, const std::string& projectName,
                             const std::string& clsid, const std::string& iid);

// Writes data's datatype into the project in `folder` (made as GenerateBlock makes it). Nothing is
// overwritten: a datatype whose files or ids exist is refused, and a failure leaves the folder as
// it was. The result's clsid is the new class id, its iid the typed interface.
CGenerated GenerateDatatype(const CWizardData& data, const std::string& folder,
                            const std::string& sdkFolder);

// Generates the block or the datatype the record describes.
CGenerated GenerateComponent(const CWizardData& data, const std::string& folder,
                             const std::string& sdkFolder);

}  // namespace ztr::newlib
