// Where plug-ins are looked for, in this order: the folder "VSTPlugins" beside this library, the
// folder the machine's "SOFTWARE\VST" key names in "VSTPluginsPath", and the folders of the
// VST_PATH variable (colon-separated, the Linux convention). Nothing is loaded from anywhere else.
#pragma once

#include <string>
#include <vector>

namespace ztr::vst {

// Plug-in libraries are the files with this ending.
inline constexpr char kPluginSuffix[] = ".so";

// The existing plug-in folders, in search order (a folder named twice is searched once).
std::vector<std::string> PluginFolders();
// The first file `subFolder` + `name` + ".so" in the plug-in folders; empty when none exists.
std::string FindPluginFile(const std::string& subFolder, const std::string& name);

}  // namespace ztr::vst
