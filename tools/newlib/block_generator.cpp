#include "block_generator.h"

#include <unistd.h>

#include <filesystem>
#include <set>
#include <system_error>
#include <utility>

#include "c_text.h"
#include "component_generation.h"
#include "guid_text.h"
#include "marker_text.h"
#include "project_skeleton.h"
#include "templates.h"
#include "wizard_rules.h"

namespace ztr::newlib {

namespace fs = std::filesystem;

namespace {

constexpr const char* kParamIndent = "\n                ";

std::string Quoted(const std::string& text) {
    // Appended to, not put after a literal: GCC 12 at -O3 takes a literal put before a temporary
    // string for an overlapping copy (a false -Wrestrict).
    std::string quoted = "\"";
    quoted += CStringBody(text);
    quoted += '"';
    return quoted;
}

// The member that holds a parameter's value, or nothing for a command.
std::string MemberLine(const CParamEntry& param) {
    const std::string member = "m_" + param.name;
    if (param.cast == "NONE") {
        return {};
    }
    if (param.cast == "ZTRP_STRING_CAST") {
        return "    std::string " + member + " = " + Quoted(param.defaultValue) + ";\n";
    }
    if (param.kind == "ZTRP_BOOLEAN_PARAM") {
        return "    bool " + member + " = " + param.defaultValue + " != 0;\n";
    }
    if (param.cast == "ZTRP_DOUBLE_CAST") {
        return "    double " + member + " = " + param.defaultValue + ";\n";
    }
    return "    int " + member + " = " + param.defaultValue + ";\n";
}

std::string ParamDeclaration(const CParamEntry& param, const std::string& blockClass) {
    const std::string id = "ZTRPAR_" + UpperCase(param.name);
    std::string line = kParamIndent + std::string("ZtrParamDecl<") + blockClass + ">(" + id + ", " +
                       Quoted(param.name) + ", ";
    if (param.cast == "NONE") {
        return line + param.flags + "),";
    }
    line += param.kind + ", &" + blockClass + "::m_" + param.name + ", " + param.flags + ")";
    const bool numeric = param.kind == "ZTRP_INTEGER_PARAM" || param.kind == "ZTRP_DOUBLE_PARAM";
    if (numeric && param.flags.find("ZTRP_HASMIN_FLAG") != std::string::npos) {
        line += ".Min(" + param.minimum + ")";
    }
    if (numeric && param.flags.find("ZTRP_HASMAX_FLAG") != std::string::npos) {
        line += ".Max(" + param.maximum + ")";
    }
    if (param.kind == "ZTRP_COMBO_PARAM") {
        line += ".Options(ZtrLabels<";
        for (std::size_t j = 0; j < param.labels.size(); ++j) {
            line += (j == 0 ? "" : ", ") + Quoted(param.labels[j]);
        }
        line += ">)";
    }
    return line + ",";
}

std::string GuiFlags(const CWizardData& data) {
    std::string flags = "ZTRGF_ABOUT_DIALOG";
    if (data.ownerDrawn == "1") {
        flags += " | ZTRGF_OWNER_DRAWN";
    }
    if (data.customDialog == "1") {
        flags += " | ZTRGF_CUSTOM_DIALOG";
    }
    return flags;
}

std::string ConstructorLines(const CWizardData& data) {
    const std::string instances = data.maxInstances.empty() ? "0" : data.maxInstances;
    const std::string icons = data.iconCount.empty() ? "0" : data.iconCount;
    std::string lines = "    SetMaxNumInstances(" + instances + ");\n";
    lines += "    SetNumIcons(" + icons + ");\n";
    // Every icon names the same resource, for the developer to change.
    for (int i = 0; i < std::stoi(icons); ++i) {
        lines += "    SetIconResourceID(" + std::to_string(i) + ", IDI_ICON_RESOURCE_ID);\n";
    }
    return lines;
}

std::string ExecutionLine(int blockType) {
    switch (blockType) {
        case 0:
            return "             .execution = ZtrExecution::Passive,\n";
        case 1:
            return "             .execution = ZtrExecution::ActiveEvent,\n";
        case 2:
            return "             .execution = ZtrExecution::ActivePolling,\n";
        default:
            return {};
    }
}

bool IsCountText(const std::string& text) {
    return text.empty() || (IsIntegerText(text) && std::stoi(text) >= 0);
}

}  // namespace

std::string DefaultSdkFolder() {
    std::error_code error;
    const fs::path program = fs::read_symlink("/proc/self/exe", error);
    if (error) {
        return {};
    }
    return (program.parent_path().parent_path() / "lib" / "cmake" / "ZontaraSDK").string();
}

std::string CheckBlockRecord(const CWizardData& data) {
    if (std::string why = CheckComponentIdentity(data, "block"); !why.empty()) {
        return why;
    }
    if (!IsCountText(data.maxInstances) || !IsCountText(data.iconCount)) {
        return "The number of instances and the number of icons must be whole numbers.";
    }
    if (!data.iconCount.empty() && std::stoi(data.iconCount) > 64) {
        return "A block has at most 64 icons.";
    }
    std::set<std::string> ids;
    for (const CParamEntry& param : data.params) {
        if (!IsIdentifier(param.name)) {
            return "The parameter name \"" + param.name + "\" cannot name a member.";
        }
        if (!ids.insert("ZTRPAR_" + UpperCase(param.name)).second) {
            return "Two parameters are named \"" + param.name + "\" (letter case aside).";
        }
        const bool integer = param.cast == "ZTRP_INTEGER_CAST";
        const bool real = param.cast == "ZTRP_DOUBLE_CAST";
        const std::string value = param.defaultValue.empty() ? "0" : param.defaultValue;
        if ((integer && !IsIntegerText(value)) || (real && !IsNumberText(value))) {
            return "The default value of \"" + param.name + "\" is no number.";
        }
        if ((integer || real) && ((param.flags.find("ZTRP_HASMIN_FLAG") != std::string::npos &&
                                   !IsNumberText(param.minimum)) ||
                                  (param.flags.find("ZTRP_HASMAX_FLAG") != std::string::npos &&
                                   !IsNumberText(param.maximum)))) {
            return "The bounds of \"" + param.name + "\" are no numbers.";
        }
    }
    for (const CInputEntry& input : data.inputs) {
        if (!IsIdentifier(input.name) || !ids.insert("ZTRIN_" + UpperCase(input.name)).second) {
            return "The input name \"" + input.name + "\" is no identifier or is used twice.";
        }
        if (GuidInitializer(input.clsid).empty() || GuidInitializer(input.iid).empty()) {
            return "The input \"" + input.name + "\" has no datatype.";
        }
    }
    for (const COutputEntry& output : data.outputs) {
        if (!IsIdentifier(output.name) || !ids.insert("ZTROUT_" + UpperCase(output.name)).second) {
            return "The output name \"" + output.name + "\" is no identifier or is used twice.";
        }
        if (GuidInitializer(output.clsid).empty() || GuidInitializer(output.iid).empty() ||
            !IsIntegerText(output.inPlaceIndex) || !IsIntegerText(output.anyIndex)) {
            return "The output \"" + output.name + "\" has no datatype (" + output.clsid + ", " +
                   output.iid + ") or bad indices (" + output.inPlaceIndex + ", " +
                   output.anyIndex + ").";
        }
    }
    return {};
}

CBlockTexts BlockTexts(const CWizardData& data, const std::string& projectName,
                       const std::string& clsid) {
    const std::string blockClass = "C" + data.name;
    std::string header = kBlockHeaderTemplate;
    std::string source = kBlockSourceTemplate;
    FillClassNames(header, source, projectName, data.name);
    FillMarker(header, "%%CLSIDBLK%%", GuidInitializer(clsid));
    FillMarker(header, "%%COMPANY%%", CStringBody(data.company));
    FillMarker(header, "%%VERSION%%", CStringBody(data.version));
    FillMarker(header, "%%LIBRARIES%%", CStringBody(data.libraries));
    FillMarker(header, "%%DESCRIPTION%%", CStringBody(data.description));
    FillMarker(header, "%%TYPEBLK%%", ExecutionLine(data.blockType));
    FillMarker(header, "%%GUIFLAG%%", GuiFlags(data));
    FillMarker(source, "%%GUIFLAG%%", ConstructorLines(data));
    FillMarker(header, "%%INPUTS%%", std::to_string(data.inputs.size()));
    FillMarker(header, "%%OUTPUTS%%", std::to_string(data.outputs.size()));
    FillMarker(header, "%%PARAMS%%", std::to_string(data.params.size()));

    for (std::size_t i = 0; i < data.params.size(); ++i) {
        CParamEntry param = data.params[i];
        if (param.defaultValue.empty()) {
            // A character, not a one-character literal: GCC 12 at -O3 takes the literal's copy
            // for an overlapping one (a false -Wrestrict).
            param.defaultValue = '0';
        }
        const std::string id = "ZTRPAR_" + UpperCase(param.name);
        ReplaceMarker(header, "//%%DEFINE%%", "#define " + id + " " + std::to_string(i) + "\n");
        ReplaceMarker(header, "//%%NEW_VAR%%", MemberLine(param));
        ReplaceMarker(header, "%%PARAMETERS%%", ParamDeclaration(param, blockClass));
        if (param.cast == "NONE") {
            ReplaceMarker(source, "//%%PARAM_SET_CASE%%",
                          "        case " + id +
                              ":\n            // Add command handling code here\n"
                              "            break;\n");
        }
    }
    DeleteMarker(header, "%%PARAMETERS%%");
    for (std::size_t i = 0; i < data.inputs.size(); ++i) {
        const CInputEntry& input = data.inputs[i];
        const std::string id = "ZTRIN_" + UpperCase(input.name);
        ReplaceMarker(header, "//%%DEFINE%%", "#define " + id + " " + std::to_string(i) + "\n");
        ReplaceMarker(header, "%%IN%%",
                      kParamIndent + std::string("{") + Quoted(input.name) + ", {" +
                          GuidInitializer(input.clsid) + "}, {" + GuidInitializer(input.iid) +
                          "}, " + input.flags + "},");
    }
    DeleteMarker(header, "%%IN%%");
    for (std::size_t i = 0; i < data.outputs.size(); ++i) {
        const COutputEntry& output = data.outputs[i];
        const std::string id = "ZTROUT_" + UpperCase(output.name);
        ReplaceMarker(header, "//%%DEFINE%%", "#define " + id + " " + std::to_string(i) + "\n");
        ReplaceMarker(header, "%%OUT%%",
                      kParamIndent + std::string("{") + Quoted(output.name) + ", {" +
                          GuidInitializer(output.clsid) + "}, {" + GuidInitializer(output.iid) +
                          "}, " + output.inPlaceIndex + ", " + output.anyIndex + "},");
    }
    DeleteMarker(header, "%%OUT%%");
    DeleteLineMarker(header, "//%%DEFINE%%");
    DeleteLineMarker(header, "//%%NEW_VAR%%");
    DeleteLineMarker(source, "//%%PARAM_SET_CASE%%");
    return {header, source, "    X(" + data.name + ") \\\n"};
}

CGenerated GenerateBlock(const CWizardData& data, const std::string& folder,
                         const std::string& sdkFolder) {
    CGenerated result;
    if (data.isDatatype != 0) {
        result.error = "The record describes a datatype, not a block.";
        return result;
    }
    if (std::string why = CheckBlockRecord(data); !why.empty()) {
        result.error = why;
        return result;
    }
    const CComponentPlace place = PlanComponent(data, folder, sdkFolder);
    if (!place.error.empty()) {
        result.error = place.error;
        return result;
    }
    if (place.filesExist) {
        result.error = "The block " + data.name + " exists already in " + folder + ".";
        return result;
    }
    const CProjectPlan& plan = place.plan;
    // A datatype's ids in the library header would clash with the block's own.
    if (plan.header.find("CLSID_" + data.name + " =") != std::string::npos) {
        result.error =
            "The name " + data.name + " is taken by a datatype's class in " + folder + ".";
        return result;
    }

    result.clsid = NewRegistryGuid();
    const CBlockTexts texts = BlockTexts(data, plan.projectName, result.clsid);

    std::string library = plan.library;
    ReplaceMarker(library, kComponentsMarker, texts.tableLine);
    std::vector<CFileChange> changes;
    if (plan.create) {
        changes.push_back({plan.HeaderPath(), plan.header});
    }
    changes.push_back({place.headerPath, texts.header});
    changes.push_back({place.sourcePath, texts.source});
    // The table last: the library lists the block only once its files are there.
    changes.push_back({plan.LibraryPath(), library});
    CommitComponent(plan, std::move(changes), result);
    return result;
}

}  // namespace ztr::newlib
