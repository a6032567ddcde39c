// The files of a tool's test: a fresh folder that goes with the test, a file's bytes, and the
// edits a developer makes to a generated library.
#pragma once

#include <filesystem>
#include <string>

namespace tooltest {

// The file's bytes as they are; empty when it cannot be read.
std::string ReadText(const std::filesystem::path& path);

// What the developer writes in place of a stub's to-do line (the test fails when it is missing).
void FillStub(const std::filesystem::path& path, const std::string& todo, const std::string& code);

// A fresh folder /tmp/<stem>-XXXXXX, removed with the object whatever the test's outcome; empty
// when it cannot be made.
struct CTempFolder {
    explicit CTempFolder(const std::string& stem);
    ~CTempFolder();
    CTempFolder(const CTempFolder&) = delete;
    CTempFolder& operator=(const CTempFolder&) = delete;
    std::filesystem::path path;
};

}  // namespace tooltest
