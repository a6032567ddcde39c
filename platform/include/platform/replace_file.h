// Replacing a file's contents so that a failure at any point leaves the previous file as it was.
#pragma once

#include <cstddef>
#include <string>

namespace ztr {

// Writes the bytes to a new file beside the target, puts it on the disk and then in the target's
// place. A symbolic link is followed, so the file it names is replaced and the link stays; an
// existing file's permissions carry over to its replacement. False with *pReason (when given)
// saying why ("Permission denied"); no new file is left behind then.
bool ReplaceFileContents(const std::string& strPath, const void* pData, size_t nSize,
                         std::string* pReason);

}  // namespace ztr
