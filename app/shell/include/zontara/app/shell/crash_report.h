// The crash report: when a fatal signal (SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT) or an uncaught
// C++ exception ends the program, a separate reporter process ("ztr-crash-report") appends a
// description of the failure to "ZtrDump.txt" in a folder private to the user: the signal as an
// exception code and name, the fault address, the registers and the stack of every thread with
// function names and source lines. It then tells the user (when a display is there), and the
// program ends with the signal's status.
//
// The handler runs on an alternate signal stack and does only async-signal-safe work: it formats
// the registers into a static buffer, starts the reporter with fork and execve, and waits for it.
// The reporter reads the stacks of the stopped process itself.
#pragma once

namespace CrashReport {

inline constexpr const char* kReportFileName = "ZtrDump.txt";
// The report's folder under the temporary folder when the user has no private runtime folder:
// this prefix and the user id.
inline constexpr const char* kPrivateFolderPrefix = "zontara-";
inline constexpr const char* kReporterName = "ztr-crash-report";
// The code of an uncaught C++ exception, as the first system of the program named it.
inline constexpr unsigned kCppExceptionCode = 0xE06D7363u;

// Installs the handlers and the terminate handler (keeping the ones found) and gives the calling
// thread its alternate stack. pszReporter: the reporter program's path; bShowDialog: the reporter
// tells the user. false when the report path or the reporter path is too long.
bool Install(const char* pszReporter, bool bShowDialog);
// Install with the reporter beside the running program's file.
bool InstallBesideProgram(bool bShowDialog);
// Puts the handlers found at installation back.
void Uninstall();
// Gives the calling thread an alternate signal stack of its own (threads that may overflow their
// stack call it when they start).
void PrepareThread();
// Where the report goes: "ZtrDump.txt" in the user's runtime folder (XDG_RUNTIME_DIR) when only
// the user can enter it, else in "zontara-<uid>" under the temporary folder (TMPDIR, else /tmp).
const char* GetReportPath();

}  // namespace CrashReport
