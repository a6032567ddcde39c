// The plug-in folders of a library whose components are the plug-ins its registration finds on
// disk: which folders exist, what one of them holds (plug-in files and sub-folders) and the walk
// through them, depth first, that registration makes. The library keeps its own rules: which
// folders, the suffix of its plug-in files, what a file must export and where a component goes.
#pragma once

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "zontara/sdk/registration.h"

namespace ztr::sdk {

// The order in which a folder's plug-ins and sub-folders are taken.
enum class PluginScanOrder {
    kAsListed,  // as the file system lists them
    kByName,
};

struct PluginFolderEntries {
    // The names that end in the plug-in suffix (and are longer than it).
    std::vector<std::string> files;
    std::vector<std::string> folders;
};

inline bool IsExistingFolder(const std::string& path) {
    struct stat info {};
    return !path.empty() && stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

inline bool IsExistingFile(const std::string& path) {
    struct stat info {};
    return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

inline std::string WithoutTrailingSlash(std::string folder) {
    while (folder.size() > 1 && folder.back() == '/') {
        folder.pop_back();
    }
    return folder;
}

// The folder `name` beside the library `module`; empty when the library's path cannot be read.
inline std::string FolderBesideModule(HMODULE module, const char* name) {
    char path[ZTR_MODULE_PATH_SIZE];
    if (ZtrGetModulePath(module, path) == 0) {
        return {};
    }
    std::string folder(path);
    folder.erase(folder.rfind('/') + 1);
    return folder + name;
}

// Appends `folder` (without its trailing slashes) when it exists and is not in the list yet, so
// that a folder named twice is searched once.
inline void AddPluginFolder(std::vector<std::string>& folders, const std::string& folder) {
    const std::string path = WithoutTrailingSlash(folder);
    if (IsExistingFolder(path) &&
        std::find(folders.begin(), folders.end(), path) == folders.end()) {
        folders.push_back(path);
    }
}

inline PluginFolderEntries ListPluginFolder(const std::string& folder, std::string_view suffix,
                                            PluginScanOrder order) {
    PluginFolderEntries entries;
    DIR* dir = opendir(folder.c_str());
    if (dir == nullptr) {
        return entries;
    }
    while (const dirent* entry = readdir(dir)) {
        const std::string name = entry->d_name;
        if (name == "." || name == "..") {
            continue;
        }
        bool isFolder = entry->d_type == DT_DIR;
        if (entry->d_type == DT_UNKNOWN) {
            // Links to folders are not followed, so that a link to a parent cannot loop the scan.
            struct stat info {};
            if (lstat((folder + "/" + name).c_str(), &info) != 0) {
                continue;
            }
            isFolder = S_ISDIR(info.st_mode);
        }
        if (isFolder) {
            entries.folders.push_back(name);
        } else if (name.size() > suffix.size() && name.ends_with(suffix)) {
            entries.files.push_back(name);
        }
    }
    closedir(dir);
    if (order == PluginScanOrder::kByName) {
        std::sort(entries.files.begin(), entries.files.end());
        std::sort(entries.folders.begin(), entries.folders.end());
    }
    return entries;
}

// Walks `folder`: visit(path, fileName, place) for each of its plug-in files, then every
// sub-folder in turn with the place enter(place, folderName) gives it. `place` is what the library
// files the folder's components under (a block-tree path).
template <class Visit, class Enter>
void ScanPluginFolder(const std::string& folder, const std::string& place, std::string_view suffix,
                      PluginScanOrder order, const Visit& visit, const Enter& enter) {
    const PluginFolderEntries entries = ListPluginFolder(folder, suffix, order);
    for (const std::string& file : entries.files) {
        visit(folder + "/" + file, file, place);
    }
    for (const std::string& sub : entries.folders) {
        ScanPluginFolder(folder + "/" + sub, enter(place, sub), suffix, order, visit, enter);
    }
}

}  // namespace ztr::sdk
