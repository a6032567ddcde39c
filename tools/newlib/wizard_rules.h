// The rules by which the wizard's pages turn what the developer typed and ticked into the fields
// of CWizardData, kept apart from the widgets so that the command-line tool follows the same ones.
#pragma once

#include <string>
#include <vector>

#include "wizard_data.h"

namespace ztr::newlib {

// Blanks become underscores and the wizard's 37 punctuation characters (Windows-1252 bytes) go.
std::string SanitizeComponentName(const std::string& typed);
std::string BlanksToUnderscores(std::string text);
std::string UpperCase(std::string text);

// Whether the text can name a class, a file and a ProgID part: a C++ identifier of ASCII letters,
// digits and underscores that does not start with a digit.
bool IsIdentifier(const std::string& text);

// A parameter kind as the wizard's type list offers it.
struct CParamKind {
    const char*
        typeText;  // "Integer", "Double", "Boolean", "String", "File Name", "Combo", "Command"
    const char* kind;
    const char* cast;
    const char* memberType;
    const char* emptyDefault;  // what an empty default becomes in the dialog ("" keeps it empty)
};
const std::vector<CParamKind>& ParamKinds();
// nullptr for a text that is no kind.
const CParamKind* FindParamKind(const std::string& typeText);

struct CParamTicks {
    bool exported = false;
    bool designTime = true;
    bool runTime = true;
    bool hasMin = false;
    bool hasMax = false;
    bool disabled = false;
};
std::string ParamFlagExpression(const CParamTicks& ticks);
std::string InputFlagExpression(bool requiredForInit, bool requiredForExe);

// The parameter entry of a kind, its name's blanks turned into underscores and an empty default
// replaced as the dialog does.
CParamEntry MakeParamEntry(const CParamKind& kind, const std::string& name,
                           const std::string& defaultValue, const CParamTicks& ticks,
                           const std::string& minimum, const std::string& maximum,
                           const std::vector<std::string>& labels);

// An output's pin indices checked against the inputs already declared, as the output page does
// before it adds the output: an empty text when it may be added (the record's inputs and the entry
// changed as the indices ask), otherwise the message shown and nothing added.
std::string ApplyOutputIndices(CWizardData& data, COutputEntry& output);

// The library paths in alphabetical order joined by ";".
std::string JoinLibraries(std::vector<std::string> entries);

}  // namespace ztr::newlib
