#include "file_transaction.h"

#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <system_error>

namespace ztr::newlib {

namespace fs = std::filesystem;

namespace {

std::optional<std::string> ReadIfPresent(const fs::path& path) {
    std::error_code error;
    if (!fs::is_regular_file(path, error)) {
        return std::nullopt;
    }
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Written beside its place and renamed over it, so a reader never sees half a file.
bool WriteFileAtomically(const fs::path& path, const std::string& text, std::string& error) {
    const fs::path temporary = path.string() + ".new";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out << text;
        out.flush();
        if (!out) {
            error = "cannot write " + path.string();
            std::error_code ignored;
            if (fs::is_regular_file(temporary, ignored)) {
                fs::remove(temporary, ignored);
            }
            return false;
        }
    }
    std::error_code renamed;
    fs::rename(temporary, path, renamed);
    if (renamed) {
        error = "cannot write " + path.string() + ": " + renamed.message();
        std::error_code ignored;
        fs::remove(temporary, ignored);
        return false;
    }
    return true;
}

}  // namespace

std::string WriteAllOrNothing(const std::vector<CFileChange>& changes,
                              std::vector<std::string>& written) {
    written.clear();
    std::vector<std::optional<std::string>> before;
    for (const CFileChange& change : changes) {
        before.push_back(ReadIfPresent(change.path));
    }
    for (std::size_t i = 0; i < changes.size(); ++i) {
        std::string why;
        if (WriteFileAtomically(changes[i].path, changes[i].text, why)) {
            written.push_back(changes[i].path);
            continue;
        }
        for (std::size_t j = i; j-- > 0;) {
            std::error_code ignored;
            std::string lost;
            if (!before[j].has_value()) {
                fs::remove(changes[j].path, ignored);
            } else if (!WriteFileAtomically(changes[j].path, *before[j], lost)) {
                why += "; and " + lost + " back as it was";
            }
        }
        written.clear();
        return why;
    }
    return {};
}

}  // namespace ztr::newlib
