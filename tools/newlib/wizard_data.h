// What the block-library wizard collects about one new component, field by field as its pages fill
// it in, and what the source generator reads back. Texts stay texts (counts and flags included)
// because that is how they go into the generated source.
#pragma once

#include <string>
#include <vector>

namespace ztr::newlib {

struct CParamEntry {
    std::string name;
    std::string kind;  // "ZTRP_INTEGER_PARAM" ... "ZTRP_COMMAND_PARAM"
    std::string labelCount;
    std::vector<std::string> labels;
    std::string flags;  // a C expression of ZTRP_*_FLAG names, "0" for none
    std::string minimum;
    std::string maximum;
    std::string memberType;  // "int", "double", "CString", "BOOL" or "Command"
    std::string cast;        // "ZTRP_INTEGER_CAST", "ZTRP_DOUBLE_CAST", "ZTRP_STRING_CAST", "NONE"
    std::string defaultValue;
};

struct CInputEntry {
    std::string name;
    std::string clsid;  // registry form, with braces
    std::string datatypeName;
    std::string iid;
    std::string interfaceName;
    std::string flags;  // "0", then "| ZTRIF_REQUIRED_INITIALIZATION", "| ZTRIF_REQUIRED_EXECUTION"
};

struct COutputEntry {
    std::string name;
    std::string clsid;
    std::string datatypeName;
    std::string iid;
    std::string interfaceName;
    std::string inPlaceIndex = "-1";
    std::string anyIndex = "-1";
};

struct CWizardData {
    std::string name;
    std::string nameU;
    int isDatatype = 0;
    std::string company;
    std::string version;
    std::string libraries;
    int blockType = -1;  // -1 none chosen, 0 passive, 1 active on event, 2 active polling
    std::string maxInstances;
    std::string description;
    std::string paramCount;
    std::string inputCount;
    std::string outputCount;
    std::string iconCount;
    std::string customDialog;
    std::string ownerDrawn;
    std::string width;
    std::string height;
    std::vector<CParamEntry> params;
    std::vector<CInputEntry> inputs;
    std::vector<COutputEntry> outputs;
    int finished = 0;
    std::string projectName;

    // The state a command starts each wizard run from.
    void Reset();
};

// The null class id in registry form, which makes a pin take any datatype.
inline constexpr const char* kNullClassId = "{00000000-0000-0000-0000-000000000000}";
// The general datatype interface, written as the wizard has always written it.
inline constexpr const char* kGeneralDatatypeIid = "{2553D7E1-3947-11d4-A28A-97AD26084D74}";

}  // namespace ztr::newlib
