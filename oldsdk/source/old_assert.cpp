#include "old_assert.h"

#include <cstdio>
#include <cstring>

namespace ztr::oldsdk {

void ReportFailedCheck(const char* file, int line, const char* condition) {
    const char* slash = std::strrchr(file, '/');
    std::fprintf(stderr, "%s(%d): assertion failed: %s\n", slash != nullptr ? slash + 1 : file,
                 line, condition);
}

}  // namespace ztr::oldsdk
