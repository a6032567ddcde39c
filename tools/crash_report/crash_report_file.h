// The report file as the crash report writes it: pieces formatted into 1024 bytes each and
// appended.
#pragma once

#include <algorithm>
#include <cstdarg>
#include <cstdio>

#include "platform/file_descriptor.h"

// One piece of the report at a time, cut to 1024 bytes.
class CReportFile {
public:
    explicit CReportFile(int fd) : m_fd(fd) {}
    __attribute__((format(printf, 2, 3))) void Write(const char* pszFormat, ...) {
        char buffer[1024];
        va_list args;
        va_start(args, pszFormat);
        int n = std::vsnprintf(buffer, sizeof buffer, pszFormat, args);
        va_end(args);
        if (n < 0) {
            return;
        }
        ztr::WriteAll(m_fd, buffer,
                      std::min<std::size_t>(static_cast<std::size_t>(n), sizeof buffer - 1));
    }

private:
    int m_fd;
};
