// The engine's message output: every report of the engine, the application and the blocks passes
// through Message, which filters it by level, tags each line, hands the lines to the message bar,
// points the patch view at a block that warns, flashes the bar on errors and, while logging is on,
// appends the lines to the message log.
//
// A message of whole lines that repeats the one before it exactly (same reporter, level and
// text) more than ten times in a row is counted rather than shown: a block reporting the same
// thing thousands of times a second would otherwise flood the bar and the log. The count of all
// the repeats is one line of its own under the message, at the message's level: the bar shows it
// once a second while the repeats go on, each time in the place of the one before, so that the
// message itself stays in view; the bar, the log and standard error get it for good when another
// message comes, when logging stops and when the output goes.
//
// Safe from every thread at once: one lock covers the filter, the last block, the sink and the
// log, so the lines of one message are never torn apart and reach the bar and the log in the same
// order. The sink is called under that lock on the reporting thread; it must only post (never
// wait for another thread, never call back into this object).
#pragma once

#include <chrono>
#include <ctime>
#include <mutex>
#include <string>

#include "platform/types.h"
#include "zontara/core/log_file.h"
#include "zontara/core/message_levels.h"
#include "zontara/core/message_sink.h"

class CMessageOutput {
public:
    CMessageOutput() = default;
    CMessageOutput(const CMessageOutput&) = delete;
    CMessageOutput& operator=(const CMessageOutput&) = delete;
    // Stops logging, so that the log file is rewritten from its temporary copy.
    ~CMessageOutput();

    // dwCookie is the reporting block's view, or 0 for the host. S_OK, or E_FAIL (and nothing
    // shown) for a level outside the table without the continuation flag and for a System-level
    // message that names a block. A NULL text is taken as empty.
    HRESULT Message(DWORD_PTR dwCookie, const char* pszText, int nLevel);

    // While logging is on, the file under the current name is deleted first: its contents live on
    // in the temporary copy and come back under the new name when logging stops.
    void SetLogFileName(const std::string& strName);
    std::string GetLogFileName() const;

    // Starts or stops logging; nothing when logging is already in that state. Lines go to a
    // temporary copy while logging is on; the log file is rewritten, trimmed to its limit, when it
    // stops. A failure to start is reported as a Severe message and leaves logging off.
    void SetLogging(BOOL bLogging);
    BOOL GetLogging() const;

    // The bounded copy with this output's maximum size.
    BOOL TrimLogFile(const std::string& strSource, const std::string& strDestination) const;

    // Messages whose level is at most the filter level are dropped; -1 drops nothing.
    void SetFilterLevel(int nLevel);
    int GetFilterLevel() const;
    // Log lines start with the local time when set.
    void SetLogTimes(BOOL bLogTimes);
    BOOL GetLogTimes() const;
    // In kilobytes.
    void SetMaxLogFileSize(int nKilobytes);
    int GetMaxLogFileSize() const;

    // Where the bar's lines, block selections and flashes go; NULL for none.
    void SetSink(IMessageSink* pSink);
    // Without a sink, a program that runs hidden also writes the lines to standard error.
    void SetRunHidden(BOOL bHidden);

    // The cookie of the last message, filtered ones included (0 = none).
    DWORD_PTR GetLastCookie() const;
    // The temporary copy that receives the lines while logging is on (empty while off).
    std::string GetTemporaryLogFileName() const;

private:
    HRESULT MessageLocked(DWORD_PTR dwCookie, const char* pszText, int nLevel);
    void OutputLocked(const char* pszTag, const char* pszText);
    // Whether the message repeats the last one shown; counts it when it does.
    bool CountRepeatLocked(DWORD_PTR dwCookie, const char* pszText, int nLevel);
    // Ends the run of repeats: their count, if any, is shown for good.
    void ShowRepeatsLocked();
    // "The message above was repeated ..." for the repeats counted so far.
    std::string RepeatNoticeLocked() const;
    BOOL StartLoggingLocked();
    void StopLoggingLocked();
    BOOL TrimLogFileLocked(const std::string& strSource, const std::string& strDestination) const;
    // "%H:%M:%S" of the current local time, formatted once per second.
    const std::string& CurrentTimeText();

    mutable std::mutex m_mutex;
    int m_nFilterLevel = -1;
    DWORD_PTR m_dwLastCookie = 0;
    BOOL m_bLogging = FALSE;
    std::string m_strLogFileName;
    int m_nMaxLogFileSize = 100;
    BOOL m_bLogTimes = TRUE;
    CLogFile m_logFile;
    std::string m_strTempLogFileName;
    IMessageSink* m_pSink = nullptr;
    BOOL m_bRunHidden = FALSE;

    // The last message shown and the repeats counted since it.
    struct LastShown {
        DWORD_PTR cookie = 0;
        int level = -1;  // -1: none
        std::string text;
        int shown = 0;  // in a row
        unsigned long repeats = 0;
        // When the bar last got the count of the repeats going on.
        std::chrono::steady_clock::time_point countShown;
    } m_lastShown;
    static constexpr int kShownInARow = 10;

    // Working buffers, kept so that a message allocates nothing once they have grown.
    std::string m_barText;
    std::string m_logText;
    std::time_t m_timeTextSecond = -1;
    std::string m_timeText;
};
