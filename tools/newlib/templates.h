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

// A datatype: its class's header and source, and what it adds to the library: the section of the
// library header that holds the datatypes' init data, interfaces and ids (and the insertion points
// each new datatype fills), the pieces that go there, and its records in the library's start-up.
extern const char* const kDatatypeHeaderTemplate;
extern const char* const kDatatypeSourceTemplate;
extern const char* const kDatatypeSectionTemplate;
extern const char* const kDatatypeInitDataTemplate;
extern const char* const kDatatypeInterfaceTemplate;
extern const char* const kDatatypeClassIdTemplate;
extern const char* const kDatatypeRecordsSectionTemplate;
extern const char* const kDatatypeRecordsTemplate;

// The insertion points in the library header; they stay for the next datatype.
inline constexpr const char* kInitDataMarker = "//%%NEW_INITDATA_STRUCT%%";
inline constexpr const char* kInterfaceMarker = "//%%NEW_DATA_TYPE%%";
inline constexpr const char* kClassIdMarker = "//%%ZONTARA_NEW_COCLASS%%";
// The insertion point of the datatypes' records in the library's start-up.
inline constexpr const char* kDatatypeRecordsMarker = "//%%DATATYPES%%";
// Where the two sections go in the project's templates.
inline constexpr const char* kDatatypeSectionMarker = "%%DATATYPE_SECTION%%";
inline constexpr const char* kDatatypeRecordsSectionMarker = "%%DATATYPE_RECORDS%%";

}  // namespace ztr::newlib
