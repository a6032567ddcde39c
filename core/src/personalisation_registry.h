// The profile values of the catalog's personalisation, as the load and the save share them.
#pragma once

#include <string>
#include <vector>

#include "zontara/core/personal_info.h"

namespace ztr::personalisation {

inline constexpr const char* kBlockTypesKey = "PersonalizedCLSID";
inline constexpr const char* kMacrosKey = "PersonalizedMacros";
inline constexpr const char* kLibrariesKey = "PersonalizedLibraries";
// The subkey prefix of each user's copy of a block type inside the type's section.
inline constexpr const char* kCopyPrefix = "Copy";

inline constexpr const char* kPersonalizedName = "PersonalizedName";
inline constexpr const char* kHasPersonalizedName = "HasPersonalizedName";
inline constexpr const char* kIsHidden = "IsHidden";
inline constexpr const char* kIsVirtual = "IsVirtual";
inline constexpr const char* kPath = "Path";
inline constexpr const char* kOriginalPath = "OriginalPath";
inline constexpr const char* kLinkColor = "LinkColor";

// An integer value of the section, 0 when missing.
int ReadInt(const std::string& section, const char* entry);
// The user's name (when the section says the item has one; strDefault when the text is missing)
// and the hidden flag (set only by a 1).
void ReadNameAndHidden(const std::string& section, CPersonalInfo& info,
                       const std::string& strDefault);
// The name, its flag and the hidden flag.
void WriteNameAndHidden(const std::string& section, const CPersonalInfo& info);
void WriteInt(const std::string& section, const char* entry, int value);
void WriteString(const std::string& section, const char* entry, const std::string& value);

// The names of the section's subkeys, in registry order; none when the section is missing.
std::vector<std::string> SubsectionNames(const std::string& section);
// The section with everything below it.
void DeleteSection(const char* section);
// The value, when the section and the value exist (no section is made).
void DeleteValue(const std::string& section, const char* entry);

}  // namespace ztr::personalisation
