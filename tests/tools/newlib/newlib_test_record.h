// The wizard's record of a finished component that the generator tests start from.
#pragma once

#include <string>

#include "newlib/wizard_data.h"
#include "newlib/wizard_rules.h"

namespace newlibtest {

inline ztr::newlib::CWizardData Component(const std::string& name, int isDatatype) {
    ztr::newlib::CWizardData data;
    data.Reset();
    data.isDatatype = isDatatype;
    data.name = name;
    data.nameU = ztr::newlib::UpperCase(name);
    data.company = "Test_Lab";
    data.version = "1.0";
    data.libraries = "Tests";
    data.projectName = "Tests";
    data.finished = 1;
    return data;
}

}  // namespace newlibtest
