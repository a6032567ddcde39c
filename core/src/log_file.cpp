#include "zontara/core/log_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

BOOL WriteAll(int fd, const char* data, size_t size) {
    while (size > 0) {
        const ssize_t written = ::write(fd, data, size);
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            return FALSE;
        }
        data += written;
        size -= static_cast<size_t>(written);
    }
    return TRUE;
}

}  // namespace

BOOL CLogFile::Open(const std::string& strPath) {
    Close();
    m_fd = ::open(strPath.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0666);
    return m_fd >= 0 ? TRUE : FALSE;
}

void CLogFile::Close() {
    if (m_fd >= 0) {
        ::close(m_fd);
        m_fd = -1;
    }
}

BOOL CLogFile::Write(std::string_view text) {
    if (m_fd < 0) {
        return FALSE;
    }
    m_buffer.clear();
    AppendWithCrLf(m_buffer, text);
    return WriteRaw(m_buffer);
}

BOOL CLogFile::WriteRaw(std::string_view bytes) {
    if (m_fd < 0) {
        return FALSE;
    }
    return WriteAll(m_fd, bytes.data(), bytes.size());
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
    const int fd = ::mkstemps(path.data(), 4);
    if (fd < 0) {
        return std::string();
    }
    ::close(fd);
    return std::string(path.data());
}
