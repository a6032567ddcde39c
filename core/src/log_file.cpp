#include "zontara/core/log_file.h"

#include <stdlib.h>

#include <cstdlib>
#include <vector>

#include "platform/file_descriptor.h"

BOOL CLogFile::Open(const std::string& strPath) {
    return m_file.Open(strPath, ztr::kOpenAppendCreate) ? TRUE : FALSE;
}

void CLogFile::Close() {
    m_file.Close();
}

BOOL CLogFile::Write(std::string_view text) {
    if (!m_file.IsOpen()) {
        return FALSE;
    }
    m_buffer.clear();
    ztr::AppendWithCrLf(m_buffer, text);
    return WriteRaw(m_buffer);
}

BOOL CLogFile::WriteRaw(std::string_view bytes) {
    if (!m_file.IsOpen()) {
        return FALSE;
    }
    return m_file.Write(bytes.data(), bytes.size()) ? TRUE : FALSE;
}

std::string GetTemporaryFolder() {
    const char* folder = std::getenv("TMPDIR");
    std::string path = folder != nullptr && folder[0] != '\0' ? folder : "/tmp";
    if (path.back() != '/') {
        path += '/';
    }
    return path;
}

std::string CreateTemporaryFile(const char* pszPrefix) {
    const std::string pattern = GetTemporaryFolder() + pszPrefix + "XXXXXX.tmp";
    std::vector<char> path(pattern.begin(), pattern.end());
    path.push_back('\0');
    ztr::CFileDescriptor made(::mkstemps(path.data(), 4));
    if (!made.Valid()) {
        return std::string();
    }
    return std::string(path.data());
}
