// BSTR: the length-prefixed wide string of automation.
//
// A BSTR points at the first character. The 32-bit byte length sits in the four bytes before it
// and a zero OLECHAR follows the last character, so a BSTR may also be read as a terminated string
// unless it holds embedded zeros. A NULL BSTR is a valid empty string for every function here.
#pragma once

#include <string>
#include <string_view>

#include "platform/types.h"

using BSTR = OLECHAR*;
using LPBSTR = BSTR*;

// A new string copied up to the terminator of `psz`; NULL for a NULL `psz` or when out of memory.
BSTR SysAllocString(const OLECHAR* psz);
// A new string of `ui` characters copied from `strIn` (embedded zeros kept); all zero characters
// when `strIn` is NULL. NULL when out of memory.
BSTR SysAllocStringLen(const OLECHAR* strIn, UINT ui);
// A new string of `len` bytes copied from `psz` (all zero bytes when `psz` is NULL); the length
// may be odd. NULL when out of memory.
BSTR SysAllocStringByteLen(LPCSTR psz, UINT len);
// Replaces *pbstr with a copy of `psz` (which may point into *pbstr) and frees the old string.
// FALSE, leaving *pbstr untouched, for a NULL `pbstr` or when out of memory.
INT SysReAllocString(BSTR* pbstr, const OLECHAR* psz);
void SysFreeString(BSTR bstrString);
// Length in characters (the byte length halved) and in bytes; 0 for NULL.
UINT SysStringLen(BSTR pbstr);
UINT SysStringByteLen(BSTR bstr);

namespace ztr {

// The rest of the system keeps text as UTF-8. Ill-formed input (bad UTF-8 sequences, unpaired
// surrogates) becomes U+FFFD; embedded zeros are kept. BstrFromUtf8 returns a non-NULL string,
// empty for empty text, and NULL only when out of memory; Utf8FromBstr treats NULL as empty.
BSTR BstrFromUtf8(std::string_view text);
std::string Utf8FromBstr(BSTR bstr);

}  // namespace ztr
