#include "datatype_generator.h"

#include <filesystem>
#include <system_error>
#include <utility>
#include <vector>

#include "c_text.h"
#include "component_generation.h"
#include "guid_text.h"
#include "marker_text.h"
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

}  // namespace

std::string CheckDatatypeRecord(const CWizardData& data) {
    if (std::string why = CheckComponentIdentity(data, "datatype"); !why.empty()) {
        return why;
    }
    return {};
}

CDatatypeTexts DatatypeTexts(const CWizardData& data, const std::string& projectName,
                             const std::string& clsid, const std::string& iid) {
    CDatatypeTexts texts;
    texts.header = kDatatypeHeaderTemplate;
    texts.source = kDatatypeSourceTemplate;
    FillClassNames(texts.header, texts.source, projectName, data.name);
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
    CComponentPlace place = PlanComponent(data, folder, sdkFolder);
    if (!place.error.empty()) {
        result.error = place.error;
        return result;
    }
    if (place.filesExist) {
        result.error = "The files of " + data.name + " exist already in " + folder + ".";
        return result;
    }
    CProjectPlan& plan = place.plan;
    // The class CDT<Name> and the ids CLSID_DT<Name> must be new to the library, whether another
    // datatype or a block (named DT<Name>) holds them.
    for (const CDatatypeChoice& own : DatatypesInHeader(plan.header)) {
        if (own.name == data.name) {
            result.error = "The library declares a datatype " + data.name + " already.";
            return result;
        }
    }
    std::error_code error;
    if (!plan.create && fs::exists(fs::path(folder) / ("DT" + data.name + ".h"), error)) {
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
    std::vector<CFileChange> changes = {
        {place.headerPath, texts.header},
        {place.sourcePath, texts.source},
        {plan.HeaderPath(), header},
        {plan.LibraryPath(), library},
    };
    CommitComponent(plan, std::move(changes), result);
    return result;
}

CGenerated GenerateComponent(const CWizardData& data, const std::string& folder,
                             const std::string& sdkFolder) {
    return data.isDatatype == 1 ? GenerateDatatype(data, folder, sdkFolder)
                                : GenerateBlock(data, folder, sdkFolder);
}

}  // namespace ztr::newlib
