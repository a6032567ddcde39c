#include "registry_error.h"

#include <cstdio>
#include <mutex>
#include <set>

#include "platform/registry.h"

namespace ztr {
namespace {
thread_local std::string t_lastError;
}

std::string LastRegistryErrorText() {
    return t_lastError;
}

namespace reg {

LONG Fail(LONG code, std::string text) {
    t_lastError = std::move(text);
    return code;
}

LONG FailDamagedHive(const std::string& file, const std::string& reason) {
    std::string text = "registry hive \"" + file + "\" is damaged or unreadable (" + reason +
                       "); it has been left as it is";
    {
        // A program that keeps asking must not flood the terminal: one line per file.
        static std::mutex mutex;
        static auto* reported = new std::set<std::string>;
        std::lock_guard lock(mutex);
        if (reported->insert(file).second)
            std::fprintf(stderr, "zontara: %s\n", text.c_str());
    }
    return Fail(ERROR_BADDB, std::move(text));
}

}  // namespace reg
}  // namespace ztr
