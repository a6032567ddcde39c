#include "zontara/core/log_file.h"

#include <fcntl.h>
#include <stdlib.h>

#include <cstdlib>
#include <vector>

BOOL CLogFile::Open(const std::string& strPath) {
    m_fd.Reset(::open(strPath.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0666));
    return m_fd.Valid() ? TRUE : FALSE;
}

void CLogFile::Close() {
    m_fd.Reset();
}

BOOL CLogFile::Write(std::string_view text) {
    if (!m_fd.Valid()) {
        return FALSE;
    }
    m_buffer.clear();
    AppendWithCrLf(m_buffer, text);
    return WriteRaw(m_buffer);
}

BOOL CLogFile::WriteRaw(std::string_view bytes) {
    if (!m_fd.Valid()) {
        return FALSE;
    }
    return ztr::WriteAll(m_fd.Get(), bytes.data(), bytes.size()) ? TRUE : FALSE;
}

void CLogFile::AppendWithCrLf(std::string& out, std::string_view text) {
    size_t start = 0;
    for (size_t lf = text.find('\n'); lf != std::string_view::npos; lf = text.find('\n', start)) {
        out.append(text.data() + start, lf - start);
        out.append("\r\n", 2);
        start = lf + 1;
    }
    out.append(text.data() + start, text.size() - start);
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
