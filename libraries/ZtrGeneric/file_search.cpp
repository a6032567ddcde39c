#include "file_search.h"

#include <dirent.h>
#include <fnmatch.h>
#include <sys/stat.h>

#include <set>
#include <utility>

namespace {

using DirId = std::pair<dev_t, ino_t>;

void FindIn(const std::string& folder, const std::string& pattern, bool subfolders,
            std::set<DirId>* visited, std::vector<std::string>* paths) {
    struct stat st {};
    if (::stat(folder.empty() ? "." : folder.c_str(), &st) != 0 ||
        !visited->insert({st.st_dev, st.st_ino}).second)
        return;
    DIR* dir = ::opendir(folder.empty() ? "." : folder.c_str());
    if (dir == nullptr)
        return;
    std::vector<std::string> folders;
    while (const dirent* entry = ::readdir(dir)) {
        const std::string name = entry->d_name;
        if (name == "." || name == "..")
            continue;
        const std::string path = folder + name;
        struct stat entrySt {};
        if (::stat(path.c_str(), &entrySt) != 0)
            continue;  // a dangling link names no file
        if (S_ISDIR(entrySt.st_mode)) {
            folders.push_back(path + "/");
        } else if (MatchesPattern(pattern, name)) {
            paths->push_back(path);
        }
    }
    ::closedir(dir);
    if (subfolders) {
        for (const std::string& sub : folders)
            FindIn(sub, pattern, subfolders, visited, paths);
    }
}

}  // namespace

FileSearch SplitSearch(const std::string& fileName) {
    const std::size_t slash = fileName.find_last_of('/');
    if (slash == std::string::npos)
        return {"", fileName};
    return {fileName.substr(0, slash + 1), fileName.substr(slash + 1)};
}

bool MatchesPattern(const std::string& pattern, const std::string& name) {
    // As on the system this search comes from, "*.*" also takes names without a dot.
    if (pattern == "*.*" || pattern == "*")
        return true;
    return ::fnmatch(pattern.c_str(), name.c_str(), FNM_NOESCAPE) == 0;
}

void FindFiles(const std::string& folder, const std::string& pattern, bool subfolders,
               std::vector<std::string>* paths) {
    std::set<DirId> visited;
    FindIn(folder, pattern, subfolders, &visited, paths);
}
