// What the declared blocks share out of line: how a refused parameter value is reported.
#include "zontara/sdk/declared_block.h"

#include <cstdio>

namespace ztr::sdk {

void RefuseValue(CZtrManagerClient* client, LPCSTR name, int value, int countLimit) {
    char text[256];
    std::snprintf(text, sizeof text, "\"%s\" = %d was refused: it takes a value from 0 to %d.",
                  name != nullptr ? name : "", value, countLimit);
    // The user sees it in the message bar once the block is connected; a block being loaded from
    // a patch is not connected yet, and the loader's log is standard error.
    if (client != nullptr && client->IsConnectedToManager()) {
        client->PrintError("%s\n", text);
        return;
    }
    std::fprintf(stderr, "%s\n", text);
}

}  // namespace ztr::sdk
