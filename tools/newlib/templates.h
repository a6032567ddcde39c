// The texts a new block library is made from. Each holds markers ("$$root$$" for the library's
// name, "%%NAME%%" for the component's, and the insertion points of the generator) that the
// generator fills; a marker that starts with "//" sits on a line of its own.
#pragma once

namespace ztr::newlib {

// The block's header: its declaration (metadata, pins, parameters) and its members.
extern const char* const kBlockHeaderTemplate;
// The block's source: its operations, stubs for the developer to fill, and its component entry.
extern const char* const kBlockSourceTemplate;
// The library: its CMake project, start-up and component table, its identifiers (what a type
// library held) and its about box.
extern const char* const kProjectCMakeTemplate;
extern const char* const kLibrarySourceTemplate;
extern const char* const kLibraryHeaderTemplate;
extern const char* const kAboutDialogTemplate;

// The insertion point of the component table, where each new block adds its line.
inline constexpr const char* kComponentsMarker = "//%%COMPONENTS%%";

}  // namespace ztr::newlib
