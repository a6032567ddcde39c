// Where plug-ins are looked for, in this order: the folder "FreeFramePlugins" beside this library,
// then the folder the machine's "Software\FreeFrame" key names in "FreeFramePluginsPath".
#pragma once

#include <string>
#include <vector>

namespace ztr::freeframe {

inline constexpr char kSettingKey[] = "Software\\FreeFrame";
inline constexpr char kSettingValue[] = "FreeFramePluginsPath";

// "FreeFramePlugins" beside this library; empty when the library's path cannot be read.
std::string FolderBesideLibrary();
// The folder the setting names; empty when the key or the value is missing or empty.
std::string ConfiguredFolder();
// The existing plug-in folders, in search order (a folder named twice is searched once).
std::vector<std::string> PluginFolders();
// The library of the plug-in `name` in `subFolder` ("" or "a/b/"): the one beside this library
// when it exists, else the one in the configured folder when the setting can be read, else the
// first one anyway (its loading then says what is missing).
std::string PluginPath(const std::string& subFolder, const std::string& name);

}  // namespace ztr::freeframe
