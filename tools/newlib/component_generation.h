// The steps a block and a datatype take alike on their way into a project: the checks of what
// names the component, the place of its class's files, the names in its class's texts, its new
// ids, and the all-or-nothing write that ends it.
#pragma once

#include <string>
#include <vector>

#include "block_generator.h"
#include "file_transaction.h"
#include "project_skeleton.h"
#include "wizard_data.h"

namespace ztr::newlib {

// Why the record's name, company ID or version cannot make a component that compiles; empty when
// they can. `kind` ("block", "datatype") names the component in the message.
std::string CheckComponentIdentity(const CWizardData& data, const char* kind);

// Where the component data.name goes in the project of `folder`.
struct CComponentPlace {
    // Empty when the project takes a component of that name; otherwise why not.
    std::string error;
    CProjectPlan plan;
    std::string headerPath;
    std::string sourcePath;
    // The existing project holds the class's header or source already (the caller says why that
    // refuses the component).
    bool filesExist = false;
};
CComponentPlace PlanComponent(const CWizardData& data, const std::string& folder,
                              const std::string& sdkFolder);

// Fills the library's name and the component's into the class's header and source templates.
void FillClassNames(std::string& header, std::string& source, const std::string& projectName,
                    const std::string& name);

// A new GUID, registry form.
std::string NewRegistryGuid();

// Writes `changes` into the plan's project all or not at all, and tells `result` what came of it:
// the files written, whether the project was made, and no ids when nothing was written.
void CommitComponent(const CProjectPlan& plan, std::vector<CFileChange> changes,
                     CGenerated& result);

}  // namespace ztr::newlib
