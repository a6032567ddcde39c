// The open message log: an append-only file written in the log's text form, where every line
// feed becomes carriage return and line feed.
#pragma once

#include <string>
#include <string_view>

#include "platform/system_file.h"
#include "platform/types.h"

class CLogFile {
public:
    CLogFile() = default;
    CLogFile(const CLogFile&) = delete;
    CLogFile& operator=(const CLogFile&) = delete;
    ~CLogFile() { Close(); }

    // Opens for appending without truncating, creating the file when missing.
    BOOL Open(const std::string& strPath);
    void Close();
    BOOL IsOpen() const { return m_file.IsOpen() ? TRUE : FALSE; }

    // Appends the text with its line feeds turned into CR LF; one write per call, so a crash loses
    // no line that was written before it.
    BOOL Write(std::string_view text);
    // Appends bytes already in the file's form (see ztr::AppendWithCrLf).
    BOOL WriteRaw(std::string_view bytes);

private:
    ztr::CSystemFile m_file;
    std::string m_buffer;
};

// The system's folder for temporary files, ending with '/'.
std::string GetTemporaryFolder();
// Creates a new, empty file with a unique name that starts with the prefix in the temporary
// folder and returns its path; the empty string when it cannot be made.
std::string CreateTemporaryFile(const char* pszPrefix);
