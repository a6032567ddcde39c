// How the editor shows and bounds a parameter: the bounds of its on-patch controls and the texts
// of its name and value.
#pragma once

#include <string>

#include "platform/types.h"
#include "zontara/param.h"

class CBlockInstance;

// The parameter's bounds by its type (integer and double by their flags, boolean 0 and 1, combo
// 0 and its last option index, at least 0); the outputs of a bound that does not exist are left
// untouched. TRUE when either bound exists.
BOOL GetParamInfoBounds(const ZTR_PARAM_INFO& info, double* pdMin, double* pdMax, BOOL* pbHasMin,
                        BOOL* pbHasMax);

// The type's name ("Integer", "Double", ...) and the value as the editor shows it; both
// "GetParam failed" when the value cannot be read.
void FormatParamValue(CBlockInstance* pInstance, int nParamID, std::string* pstrType,
                      std::string* pstrValue);

// The name, followed by " (unit)" when there is a unit and the parameter is not a file.
std::string FormatParamName(const ZTR_PARAM_INFO& info);
