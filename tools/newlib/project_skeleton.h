// The block-library project a new component goes into: an existing one read back, or the files of
// a new one, so that blocks and datatypes are added to either in the same way.
#pragma once

#include <string>
#include <vector>

#include "file_transaction.h"

namespace ztr::newlib {

struct CProjectPlan {
    // Empty when the component may go into the folder; otherwise why not.
    std::string error;
    std::string folder;
    // The project's own name for an existing project, else the name asked for.
    std::string projectName;
    // The folder does not exist yet: the project's fixed files are in `newFiles`.
    bool create = false;
    std::vector<CFileChange> newFiles;
    // The texts of the two files every component adds itself to: the library's start-up and
    // component table, and the library header (what a type library held).
    std::string library;
    std::string header;

    std::string LibraryPath() const;
    std::string HeaderPath() const;
};

// The library name of an existing project folder (its CMake project's name); empty when the folder
// is no block-library project made here.
std::string ReadProjectName(const std::string& folder);

// The project in `folder`: read back when the folder exists (it must be a project made here), else
// planned anew as `wantedName`, built against the SDK in sdkFolder.
CProjectPlan PlanProject(const std::string& folder, const std::string& wantedName,
                         const std::string& sdkFolder);

// Why a component of that name cannot go into the project: its files would take the place of the
// library's own ones. Empty when they would not.
std::string ProjectFileClash(const CProjectPlan& plan, const std::string& name);

// Gives the plan's texts the datatypes' sections (the library header's insertion points and the
// records' place in the start-up) where they have none yet: a new project, or one made before
// datatypes could be added.
void AddDatatypeSections(CProjectPlan& plan);

// Writes `changes` into the planned project (making its folder first when it is new) all or not at
// all; on failure the folder is as it was before. Empty on success, else why.
std::string CommitProject(const CProjectPlan& plan, std::vector<CFileChange> changes,
                          std::vector<std::string>& written);

}  // namespace ztr::newlib
