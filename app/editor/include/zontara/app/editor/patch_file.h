// The patch document's file: DWORD 1, then the patch view as an object reference.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/types.h"

class CPatchView;

namespace ztr {

// The patch of the file, or nullptr with the reason in *pError (when given). Only a regular file
// is read: a folder, pipe or device named as a patch is refused at once.
std::unique_ptr<CPatchView> LoadPatchFile(const std::string& strPath, std::string* pError);
// Writes the patch to a new file beside the target and puts it in the target's place only once
// the whole archive is written, so that a failure leaves the previous file as it was; a symbolic
// link is followed and the file it names replaced. FALSE with the reason in *pError (when given).
bool SavePatchFile(const std::string& strPath, const CPatchView& view, std::string* pError);
// The SHA-256 digest of the bytes SavePatchFile would write now; none when the patch cannot be
// stored. Two digests are equal when the files would be.
std::optional<std::string> PatchFileDigest(const CPatchView& view);

}  // namespace ztr
