#include "wizard_rules.h"

#include <algorithm>
#include <cstdlib>

namespace ztr::newlib {

namespace {

// The punctuation the wizard removes from a component name, as Windows-1252 codes.
constexpr unsigned char kRemoved[] = {92,  33,  34,  163, 36, 37, 38, 47, 40,  41,  61,  63,  94,
                                      39,  236, 232, 233, 91, 43, 42, 93, 123, 125, 242, 231, 64,
                                      224, 176, 35,  44,  59, 46, 58, 45, 249, 167, 124};

// A text that is no number counts as 0, as the wizard reads indices.
long IndexValue(const std::string& text) {
    return std::strtol(text.c_str(), nullptr, 10);
}

}  // namespace

std::string BlanksToUnderscores(std::string text) {
    std::replace(text.begin(), text.end(), ' ', '_');
    return text;
}

std::string SanitizeComponentName(const std::string& typed) {
    std::string name = BlanksToUnderscores(typed);
    std::erase_if(name, [](char c) {
        return std::find(std::begin(kRemoved), std::end(kRemoved), static_cast<unsigned char>(c)) !=
               std::end(kRemoved);
    });
    return name;
}

std::string UpperCase(std::string text) {
    for (char& c : text) {
        if (c >= 'a' && c <= 'z') {
            c = static_cast<char>(c - 'a' + 'A');
        }
    }
    return text;
}

bool IsIdentifier(const std::string& text) {
    if (text.empty() || (text[0] >= '0' && text[0] <= '9')) {
        return false;
    }
    return std::all_of(text.begin(), text.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
               c == '_';
    });
}

const std::vector<CParamKind>& ParamKinds() {
    static const std::vector<CParamKind> kinds = {
        {"Boolean", "ZTRP_BOOLEAN_PARAM", "ZTRP_INTEGER_CAST", "BOOL", ""},
        {"Combo", "ZTRP_COMBO_PARAM", "ZTRP_INTEGER_CAST", "int", ""},
        {"Command", "ZTRP_COMMAND_PARAM", "NONE", "Command", ""},
        {"Double", "ZTRP_DOUBLE_PARAM", "ZTRP_DOUBLE_CAST", "double", ""},
        {"File Name", "ZTRP_FILE_PARAM", "ZTRP_STRING_CAST", "CString",
         "Insert your default value"},
        {"Integer", "ZTRP_INTEGER_PARAM", "ZTRP_INTEGER_CAST", "int", ""},
        {"String", "ZTRP_STRING_PARAM", "ZTRP_STRING_CAST", "CString", "Insert your default value"},
    };
    return kinds;
}

const CParamKind* FindParamKind(const std::string& typeText) {
    for (const CParamKind& kind : ParamKinds()) {
        if (typeText == kind.typeText) {
            return &kind;
        }
    }
    return nullptr;
}

std::string ParamFlagExpression(const CParamTicks& ticks) {
    std::string expression = ticks.exported ? "ZTRP_EXPORTED_FLAG" : "";
    const std::pair<bool, const char*> rest[] = {{ticks.designTime, "ZTRP_DESIGNTIME_FLAG"},
                                                 {ticks.runTime, "ZTRP_RUNTIME_FLAG"},
                                                 {ticks.hasMin, "ZTRP_HASMIN_FLAG"},
                                                 {ticks.hasMax, "ZTRP_HASMAX_FLAG"},
                                                 {ticks.disabled, "ZTRP_DISABLED_FLAG"}};
    for (const auto& [ticked, flag] : rest) {
        if (ticked) {
            expression += expression.empty() ? std::string(" ") + flag : std::string(" | ") + flag;
        }
    }
    return expression.empty() ? "0" : expression;
}

std::string InputFlagExpression(bool requiredForInit, bool requiredForExe) {
    std::string expression = "0";
    if (requiredForInit) {
        expression += "| ZTRIF_REQUIRED_INITIALIZATION";
    }
    if (requiredForExe) {
        expression += "| ZTRIF_REQUIRED_EXECUTION";
    }
    return expression;
}

CParamEntry MakeParamEntry(const CParamKind& kind, const std::string& name,
                           const std::string& defaultValue, const CParamTicks& ticks,
                           const std::string& minimum, const std::string& maximum,
                           const std::vector<std::string>& labels) {
    CParamEntry entry;
    entry.name = BlanksToUnderscores(name);
    entry.kind = kind.kind;
    entry.labels = labels;
    entry.labelCount = std::to_string(labels.size());
    entry.flags = ParamFlagExpression(ticks);
    entry.minimum = minimum;
    entry.maximum = maximum;
    entry.memberType = kind.memberType;
    entry.cast = kind.cast;
    entry.defaultValue = defaultValue.empty() ? kind.emptyDefault : defaultValue;
    return entry;
}

std::string ApplyOutputIndices(CWizardData& data, COutputEntry& output) {
    const long inputs = static_cast<long>(data.inputs.size());
    const long any = IndexValue(output.anyIndex);
    if (any >= inputs) {
        return "Invalid  Any Index";
    }
    if (output.anyIndex != "-1" && any >= 0) {
        CInputEntry& input = data.inputs[static_cast<std::size_t>(any)];
        input.iid = output.iid;
        input.clsid = kNullClassId;
        output.clsid = kNullClassId;
    }
    const long inPlace = IndexValue(output.inPlaceIndex);
    if (inPlace >= inputs) {
        return "Invalid  Inplace Index";
    }
    if (output.inPlaceIndex != "-1" && inPlace >= 0) {
        output.clsid = kNullClassId;
    }
    return {};
}

std::string JoinLibraries(std::vector<std::string> entries) {
    std::sort(entries.begin(), entries.end());
    std::string joined;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        joined += (i == 0 ? "" : ";") + entries[i];
    }
    return joined;
}

}  // namespace ztr::newlib
