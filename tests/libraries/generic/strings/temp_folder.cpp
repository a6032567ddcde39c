#include "temp_folder.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <sstream>

TempFolder::TempFolder() {
    std::string pattern = ::testing::TempDir() + "ztr-generic-XXXXXX";
    EXPECT_NE(mkdtemp(pattern.data()), nullptr);
    m_path = pattern + "/";
}

TempFolder::~TempFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(m_path, ignored);
}

std::string TempFolder::Write(const std::string& relative, const std::string& content) {
    const std::filesystem::path full = m_path + relative;
    std::filesystem::create_directories(full.parent_path());
    std::ofstream(full, std::ios::binary) << content;
    return full.string();
}

std::string TempFolder::Read(const std::string& relative) const {
    std::ifstream in(m_path + relative, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}
