#include "temp_folder.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <mutex>
#include <system_error>

namespace tempfolder {

namespace {

struct Folders {
    std::mutex lock;
    std::map<std::string, std::filesystem::path> byPrefix;
    pid_t owner = 0;
    bool removalRegistered = false;
};

// Never destroyed: the exit handler reads it after the program's statics may be gone.
Folders& TheFolders() {
    static Folders* const folders = new Folders;
    return *folders;
}

void RemoveAtExit() {
    Folders& folders = TheFolders();
    // A forked child that ends through exit() runs this too; the folders belong to its parent.
    if (::getpid() != folders.owner)
        return;
    const bool failed = ::testing::UnitTest::GetInstance()->Failed();
    std::lock_guard<std::mutex> guard(folders.lock);
    for (const auto& [prefix, folder] : folders.byPrefix) {
        if (failed) {
            std::fprintf(stderr, "A test failed: its files are kept in %s\n", folder.c_str());
            continue;
        }
        std::error_code error;
        std::filesystem::remove_all(folder, error);
        if (error)
            std::fprintf(stderr, "Could not remove %s: %s\n", folder.c_str(),
                         error.message().c_str());
    }
}

}  // namespace

std::filesystem::path OwnTempFolder(const std::string& prefix) {
    Folders& folders = TheFolders();
    std::lock_guard<std::mutex> guard(folders.lock);
    if (const auto found = folders.byPrefix.find(prefix); found != folders.byPrefix.end())
        return found->second;
    if (!folders.removalRegistered) {
        folders.removalRegistered = true;
        folders.owner = ::getpid();
        // The test register must outlive the exit handler that asks it whether a test failed:
        // made before the handler is registered, it is destroyed after the handler has run.
        ::testing::UnitTest::GetInstance();
        std::atexit(RemoveAtExit);
    }
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / (prefix + "-" + std::to_string(::getpid()));
    // A folder of the same name was left by an earlier program that had this process number.
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    folders.byPrefix.emplace(prefix, folder);
    return folder;
}

}  // namespace tempfolder
