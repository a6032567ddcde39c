#include "datatype_generator.h"

#include <filesystem>
#include <system_error>
#include <vector>

#include "c_text.h"
#include "guid_text.h"
#include "marker_text.h"
#include "platform/com.h"
#include "project_datatypes.h"
#include "project_skeleton.h"
#include "templates.h"
#include "wizard_rules.h"

namespace ztr::newlib {

namespace fs = std::filesystem;

namespace {

// One part of the library header, its GUID filled in both of its forms.
std::string IdPart(const char* part, const CWizardData& data, const std::string& registryText) {
    std::string text = part;
    FillMarker(text, "%%GUID%%", registryText.substr(1, 36));
    FillMarker(text, "%%GUID_INIT%%", GuidInitializer(registryText));
    FillMarker(text, "%%NAMEU%%", data.nameU);
    FillMarker(text, "%%NAME%%", data.name);
    return text;
}

std::string NewRegistryGuid() {
    GUID guid{};
    CoCreateGuid(&guid);
    return RegistryText(guid);
}

}  // namespace

std::string CheckDatatypeRecord(const CWizardData& data) {
    if (!IsIdentifier(data.name)) {
        return "The datatype's name \"" + data.name +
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

CDatatypeTexts DatatypeTexts(const CWizardData& data, const std::string& projectName,
                             const std::string& clsid, const std::string& iid) {
    CDatatypeTexts texts;
    texts.header = kDatatypeHeaderTemplate;
    texts.source = kDatatypeSourceTemplate;
    for (std::string* text : {&texts.source, &texts.header}) {
        FillMarker(*text, "$$root$$", projectName);
    }
    for (std::string* text : {&texts.source, &texts.header}) {
        FillMarker(*text, "%%NAME%%", data.name);
    }
    FillMarker(texts.header, "%%NAMEU%%", data.nameU);
    DeleteLineMarker(texts.header, "//%%DEFINE%%");

    texts.initData = IdPart(kDatatypeInitDataTemplate, data, clsid);
    texts.interfaceDecl = IdPart(kDatatypeInterfaceTemplate, data, iid);
    texts.classId = IdPart(kDatatypeClassIdTemplate, data, clsid);

    texts.records = kDatatypeRecordsTemplate;
    FillMarker(texts.records, "%%NAME%%", data.name);
    FillMarker(texts.records, "%%COMPANY%%", CStringBody(data.company));
    FillMarker(texts.records, "%%VERSION%%", CStringBody(data.version));
    FillMarker(texts.records, "%%LIBRARIES%%", CStringBody(data.libraries));
    FillMarker(texts.records, "%%DATATYPE%%", "true");
    return texts;
}

CGenerated GenerateDatatype(const CWizardData& data, const std::string& folder,
                            const std::string& sdkFolder) {
    CGenerated result;
    if (data.isDatatype != 1) {
        result.error = "The record describes a block, not a datatype.";
        return result;
    }
    if (std::string why = CheckDatatypeRecord(data); !why.empty()) {
        result.error = why;
        return result;
    }
    CProjectPlan plan = PlanProject(folder, data.projectName, sdkFolder);
    if (!plan.error.empty()) {
        result.error = plan.error;
        return result;
    }
    if (std::string why = ProjectFileClash(plan, data.name); !why.empty()) {
        result.error = why;
        return result;
    }
    const fs::path root(folder);
    const fs::path headerPath = root / (data.name + ".h");
    const fs::path sourcePath = root / (data.name + ".cpp");
    std::error_code error;
    if (!plan.create && (fs::exists(headerPath, error) || fs::exists(sourcePath, error))) {
        result.error = "The files of " + data.name + " exist already in " + folder + ".";
        return result;
    }
    // The class CDT<Name> and the ids CLSID_DT<Name> must be new to the library, whether another
    // datatype or a block (named DT<Name>) holds them.
    for (const CDatatypeChoice& own : DatatypesInHeader(plan.header)) {
        if (own.name == data.name) {
            result.error = "The library declares a datatype " + data.name + " already.";
            return result;
        }
    }
    if (!plan.create && fs::exists(root / ("DT" + data.name + ".h"), error)) {
        result.error = "The block DT" + data.name + " in " + folder +
                       " takes the class name of a datatype " + data.name + ".";
        return result;
    }
    if (plan.header.find("CLSID_DT" + data.name + " =") != std::string::npos) {
        result.error = "The library header holds CLSID_DT" + data.name + " already.";
        return result;
    }

    result.clsid = NewRegistryGuid();
    result.iid = NewRegistryGuid();
    const CDatatypeTexts texts = DatatypeTexts(data, plan.projectName, result.clsid, result.iid);
    AddDatatypeSections(plan);
    std::string header = plan.header;
    ReplaceMarker(header, kInitDataMarker, texts.initData);
    ReplaceMarker(header, kInterfaceMarker, texts.interfaceDecl);
    ReplaceMarker(header, kClassIdMarker, texts.classId);
    std::string library = plan.library;
    ReplaceMarker(library, kDatatypeRecordsMarker, texts.records);

    // The class's files first, the library's shared ones after them, the start-up last: the
    // library registers the datatype only once everything it names is there.
    const std::vector<CFileChange> changes = {
        {headerPath.string(), texts.header},
        {sourcePath.string(), texts.source},
        {plan.HeaderPath(), header},
        {plan.LibraryPath(), library},
    };
    result.error = CommitProject(plan, changes, result.files);
    result.createdProject = result.error.empty() && plan.create;
    if (!result.error.empty()) {
        result.clsid.clear();
        result.iid.clear();
    }
    return result;
}

CGenerated GenerateComponent(const CWizardData& data, const std::string& folder,
                             const std::string& sdkFolder) {
    return data.isDatatype == 1 ? GenerateDatatype(data, folder, sdkFolder)
                                : GenerateBlock(data, folder, sdkFolder);
}

}  // namespace ztr::newlib
