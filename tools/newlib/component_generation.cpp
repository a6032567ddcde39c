#include "component_generation.h"

#include <filesystem>
#include <system_error>
#include <utility>

#include "guid_text.h"
#include "marker_text.h"
#include "platform/com.h"
#include "wizard_rules.h"

namespace ztr::newlib {

namespace fs = std::filesystem;

std::string CheckComponentIdentity(const CWizardData& data, const char* kind) {
    if (!IsIdentifier(data.name)) {
        return std::string("The ") + kind + "'s name \"" + data.name +
               "\" cannot name a class: use letters, digits and underscores, not starting with "
               "a digit.";
    }
    if (data.company.empty() || data.company.find('.') != std::string::npos) {
        return "The company ID must not be empty nor hold a dot.";
    }
    if (data.version.empty()) {
        return "The version must not be empty.";
    }
    return {};
}

CComponentPlace PlanComponent(const CWizardData& data, const std::string& folder,
                              const std::string& sdkFolder) {
    CComponentPlace place;
    place.plan = PlanProject(folder, data.projectName, sdkFolder);
    if (!place.plan.error.empty()) {
        place.error = place.plan.error;
        return place;
    }
    if (std::string why = ProjectFileClash(place.plan, data.name); !why.empty()) {
        place.error = why;
        return place;
    }
    const fs::path root(folder);
    const fs::path headerPath = root / (data.name + ".h");
    const fs::path sourcePath = root / (data.name + ".cpp");
    place.headerPath = headerPath.string();
    place.sourcePath = sourcePath.string();
    std::error_code error;
    place.filesExist =
        !place.plan.create && (fs::exists(headerPath, error) || fs::exists(sourcePath, error));
    return place;
}

void FillClassNames(std::string& header, std::string& source, const std::string& projectName,
                    const std::string& name) {
    for (std::string* text : {&source, &header}) {
        FillMarker(*text, "$$root$$", projectName);
    }
    for (std::string* text : {&source, &header}) {
        FillMarker(*text, "%%NAME%%", name);
    }
}

std::string NewRegistryGuid() {
    GUID guid{};
    CoCreateGuid(&guid);
    return RegistryText(guid);
}

void CommitComponent(const CProjectPlan& plan, std::vector<CFileChange> changes,
                     CGenerated& result) {
    result.error = CommitProject(plan, std::move(changes), result.files);
    result.createdProject = result.error.empty() && plan.create;
    if (!result.error.empty()) {
        result.clsid.clear();
        result.iid.clear();
    }
}

}  // namespace ztr::newlib
