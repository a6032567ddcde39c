#include "zontara/core/message_output.h"

#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string_view>
#include <system_error>

#include "zontara/core/log_file.h"
#include "zontara/core/log_trim.h"

namespace {

constexpr const char* kTemporaryLogPrefix = "~ZT";

// The temporary copies of one log file are named after it and after the process writing them,
// "~ZT<digest of the log's path>-<pid>-XXXXXX.tmp", so that a later start finds the copy a killed
// process left behind.
std::string CopyPrefixOf(const std::string& strLogFile) {
    char digest[17];
    std::snprintf(digest, sizeof digest, "%016zx", std::hash<std::string>{}(strLogFile));
    return std::string(kTemporaryLogPrefix) + digest + "-";
}

bool ProcessIsGone(const std::string& strPid) {
    char* pEnd = nullptr;
    const long nPid = std::strtol(strPid.c_str(), &pEnd, 10);
    return nPid > 0 && pEnd != strPid.c_str() && *pEnd == '\0' &&
           ::kill(static_cast<pid_t>(nPid), 0) != 0 && errno == ESRCH;
}

// Copies left by processes that ended without stopping their logging hold the log as it was when
// they started plus their lines: each becomes the log file again, so nothing they wrote is lost,
// and goes.
void FoldOrphanedCopies(const std::string& strLogFile, LONGLONG nMaxSize) {
    namespace fs = std::filesystem;
    const std::string strPrefix = CopyPrefixOf(strLogFile);
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(GetTemporaryFolder(), error)) {
        const std::string strName = entry.path().filename().string();
        if (strName.rfind(strPrefix, 0) != 0 || entry.path().extension() != ".tmp")
            continue;
        const std::string strRest = strName.substr(strPrefix.size());
        // Only this user's own copies: the temporary folder is shared.
        struct stat st {};
        if (::lstat(entry.path().c_str(), &st) != 0 || !S_ISREG(st.st_mode) ||
            st.st_uid != ::getuid() || !ProcessIsGone(strRest.substr(0, strRest.find('-'))))
            continue;
        if (::TrimLogFile(entry.path().string(), strLogFile, nMaxSize))
            fs::remove(entry.path(), error);
    }
}

// The tag of a counted message's level; a continuation's level is that of the line it continues.
const char* LevelTagOf(int nLevel) {
    const char* tag =
        MessageLevelTag(nLevel >= MESSAGE_CONTINUATION ? nLevel - MESSAGE_CONTINUATION : nLevel);
    return tag != nullptr ? tag : "";
}

// "%d/%m/%y %H:%M:%S" of the current local time, for the start and stop lines of the log.
std::string LogStampNow() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[32];
    const size_t length = std::strftime(text, sizeof(text), "%d/%m/%y %H:%M:%S", &local);
    return std::string(text, length);
}

}  // namespace

CMessageOutput::~CMessageOutput() {
    std::lock_guard lock(m_mutex);
    ShowRepeatsLocked();
    if (m_bLogging) {
        StopLoggingLocked();
    }
}

HRESULT CMessageOutput::Message(DWORD_PTR dwCookie, const char* pszText, int nLevel) {
    std::lock_guard lock(m_mutex);
    return MessageLocked(dwCookie, pszText != nullptr ? pszText : "", nLevel);
}

HRESULT CMessageOutput::MessageLocked(DWORD_PTR dwCookie, const char* pszText, int nLevel) {
    bool continuation = false;
    if (nLevel >= MESSAGE_CONTINUATION) {
        nLevel -= MESSAGE_CONTINUATION;
        continuation = true;
    }
    if (nLevel > m_nFilterLevel) {
        const char* tag = "";
        if (!continuation) {
            tag = MessageLevelTag(nLevel);
            // The host's own level names no block.
            if (tag == nullptr || (nLevel == MESSAGE_LEVEL_SYSTEM && dwCookie != 0)) {
                return E_FAIL;
            }
        }
        if (CountRepeatLocked(dwCookie, pszText,
                              continuation ? nLevel + MESSAGE_CONTINUATION : nLevel)) {
            m_dwLastCookie = dwCookie;
            return S_OK;
        }
        if (m_pSink != nullptr) {
            if (nLevel >= MESSAGE_LEVEL_SELECTS_BLOCK && dwCookie != 0 &&
                dwCookie != m_dwLastCookie) {
                m_pSink->SelectBlock(dwCookie);
            }
            if (nLevel >= MESSAGE_LEVEL_FLASHES) {
                m_pSink->Flash();
            }
        }
        OutputLocked(tag, pszText);
    } else {
        // A message between two equal ones, even one not shown, makes the second no repeat.
        ShowRepeatsLocked();
        m_lastShown.level = -1;
    }
    m_dwLastCookie = dwCookie;
    return S_OK;
}

bool CMessageOutput::CountRepeatLocked(DWORD_PTR dwCookie, const char* pszText, int nLevel) {
    LastShown& last = m_lastShown;
    // Only whole lines: a part of a line that a continuation completes is shown as it comes.
    const std::string_view text(pszText);
    if (text.empty() || text.back() != '\n') {
        ShowRepeatsLocked();
        last.level = -1;
        return false;
    }
    if (last.level == nLevel && last.cookie == dwCookie && last.text == pszText) {
        // A few in a row are what the reporter means to say; past them it is a flood.
        if (last.shown < kShownInARow) {
            ++last.shown;
            return false;
        }
        ++last.repeats;
        const auto now = std::chrono::steady_clock::now();
        if (m_pSink != nullptr && now - last.countShown >= std::chrono::seconds(1)) {
            m_pSink->ShowRepeatCount(std::string(LevelTagOf(last.level)) + RepeatNoticeLocked());
            last.countShown = now;
        }
        return true;
    }
    ShowRepeatsLocked();
    last.cookie = dwCookie;
    last.level = nLevel;
    last.text = pszText;
    last.shown = 1;
    last.countShown = std::chrono::steady_clock::now();
    return false;
}

void CMessageOutput::ShowRepeatsLocked() {
    LastShown& last = m_lastShown;
    if (last.repeats == 0) {
        return;
    }
    OutputLocked(LevelTagOf(last.level), RepeatNoticeLocked().c_str());
    last.repeats = 0;
    last.countShown = std::chrono::steady_clock::now();
}

std::string CMessageOutput::RepeatNoticeLocked() const {
    const unsigned long repeats = m_lastShown.repeats;
    return "The message above was repeated " + std::to_string(repeats) +
           (repeats == 1 ? " more time.\n" : " more times.\n");
}

void CMessageOutput::OutputLocked(const char* pszTag, const char* pszText) {
    if (pszText[0] == '\0') {
        return;
    }
    const std::string_view tag(pszTag);
    const bool toLog = m_bLogging && m_logFile.IsOpen();
    const bool timed = toLog && m_bLogTimes;
    m_barText.clear();
    m_logText.clear();
    std::string_view rest(pszText);
    while (!rest.empty()) {
        const size_t lf = rest.find('\n');
        const size_t lineEnd = lf == std::string_view::npos ? rest.size() : lf + 1;
        const std::string_view line = rest.substr(0, lineEnd);
        m_barText.append(tag).append(line);
        if (toLog) {
            if (timed) {
                m_logText.append(1, '<').append(CurrentTimeText()).append("> ", 2);
            }
            m_logText.append(tag);
            ztr::AppendWithCrLf(m_logText, line);
        }
        rest.remove_prefix(lineEnd);
    }
    if (m_pSink != nullptr) {
        m_pSink->WriteLines(m_barText);
    } else if (m_bRunHidden) {
        std::fwrite(m_barText.data(), 1, m_barText.size(), stderr);
    }
    if (toLog) {
        // Already in the file's CR LF form.
        m_logFile.WriteRaw(m_logText);
    }
}

const std::string& CMessageOutput::CurrentTimeText() {
    const std::time_t now = std::time(nullptr);
    if (now != m_timeTextSecond) {
        std::tm local{};
        localtime_r(&now, &local);
        char text[16];
        const size_t length = std::strftime(text, sizeof(text), "%H:%M:%S", &local);
        m_timeText.assign(text, length);
        m_timeTextSecond = now;
    }
    return m_timeText;
}

void CMessageOutput::SetLogFileName(const std::string& strName) {
    std::lock_guard lock(m_mutex);
    if (m_bLogging && !m_strLogFileName.empty()) {
        ::unlink(m_strLogFileName.c_str());
    }
    m_strLogFileName = strName;
}

std::string CMessageOutput::GetLogFileName() const {
    std::lock_guard lock(m_mutex);
    return m_strLogFileName;
}

void CMessageOutput::SetLogging(BOOL bLogging) {
    std::lock_guard lock(m_mutex);
    if ((bLogging != FALSE) == (m_bLogging != FALSE)) {
        return;
    }
    if (bLogging) {
        if (!StartLoggingLocked()) {
            MessageLocked(0, "Can't open/create log file!\n", MESSAGE_LEVEL_SEVERE);
        }
    } else {
        StopLoggingLocked();
    }
}

BOOL CMessageOutput::StartLoggingLocked() {
    const LONGLONG nMaxSize = static_cast<LONGLONG>(m_nMaxLogFileSize) * 1024;
    FoldOrphanedCopies(m_strLogFileName, nMaxSize);
    m_strTempLogFileName = CreateTemporaryFile(
        (CopyPrefixOf(m_strLogFileName) + std::to_string(::getpid()) + "-").c_str());
    if (m_strTempLogFileName.empty()) {
        return FALSE;
    }
    if (!TrimLogFileLocked(m_strLogFileName, m_strTempLogFileName) ||
        !m_logFile.Open(m_strTempLogFileName)) {
        ::unlink(m_strTempLogFileName.c_str());
        m_strTempLogFileName.clear();
        return FALSE;
    }
    m_logFile.Write("\n**** " + LogStampNow() + ": Started Logging.\n");
    m_bLogging = TRUE;
    return TRUE;
}

void CMessageOutput::StopLoggingLocked() {
    ShowRepeatsLocked();
    m_logFile.Write("**** " + LogStampNow() + ": Stopped Logging.\n");
    m_logFile.Close();
    // A failed copy back is not reported: there is nowhere left to report it to.
    TrimLogFileLocked(m_strTempLogFileName, m_strLogFileName);
    ::unlink(m_strTempLogFileName.c_str());
    m_strTempLogFileName.clear();
    m_bLogging = FALSE;
}

BOOL CMessageOutput::GetLogging() const {
    std::lock_guard lock(m_mutex);
    return m_bLogging;
}

BOOL CMessageOutput::TrimLogFile(const std::string& strSource,
                                 const std::string& strDestination) const {
    std::lock_guard lock(m_mutex);
    return TrimLogFileLocked(strSource, strDestination);
}

BOOL CMessageOutput::TrimLogFileLocked(const std::string& strSource,
                                       const std::string& strDestination) const {
    return ::TrimLogFile(strSource, strDestination,
                         static_cast<LONGLONG>(m_nMaxLogFileSize) * 1024);
}

void CMessageOutput::SetFilterLevel(int nLevel) {
    std::lock_guard lock(m_mutex);
    m_nFilterLevel = nLevel;
}

int CMessageOutput::GetFilterLevel() const {
    std::lock_guard lock(m_mutex);
    return m_nFilterLevel;
}

void CMessageOutput::SetLogTimes(BOOL bLogTimes) {
    std::lock_guard lock(m_mutex);
    m_bLogTimes = bLogTimes;
}

BOOL CMessageOutput::GetLogTimes() const {
    std::lock_guard lock(m_mutex);
    return m_bLogTimes;
}

void CMessageOutput::SetMaxLogFileSize(int nKilobytes) {
    std::lock_guard lock(m_mutex);
    m_nMaxLogFileSize = nKilobytes;
}

int CMessageOutput::GetMaxLogFileSize() const {
    std::lock_guard lock(m_mutex);
    return m_nMaxLogFileSize;
}

void CMessageOutput::SetSink(IMessageSink* pSink) {
    std::lock_guard lock(m_mutex);
    m_pSink = pSink;
}

void CMessageOutput::SetRunHidden(BOOL bHidden) {
    std::lock_guard lock(m_mutex);
    m_bRunHidden = bHidden;
}

DWORD_PTR CMessageOutput::GetLastCookie() const {
    std::lock_guard lock(m_mutex);
    return m_dwLastCookie;
}

std::string CMessageOutput::GetTemporaryLogFileName() const {
    std::lock_guard lock(m_mutex);
    return m_strTempLogFileName;
}
