// What the declared blocks share out of line: how a refused parameter value is reported.
#include "zontara/sdk/declared_block.h"

#include <cstdio>

void ZtrReportRefusal(CZtrManagerClient* client, LPCSTR text) {
    if (client != nullptr && client->IsConnectedToManager()) {
        client->PrintError("%s\n", text);
        return;
    }
    // A block being loaded from a patch is not connected yet; the loader's log is standard error.
    std::fprintf(stderr, "%s\n", text);
}

namespace ztr::sdk {

bool CountAccepted(int countLimit, LPCSTR name, int value, char* why, std::size_t size) {
    if (0 <= value && value <= countLimit) {
        return true;
    }
    std::snprintf(why, size, "\"%s\" = %d was refused: it takes a value from 0 to %d.",
                  name != nullptr ? name : "", value, countLimit);
    return false;
}

}  // namespace ztr::sdk
