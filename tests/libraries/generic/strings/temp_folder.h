// A fresh folder for one test, removed with everything in it when the test ends.
#pragma once

#include <string>

class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    // The folder, with a trailing slash.
    const std::string& path() const { return m_path; }
    // Writes a file below the folder (its folders made as needed); returns its full path.
    std::string Write(const std::string& relative, const std::string& content);
    std::string Read(const std::string& relative) const;

private:
    std::string m_path;
};
