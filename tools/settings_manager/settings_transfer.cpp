#include "settings_transfer.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <system_error>

#include "platform/registry.h"

namespace ztr::settings {

const char* const kSettingsKey = "Software\\Lab. Kelvora - Qarn, Univ. of Velmora\\Zontara_2";
const char* const kProgramOpenText = "The Zontara System is open. Please close it and press Retry";

namespace {

// The main program's single-instance lock: <user hive folder>/<class name>-<uid>[-<digest of
// ZONTARA_REGISTRY>].lock, held with flock while it runs.
std::string MainProgramLockFile() {
    std::string name = "ZontaraSystem32_2-" + std::to_string(::getuid());
    if (const char* registry = std::getenv("ZONTARA_REGISTRY");
        registry != nullptr && registry[0] != '\0') {
        char digest[17];
        std::snprintf(digest, sizeof digest, "%016zx", std::hash<std::string>{}(registry));
        name += "-";
        name += digest;
    }
    return ztr::RegistryFolder() + "/" + name + ".lock";
}

// Holds the main program's lock for the transfer, so that it cannot start half-way through.
class CProgramLock {
public:
    CProgramLock() {
        m_fd = ::open(MainProgramLockFile().c_str(), O_RDWR | O_CLOEXEC);
        if (m_fd < 0) {
            m_free = true;  // never started here: no lock file
            return;
        }
        m_free = ::flock(m_fd, LOCK_EX | LOCK_NB) == 0;
    }
    ~CProgramLock() {
        if (m_fd >= 0) {
            ::close(m_fd);
        }
    }
    CProgramLock(const CProgramLock&) = delete;
    CProgramLock& operator=(const CProgramLock&) = delete;
    bool Free() const { return m_free; }

private:
    int m_fd = -1;
    bool m_free = false;
};

// `direction` is "exporting" or "importing": the user is told which of the two failed.
CTransferResult Failed(const char* direction, LONG code) {
    CTransferResult result;
    result.errorCode = code;
    char text[128];
    std::snprintf(text, sizeof text, "Settings %s failed. (Error Code %ld)", direction,
                  static_cast<long>(code));
    result.message = text;
    const std::string detail = ztr::LastRegistryErrorText();
    if (!detail.empty()) {
        result.message += "\n" + detail;
    }
    return result;
}

CTransferResult Running() {
    CTransferResult result;
    result.programRunning = true;
    result.message = kProgramOpenText;
    return result;
}

}  // namespace

bool IsMainProgramRunning() {
    return !CProgramLock().Free();
}

CTransferResult ExportSettings(const std::string& file) {
    const CProgramLock lock;
    if (!lock.Free()) {
        return Running();
    }
    HKEY key = nullptr;
    if (LONG r = RegOpenKeyEx(HKEY_CURRENT_USER, kSettingsKey, 0, KEY_READ, &key)) {
        return Failed("exporting", r);
    }
    // Saved beside the file and renamed over it: an existing file stays whole until the new one
    // is complete, and a failed save leaves no half-written file.
    const std::string temporary = file + ".saving";
    std::error_code ignored;
    std::filesystem::remove(temporary, ignored);
    LONG r = RegSaveKey(key, temporary.c_str(), nullptr);
    RegCloseKey(key);
    if (r == ERROR_SUCCESS) {
        std::error_code renamed;
        std::filesystem::rename(temporary, file, renamed);
        if (renamed) {
            r = ERROR_ACCESS_DENIED;
        }
    }
    if (r != ERROR_SUCCESS) {
        std::filesystem::remove(temporary, ignored);
        return Failed("exporting", r);
    }
    CTransferResult result;
    result.ok = true;
    return result;
}

CTransferResult ImportSettings(const std::string& file) {
    const CProgramLock lock;
    if (!lock.Free()) {
        return Running();
    }
    HKEY key = nullptr;
    if (LONG r =
            RegCreateKeyEx(HKEY_CURRENT_USER, kSettingsKey, 0, nullptr, REG_OPTION_BACKUP_RESTORE,
                           KEY_ALL_ACCESS, nullptr, &key, nullptr)) {
        return Failed("importing", r);
    }
    const LONG r = RegRestoreKey(key, file.c_str(), 0);
    RegCloseKey(key);
    if (r != ERROR_SUCCESS) {
        return Failed("importing", r);
    }
    CTransferResult result;
    result.ok = true;
    return result;
}

}  // namespace ztr::settings
