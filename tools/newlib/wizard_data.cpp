#include "wizard_data.h"

namespace ztr::newlib {

void CWizardData::Reset() {
    blockType = 0;
    company.clear();
    version.clear();
    maxInstances.clear();
    paramCount.clear();
    inputCount.clear();
    outputCount.clear();
    iconCount.clear();
    description.clear();
    customDialog.clear();
    ownerDrawn.clear();
    width.clear();
    height.clear();
    params.clear();
    inputs.clear();
    outputs.clear();
    finished = 0;
}

}  // namespace ztr::newlib
