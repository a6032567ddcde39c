#include "tool_files.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <fstream>
#include <sstream>
#include <system_error>

namespace tooltest {

namespace fs = std::filesystem;

std::string ReadText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void FillStub(const fs::path& path, const std::string& todo, const std::string& code) {
    std::string text = ReadText(path);
    const std::size_t at = text.find(todo);
    ASSERT_NE(at, std::string::npos) << path << " has no \"" << todo << "\"";
    text.replace(at, todo.size(), code);
    std::ofstream(path, std::ios::binary) << text;
}

CTempFolder::CTempFolder(const std::string& stem) {
    std::string pattern = "/tmp/" + stem + "-XXXXXX";
    if (::mkdtemp(pattern.data()) != nullptr) {
        path = pattern;
    }
}

CTempFolder::~CTempFolder() {
    std::error_code ignored;
    fs::remove_all(path, ignored);
}

}  // namespace tooltest
