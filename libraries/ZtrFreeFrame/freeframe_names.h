// How a plug-in library found on disk becomes a component: its name, the block-tree path of the
// folder it lies in, the class id hashed from both, and the way back from that path to the
// sub-folder.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/guid.h"

namespace ztr::freeframe {

// The block-tree path of a plug-in lying directly in a plug-in folder.
inline constexpr char kRootCategory[] = "Imaging.FreeFramePlugins";
// The hash starts at this character of the path: "Plugins" for the top of a folder.
inline constexpr std::size_t kHashedPathOffset = 17;
// A dot inside a folder name would split the block tree: it is stored as a no-break space.
inline constexpr char kFolderDot = '\xA0';
// Every component's class name starts with this, the plug-in's name follows.
inline constexpr char kClassNamePrefix[] = "FreeFrame plugin - ";
// Plug-in libraries are the files with this ending.
inline constexpr char kPluginSuffix[] = ".so";

// h = h x 33 + c over the text, c the signed byte with A..Z lower-cased, modulo 2^32.
std::uint32_t NameHash(std::string_view text);
// {CEEFBD14-88EE-42C1-84FC-17BEhhhhhhhh}, the hash's bytes least significant first.
CLSID ComponentClsid(std::uint32_t hash);
// The class id of the plug-in `name` filed under `category`.
CLSID ComponentClsid(std::string_view category, std::string_view name);

// The file name cut at its last ".".
std::string PluginName(std::string_view fileName);
// `parent` followed by "." and the folder name with its dots stored as kFolderDot.
std::string SubFolderCategory(std::string_view parent, std::string_view folderName);
// The folders between a plug-in folder and the plug-in: "a/b.c/" for
// "Imaging.FreeFramePlugins.a.b<kFolderDot>c", empty for the root or any other path.
std::string SubFolderOf(std::string_view category);

}  // namespace ztr::freeframe
