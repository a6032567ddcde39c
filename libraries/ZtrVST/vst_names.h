// How a plug-in library found on disk becomes a component: its name, the library path that
// places it in the block tree, the class id hashed from both, and the way back from a library
// path to the sub-folder the plug-in lies in.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/guid.h"

namespace ztr::vst {

// The library path of a plug-in lying directly in a plug-in folder.
inline constexpr char kRootLibraryPath[] = "Sound.VSTPlugin";
// Characters dropped from a sub-folder's library path before it is hashed: the root, its dot
// and the first character of the first sub-folder name, as components were always registered.
inline constexpr std::size_t kHashedPathOffset = 17;
// A dot inside a folder name would split the block tree: it is stored as a no-break space.
inline constexpr char kFolderDot = '\xA0';
// The registry name of every component starts with this.
inline constexpr char kRegistryNamePrefix[] = "VSTHost - ";

// h = h x 33 + c over the text, c the signed byte with A..Z lower-cased, modulo 2^32.
std::uint32_t NameHash(std::string_view text);
// {0CB4EC9A-AD28-48BB-9BAF-8884hhhhhhhh}, the hash's bytes least significant first.
CLSID ComponentClsid(std::uint32_t hash);
// The class id of the plug-in `name` placed under `libraryPath`.
CLSID ComponentClsid(std::string_view libraryPath, std::string_view name);

// The file name cut at its last ".".
std::string PluginName(std::string_view fileName);
// `parent` followed by "." and the folder name with its dots stored as kFolderDot.
std::string SubFolderLibraryPath(std::string_view parent, std::string_view folderName);
// The folders between a plug-in folder and the plug-in, from its library path: "a/b.c/" for
// "Sound.VSTPlugin.a.b<kFolderDot>c", empty for the root or a path outside it.
std::string SubFolderOf(std::string_view libraryPath);

}  // namespace ztr::vst
