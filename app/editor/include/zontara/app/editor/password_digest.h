// The protection password of a patch is kept and stored only as a salted, iterated digest: the
// patch file must not give the password back to whoever reads it.
#pragma once

#include <string>

namespace ztr {

// "pbkdf2-sha256:<salt hex>:<iterations>:<key hex>" of the password (PBKDF2 with HMAC-SHA-256)
// with a fresh salt from the system's random source. Digests of the older form
// "sha256:<salt hex>:<iterations>:<digest hex>" (an iterated salted SHA-256) are still read.
std::string DigestPassword(const std::string& password);

// Whether the text has the form DigestPassword gives.
bool IsPasswordDigest(const std::string& text);

// Whether the password gives the digest (compared in constant time). An empty digest stands for
// the empty password.
bool PasswordMatches(const std::string& digest, const std::string& password);

}  // namespace ztr
