// A test program started by hand gets the surroundings that ctest gives it: a registry folder of
// its own (fresh, removed when the program ends), no display and no session bus. Without this the
// program would read the build tree's registry, which holds every plug-in, and a test that counts
// on a key being absent would fail with an assertion that says nothing about the cause.
#include "temp_folder.h"

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

void SetIfUnset(const char* name, const char* value) {
    const char* current = std::getenv(name);
    if (current == nullptr || *current == '\0')
        ::setenv(name, value, 1);
}

[[maybe_unused]] const bool kPrepared = [] {
    const char* registry = std::getenv("ZONTARA_REGISTRY");
    if (registry != nullptr && *registry != '\0')
        return false;  // ctest, or whoever started the program, chose them
    const std::string folder = tempfolder::OwnTempFolder("ztr-test-registry").string();
    ::setenv("ZONTARA_REGISTRY", folder.c_str(), 1);
    ::setenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/no-session-bus-in-tests", 1);
    SetIfUnset("QT_QPA_PLATFORM", "offscreen");
    std::fprintf(stderr, "Started outside ctest: this run's registry folder is %s\n",
                 folder.c_str());
    return true;
}();

}  // namespace
