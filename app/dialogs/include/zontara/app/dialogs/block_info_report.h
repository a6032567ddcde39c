// The text report of one block that the Block Info window shows: its type and label, its
// description, whether it is active, and its pins and declared parameters with their datatypes,
// flags and current values. The detailed form adds the registration of the type and of every pin's
// datatype. Lines end with CR LF.
#pragma once

#include <string>

class CBlockInstance;

namespace ztr {

// Every "\n" becomes CR LF; once a line has reached 80 characters, its next space ends it. Words
// are never split.
std::string WrapAt80(const char* pszText);

std::string BuildBlockInfoReport(CBlockInstance& instance, bool bDetailed);

}  // namespace ztr
