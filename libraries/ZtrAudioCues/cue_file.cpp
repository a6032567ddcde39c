#include "cue_file.h"

#include "platform/system_file.h"

bool AppendCueLine(CZtrBlock& block, CZtrWriteFailure& failure, const char* blockName,
                   const std::string& path, const std::string& line) {
    if (failure.Failed()) {
        return false;
    }
    std::string bytes;
    bytes.reserve(line.size() + 4);
    for (const char c : line) {
        if (c == '\n') {
            bytes += '\r';
        }
        bytes += c;
    }
    ztr::CSystemFile file;
    if (!file.Open(path, ztr::kOpenAppendCreate | ztr::kOpenAnyKind, "cue file")) {
        return false;
    }
    return failure.Write(block, blockName, file, bytes.data(), bytes.size()) && file.Close();
}
