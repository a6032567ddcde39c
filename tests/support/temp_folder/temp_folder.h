// A scratch folder of the test program's own under the temporary folder, one per prefix:
// "<temp>/<prefix>-<pid>". It is made empty at first use and removed with everything in it when
// the program ends, unless a test of the program failed: then it stays so that its files can be
// looked at, and the program says where on standard error.
#pragma once

#include <filesystem>
#include <string>

namespace tempfolder {

std::filesystem::path OwnTempFolder(const std::string& prefix);

}  // namespace tempfolder
