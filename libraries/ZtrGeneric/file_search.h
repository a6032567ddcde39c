// The file search of "ListFiles": a search text split into its folder and its name pattern, and
// the paths of the files that match, folder by folder.
#pragma once

#include <string>
#include <vector>

struct FileSearch {
    // "dir/sub/" (with its last slash) or "" for the current folder.
    std::string folder;
    // The name pattern, with the wildcards * and ?; "*.*" matches every name.
    std::string pattern;
};

FileSearch SplitSearch(const std::string& fileName);

// Whether a file name matches a pattern.
bool MatchesPattern(const std::string& pattern, const std::string& name);

// Appends to paths the files of folder that match pattern (folder + name, in the order the file
// system gives them), then, with subfolders, those of every sub-folder in turn, depth first. A
// folder reached a second time (through a symbolic link) is not entered again.
void FindFiles(const std::string& folder, const std::string& pattern, bool subfolders,
               std::vector<std::string>* paths);
