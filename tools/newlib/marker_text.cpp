#include "marker_text.h"

namespace ztr::newlib {

void ReplaceMarker(std::string& text, const std::string& marker, const std::string& value) {
    if (marker.empty() || value.empty()) {
        return;
    }
    for (std::size_t at = text.find(marker); at != std::string::npos;
         at = text.find(marker, at + value.size() + marker.size())) {
        text.insert(at, value);
    }
}

void DeleteMarker(std::string& text, const std::string& marker) {
    if (marker.empty()) {
        return;
    }
    for (std::size_t at = text.find(marker); at != std::string::npos; at = text.find(marker, at)) {
        text.erase(at, marker.size());
    }
}

void DeleteLineMarker(std::string& text, const std::string& marker) {
    DeleteMarker(text, marker + "\n");
    DeleteMarker(text, marker);
}

void FillMarker(std::string& text, const std::string& marker, const std::string& value) {
    ReplaceMarker(text, marker, value);
    DeleteMarker(text, marker);
}

}  // namespace ztr::newlib
