#include "command_line.h"

#include <filesystem>

#include "project_datatypes.h"
#include "wizard_rules.h"

namespace ztr::newlib {

const char* const kUsage =
    "usage: ztr-newlib --block NAME [options] FOLDER\n"
    "       ztr-newlib --datatype NAME [--library NAME] [--company ID] [--version TEXT]\n"
    "                  [--libraries PATHS] FOLDER\n"
    "\n"
    "Adds the block or the datatype NAME to the block library in FOLDER, making the library (a\n"
    "CMake project) when FOLDER does not exist yet. Build and register it with\n"
    "    cmake -S FOLDER -B FOLDER/build && cmake --build FOLDER/build\n"
    "A datatype is the class CDTNAME (NAME.h, NAME.cpp) with its interface IDTNAME, its init data\n"
    "and its ids in the library header; the library's blocks name it as a pin's DATATYPE at once.\n"
    "\n"
    "  --library NAME        the new library's name (default: FOLDER's name)\n"
    "  --company ID          vendor token of the ProgID (default: MyCompany)\n"
    "  --version TEXT        (default: 1.0)\n"
    "  --libraries PATHS     block-tree paths, ';' between them (default: the library's name)\n"
    "  --description TEXT\n"
    "  --passive | --event | --polling   how the block is woken (default: passive)\n"
    "  --max-instances N     --icons N     --owner-drawn     --custom-dialog\n"
    "  --param KIND:NAME[=DEFAULT]   KIND: Integer, Double, Boolean, String, FileName, Combo,\n"
    "                        Command; then for that parameter: --min V, --max V, --exported,\n"
    "                        --labels A,B,C (a combo's labels)\n"
    "  --input NAME:DATATYPE   --output NAME:DATATYPE   DATATYPE: a registered datatype's name\n"
    "                        (Scalar, String, Image ...), one of the library's own datatypes, or\n"
    "                        Any\n";

namespace {

std::vector<std::string> Split(const std::string& text, char separator) {
    std::vector<std::string> parts;
    std::size_t begin = 0;
    for (std::size_t at = text.find(separator); at != std::string::npos;
         at = text.find(separator, begin)) {
        parts.push_back(text.substr(begin, at - begin));
        begin = at + 1;
    }
    parts.push_back(text.substr(begin));
    return parts;
}

const CDatatypeChoice* FindDatatype(const std::vector<CDatatypeChoice>& datatypes,
                                    const std::string& name) {
    const std::string wanted = name == "Any" ? "CLSID_NULL" : name;
    for (const CDatatypeChoice& choice : datatypes) {
        if (choice.name == wanted) {
            return &choice;
        }
    }
    return nullptr;
}

// The options that describe what only a block has.
bool IsBlockOption(const std::string& arg) {
    for (const char* option :
         {"--description", "--passive", "--event", "--polling", "--max-instances", "--icons",
          "--owner-drawn", "--custom-dialog", "--param", "--min", "--max", "--labels", "--exported",
          "--input", "--output"}) {
        if (arg == option) {
            return true;
        }
    }
    return false;
}

struct CPendingPin {
    bool output = false;
    std::string option;
    std::string text;
    std::string name;
    std::string type;
};

struct CPendingParam {
    std::string kind;
    std::string name;
    std::string defaultValue;
    CParamTicks ticks;
    std::string minimum;
    std::string maximum;
    std::vector<std::string> labels;
};

}  // namespace

std::string ParseCommandLine(const std::vector<std::string>& args,
                             const std::vector<CDatatypeChoice>& datatypes,
                             CNewLibCommand& command) {
    CWizardData& data = command.data;
    data.Reset();
    data.company = "MyCompany";
    data.version = "1.0";
    std::string typedName;
    std::string kindOption;   // --block or --datatype
    std::string blockOption;  // the first option that only a block takes
    std::vector<CPendingParam> params;
    std::vector<CPendingPin> pins;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        auto value = [&](std::string& into) {
            if (i + 1 >= args.size()) {
                return false;
            }
            into = args[++i];
            return true;
        };
        if (blockOption.empty() && IsBlockOption(arg)) {
            blockOption = arg;
        }
        std::string text;
        if (arg == "--help" || arg == "-h") {
            command.help = true;
            return {};
        } else if (arg == "--block" || arg == "--datatype") {
            if (!kindOption.empty() && kindOption != arg) {
                return "--block and --datatype exclude each other";
            }
            kindOption = arg;
            if (!value(typedName)) {
                return arg + " needs a name";
            }
        } else if (arg == "--library") {
            if (!value(data.projectName)) {
                return "--library needs a name";
            }
        } else if (arg == "--company") {
            if (!value(text)) {
                return "--company needs a text";
            }
            data.company = BlanksToUnderscores(text);
        } else if (arg == "--version") {
            if (!value(data.version)) {
                return "--version needs a text";
            }
        } else if (arg == "--libraries") {
            if (!value(data.libraries)) {
                return "--libraries needs a text";
            }
        } else if (arg == "--description") {
            if (!value(data.description)) {
                return "--description needs a text";
            }
        } else if (arg == "--passive" || arg == "--event" || arg == "--polling") {
            data.blockType = arg == "--passive" ? 0 : arg == "--event" ? 1 : 2;
        } else if (arg == "--max-instances") {
            if (!value(data.maxInstances)) {
                return "--max-instances needs a number";
            }
        } else if (arg == "--icons") {
            if (!value(data.iconCount)) {
                return "--icons needs a number";
            }
        } else if (arg == "--owner-drawn") {
            data.ownerDrawn = "1";
        } else if (arg == "--custom-dialog") {
            data.customDialog = "1";
        } else if (arg == "--param") {
            if (!value(text)) {
                return "--param needs KIND:NAME";
            }
            const std::size_t colon = text.find(':');
            if (colon == std::string::npos) {
                return "--param " + text + ": KIND:NAME[=DEFAULT]";
            }
            CPendingParam param;
            param.kind = text.substr(0, colon);
            if (param.kind == "FileName") {
                param.kind = "File Name";
            }
            const std::string rest = text.substr(colon + 1);
            const std::size_t equals = rest.find('=');
            param.name = rest.substr(0, equals);
            if (equals != std::string::npos) {
                param.defaultValue = rest.substr(equals + 1);
            }
            if (FindParamKind(param.kind) == nullptr) {
                return "--param " + text + ": no parameter kind " + param.kind;
            }
            params.push_back(param);
        } else if (arg == "--min" || arg == "--max" || arg == "--labels" || arg == "--exported") {
            if (params.empty()) {
                return arg + " must follow a --param";
            }
            CPendingParam& param = params.back();
            if (arg == "--exported") {
                param.ticks.exported = true;
            } else if (!value(text)) {
                return arg + " needs a value";
            } else if (arg == "--min") {
                param.ticks.hasMin = true;
                param.minimum = text;
            } else if (arg == "--max") {
                param.ticks.hasMax = true;
                param.maximum = text;
            } else {
                param.labels = Split(text, ',');
            }
        } else if (arg == "--input" || arg == "--output") {
            if (!value(text) || text.find(':') == std::string::npos) {
                return arg + " needs NAME:DATATYPE";
            }
            pins.push_back({arg == "--output", arg, text,
                            BlanksToUnderscores(text.substr(0, text.find(':'))),
                            text.substr(text.find(':') + 1)});
        } else if (!arg.empty() && arg[0] == '-') {
            return "unknown option " + arg;
        } else if (command.folder.empty()) {
            command.folder = arg;
        } else {
            return "one FOLDER only";
        }
    }
    if (typedName.empty() || command.folder.empty()) {
        return "--block NAME (or --datatype NAME) and FOLDER are needed";
    }
    data.isDatatype = kindOption == "--datatype" ? 1 : 0;
    if (data.isDatatype == 1 && !blockOption.empty()) {
        return blockOption + " is for blocks, not datatypes";
    }
    // The library's own datatypes may be named before the library is built.
    const std::vector<CDatatypeChoice> choices =
        WithProjectDatatypes(datatypes, ProjectDatatypes(command.folder));
    for (const CPendingPin& pin : pins) {
        const CDatatypeChoice* choice = FindDatatype(choices, pin.type);
        if (choice == nullptr) {
            return pin.option + " " + pin.text + ": no registered datatype " + pin.type;
        }
        const auto [iid, interfaceName] = PinInterface(*choice);
        if (pin.output) {
            data.outputs.push_back({pin.name, choice->clsid, choice->name, iid, interfaceName});
        } else {
            data.inputs.push_back({pin.name, choice->clsid, choice->name, iid, interfaceName,
                                   InputFlagExpression(true, false)});
        }
    }
    data.name = SanitizeComponentName(typedName);
    data.nameU = UpperCase(data.name);
    if (data.projectName.empty()) {
        data.projectName = std::filesystem::path(command.folder).filename().string();
        if (data.projectName.empty()) {
            data.projectName =
                std::filesystem::path(command.folder).parent_path().filename().string();
        }
    }
    if (data.libraries.empty()) {
        data.libraries = data.projectName;
    }
    for (const CPendingParam& param : params) {
        data.params.push_back(MakeParamEntry(*FindParamKind(param.kind), param.name,
                                             param.defaultValue, param.ticks, param.minimum,
                                             param.maximum, param.labels));
    }
    data.paramCount = std::to_string(data.params.size());
    data.inputCount = std::to_string(data.inputs.size());
    data.outputCount = std::to_string(data.outputs.size());
    data.finished = 1;
    return {};
}

}  // namespace ztr::newlib
