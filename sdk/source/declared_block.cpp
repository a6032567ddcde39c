// What the declared blocks share out of line: the text of a refused parameter value.
#include <cstdio>

#include "zontara/sdk/declared_params.h"

namespace ztr::sdk {

void FormatRefusal(char* text, std::size_t size, LPCSTR name, int value, int countLimit) {
    std::snprintf(text, size, "\"%s\" = %d was refused: it takes a value from 0 to %d.",
                  name != nullptr ? name : "", value, countLimit);
}

void ReportToStandardError(LPCSTR text) {
    std::fprintf(stderr, "%s\n", text);
}

}  // namespace ztr::sdk
