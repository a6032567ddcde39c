// The reference pages of the block libraries, written from what each block declares when it is
// made through the catalog: its name, description, pins with their datatypes, and parameters with
// their types, units, ranges, default values and choices.
#pragma once

#include <map>
#include <string>

class CManager;

namespace ztr::manual {

// Page file name -> page text, one page per library that holds a block; *pContents gets the list
// of the pages for the index.
std::map<std::string, std::string> BlockReferencePages(CManager& manager, std::string* pContents);

}  // namespace ztr::manual
