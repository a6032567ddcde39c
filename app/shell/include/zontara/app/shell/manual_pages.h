// Where the installed manual keeps its pages: share/doc/zontara beside the program's bin folder
// (the build tree is laid out the same), an index page and one reference page per block library,
// each block under an anchor of its own.
#pragma once

#include <string>

class CBlockType;

namespace ztr {

inline constexpr const char* kManualIndexPage = "index.html";

// The manual's folder for a program in strProgramFolder (which ends in a slash).
std::string ManualFolder(const std::string& strProgramFolder);
// The reference page of the library the block type comes from ("ZtrGeneric.html").
std::string BlockLibraryPage(const CBlockType& type);
// The block's anchor on that page: its class id without braces.
std::string BlockAnchor(const CBlockType& type);

}  // namespace ztr
