// Registry reads shared by the catalog's sources.
#pragma once

#include <string>

#include "platform/registry.h"

namespace ztr::catalog {

// A key opened for reading, closed with the object; get() is NULL when it could not be opened.
class ReadKey {
public:
    ReadKey(HKEY parent, const char* path);
    ~ReadKey();
    ReadKey(const ReadKey&) = delete;
    ReadKey& operator=(const ReadKey&) = delete;
    HKEY get() const { return m_key; }

private:
    HKEY m_key = nullptr;
};

// A REG_SZ or REG_EXPAND_SZ value; false when it is missing or of another type.
bool ReadString(HKEY key, const char* name, std::string* out);
// A REG_DWORD value; false when it is missing or of another type.
bool ReadDword(HKEY key, const char* name, DWORD* out);

}  // namespace ztr::catalog
