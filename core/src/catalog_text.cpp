#include "catalog_text.h"

namespace ztr::catalog {

namespace {

char Fold(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

}  // namespace

bool EqualsNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (Fold(a[i]) != Fold(b[i]))
            return false;
    }
    return true;
}

bool SplitFirstDot(std::string_view path, std::string_view* head, std::string_view* rest) {
    const std::size_t dot = path.find('.');
    if (dot == std::string_view::npos) {
        *head = path;
        *rest = {};
        return false;
    }
    *head = path.substr(0, dot);
    *rest = path.substr(dot + 1);
    return true;
}

}  // namespace ztr::catalog
