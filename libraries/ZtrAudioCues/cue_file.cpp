#include "cue_file.h"

#include <cstdio>

bool AppendCueLine(const std::string& path, const std::string& line) {
    std::string bytes;
    bytes.reserve(line.size() + 4);
    for (const char c : line) {
        if (c == '\n') {
            bytes += '\r';
        }
        bytes += c;
    }
    std::FILE* file = std::fopen(path.c_str(), "ab");
    if (file == nullptr) {
        return false;
    }
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    return std::fclose(file) == 0 && written;
}
