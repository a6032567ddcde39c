#include "project_skeleton.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>
#include <tuple>

#include "guid_text.h"
#include "marker_text.h"
#include "templates.h"
#include "wizard_rules.h"

namespace ztr::newlib {

namespace fs = std::filesystem;

namespace {

std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::string ProjectFileText(const char* text, const std::string& projectName) {
    std::string out = text;
    FillMarker(out, "$$root$$", projectName);
    return out;
}

}  // namespace

std::string CProjectPlan::LibraryPath() const {
    return (fs::path(folder) / "library.cpp").string();
}

std::string CProjectPlan::HeaderPath() const {
    return (fs::path(folder) / (projectName + ".h")).string();
}

std::string ReadProjectName(const std::string& folder) {
    const std::string library = ReadFile(fs::path(folder) / "library.cpp");
    if (library.find(kComponentsMarker) == std::string::npos) {
        return {};
    }
    const std::string cmake = ReadFile(fs::path(folder) / "CMakeLists.txt");
    const std::string key = "\nproject(";
    const std::size_t at = cmake.find(key);
    if (at == std::string::npos) {
        return {};
    }
    const std::size_t begin = at + key.size();
    const std::size_t end = cmake.find_first_of(" )", begin);
    return end == std::string::npos ? std::string() : cmake.substr(begin, end - begin);
}

CProjectPlan PlanProject(const std::string& folder, const std::string& wantedName,
                         const std::string& sdkFolder) {
    CProjectPlan plan;
    plan.folder = folder;
    std::error_code error;
    if (fs::exists(folder, error)) {
        plan.projectName = ReadProjectName(folder);
        if (plan.projectName.empty()) {
            plan.error = "Invalid Zontara Project. " + folder +
                         " exists and is no block library made by ztr-newlib.";
            return plan;
        }
        plan.library = ReadFile(plan.LibraryPath());
        plan.header = ReadFile(plan.HeaderPath());
        return plan;
    }
    if (!IsIdentifier(wantedName)) {
        plan.error = "The library's name \"" + wantedName +
                     "\" cannot name a library: use letters, digits and underscores, not "
                     "starting with a digit.";
        return plan;
    }
    plan.projectName = wantedName;
    plan.create = true;
    const fs::path root(folder);
    std::string cmake = ProjectFileText(kProjectCMakeTemplate, wantedName);
    FillMarker(cmake, "%%SDK_DIR%%", sdkFolder);
    std::string header = ProjectFileText(kLibraryHeaderTemplate, wantedName);
    const std::string libraryId = NewGuidText();
    FillMarker(header, "%%GUID_LIB%%", libraryId);
    FillMarker(header, "%%GUID_INIT%%", GuidInitializer(libraryId));
    plan.newFiles = {
        {(root / "CMakeLists.txt").string(), cmake},
        {(root / (wantedName + "AboutDlg.cpp")).string(),
         ProjectFileText(kAboutDialogTemplate, wantedName)},
    };
    plan.header = header;
    plan.library = ProjectFileText(kLibrarySourceTemplate, wantedName);
    AddDatatypeSections(plan);
    return plan;
}

std::string ProjectFileClash(const CProjectPlan& plan, const std::string& name) {
    for (const std::string& own :
         {plan.projectName, std::string("library"), plan.projectName + "AboutDlg"}) {
        if (name == own) {
            return "The name " + name + " is taken by the library's own files (" + own +
                   ".h or .cpp).";
        }
    }
    return {};
}

void AddDatatypeSections(CProjectPlan& plan) {
    for (auto [text, marker, section] :
         {std::tuple{&plan.header, kInterfaceMarker, kDatatypeSectionTemplate},
          std::tuple{&plan.library, kDatatypeRecordsMarker, kDatatypeRecordsSectionTemplate}}) {
        if (text->find(marker) != std::string::npos) {
            continue;
        }
        const std::string place =
            text == &plan.header ? kDatatypeSectionMarker : kDatatypeRecordsSectionMarker;
        if (text->find(place) != std::string::npos) {
            FillMarker(*text, place, section);
        } else {
            *text += section;
        }
    }
}

std::string CommitProject(const CProjectPlan& plan, std::vector<CFileChange> changes,
                          std::vector<std::string>& written) {
    written.clear();
    std::error_code error;
    if (plan.create) {
        if (!fs::create_directories(plan.folder, error) || error) {
            return "Cannot make the folder " + plan.folder +
                   (error ? ": " + error.message() : std::string());
        }
        changes.insert(changes.begin(), plan.newFiles.begin(), plan.newFiles.end());
    }
    const std::string why = WriteAllOrNothing(changes, written);
    if (!why.empty() && plan.create) {
        fs::remove(plan.folder, error);
    }
    return why;
}

}  // namespace ztr::newlib
