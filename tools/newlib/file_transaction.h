// Writes the files of one generation all or not at all: a new block or datatype touches several
// files of a project (its own ones and the project's shared ones), and a project left with half of
// them no longer builds.
#pragma once

#include <string>
#include <vector>

namespace ztr::newlib {

struct CFileChange {
    std::string path;
    std::string text;
};

// Writes the changes in order, each one beside its place and renamed over it. On the first failure
// the files written so far are put back as they were (new ones removed, changed ones given their
// old text again) and the reason is returned; an empty text means every file was written, and
// `written` then lists them in order.
std::string WriteAllOrNothing(const std::vector<CFileChange>& changes,
                              std::vector<std::string>& written);

}  // namespace ztr::newlib
