// The protection password of a patch is kept and stored only as a salted, iterated digest: the
// patch file must not give the password back to whoever reads it.
#pragma once

#include <string>

namespace ztr {

// "sha256:<salt hex>:<iterations>:<digest hex>" of the password with a fresh random salt.
std::string DigestPassword(const std::string& password);

// Whether the text has the form DigestPassword gives.
bool IsPasswordDigest(const std::string& text);

// Whether the password gives the digest (compared in constant time). An empty digest stands for
// the empty password.
bool PasswordMatches(const std::string& digest, const std::string& password);

}  // namespace ztr
