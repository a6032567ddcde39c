// Arbitrary bytes into the generic library's readers of outside text: the text file's line reader
// (any buffer size, CR LF and lone CR) and the file search's split of a search text and its name
// patterns. Lines must come out whole and terminated, in the buffer, and together give back the
// file with its CR LF as LF; nothing may crash or hang.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "file_search.h"
#include "text_file.h"

namespace {

// The file with every CR LF as LF, as the reader gives it.
std::string Expected(const std::string& file) {
    std::string text;
    for (std::size_t i = 0; i < file.size(); ++i) {
        if (file[i] == '\r' && i + 1 < file.size() && file[i + 1] == '\n')
            continue;
        text += file[i];
    }
    return text;
}

void CheckLines(const std::string& file, std::size_t size) {
    std::FILE* stream = ::fmemopen(const_cast<char*>(file.data()), file.size(), "rb");
    if (stream == nullptr)
        return;  // an empty buffer cannot be opened
    std::vector<char> buffer(size);
    std::string text;
    for (;;) {
        const std::size_t n = ReadTextLine(stream, buffer.data(), buffer.size());
        if (n >= size || buffer[n] != '\0')
            std::abort();
        if (n == 0)
            break;
        text.append(buffer.data(), n);
    }
    std::fclose(stream);
    // Lines hold no NUL of their own that the caller could tell from the end; compare what the
    // reader can promise: the same bytes when none was there.
    if (file.find('\0') == std::string::npos && text != Expected(file))
        std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0)
        return 0;
    const std::string file(reinterpret_cast<const char*>(data) + 1, size - 1);
    CheckLines(file, 2 + data[0] % 64);

    // The search text and a name, split at the first NUL.
    const std::string text(file.c_str());
    const std::string name =
        text.size() < file.size() ? std::string(file.c_str() + text.size() + 1) : std::string();
    const FileSearch search = SplitSearch(text);
    if (search.folder + search.pattern != text || search.pattern.find('/') != std::string::npos)
        std::abort();
    static_cast<void>(MatchesPattern(search.pattern, name));
    return 0;
}
